#include "convert/output/Txt2Htm.h"

#include "convert/output/ModernPage.h"
#include "convert/output/PagePhrases.h"
#include "convert/read/QuestionFile.h"

#include <charconv>
#include <optional>

namespace orbelin {

namespace {

// A number in decimal; answer numbers are mostly one digit.
class Decimal
{
public:
    explicit Decimal(std::uint64_t n)
    {
        if (n < 10) {
            m_digits[0] = static_cast<char>('0' + n);
            m_size = 1;
        } else {
            m_size = static_cast<std::size_t>(std::to_chars(m_digits, m_digits + sizeof m_digits, n).ptr - m_digits);
        }
    }
    operator std::string_view() const { return {m_digits, m_size}; }

private:
    char m_digits[20];
    std::size_t m_size;
};

// A piece of a page line put together before it is written: a numbered line goes to the page in
// three pieces rather than eight, which counts on a file of hundreds of thousands of questions.
class Piece
{
public:
    Piece& operator<<(std::string_view text)
    {
        text.copy(m_end, text.size());
        m_end += text.size();
        return *this;
    }
    std::string_view text() const { return {m_text, static_cast<std::size_t>(m_end - m_text)}; }

private:
    char m_text[128]; // room for the longest piece: 38 fixed characters and three 20-digit numbers
    char* m_end = m_text;
};

// One test per correct answer: the button at its place among the answers counted since the last separator.
void writeScoringLine(TextFile& page, const QuestionLine& line)
{
    Piece piece;
    piece << "     if (test.q" << Decimal(line.question) << "[" << Decimal(line.answer - 1)
          << "].checked) {counter++;}";
    page.writeLine(piece.text());
}

void writeHeadEnd(TextFile& page)
{
    page.writeLine("     document.test.display.value = counter;");
    page.writeLine("}");
    page.writeLine("// End Hiding Script -->");
    page.writeLine("</script>");
    page.writeLine("</HEAD>");
    page.writeLine("<BODY bgcolor=gray>");
    page.writeLine("<center>");
    page.writeLine("<form action=\"remove_it?subject=Answer on test questions\" method=\"post\" name=\"test\">");
    page.writeLine("<!--ENCTYPE=\"text/plain\"-->");
}

void writeBlockEnd(TextFile& page)
{
    page.writeLine("</strong></p>");
    page.writeLine("</div><hr>");
}

void writeTail(TextFile& page, const std::string& results, const PagePhrases& phrases)
{
    writeBlockEnd(page);
    page.writeLine("<table>");
    page.writeLine("<tr>");
    page.write("<td colspan=\"3\"><div align=\"center\"><p><strong><br><hr>");
    page.write(phrases.instruction);
    page.writeLine("</strong></td></div>");
    page.writeLine("</tr>");
    page.writeLine("<tr align=\"center\">");
    page.writeLine("<td><strong><input name=\"check\" onclick=\"dataBase(this.form)\" type=\"button\"");
    page.write("value=\"");
    page.write(phrases.countCaption);
    page.writeLine("\"></strong></td>");
    page.writeLine(
        "<td><strong><textarea cols=\"5\" name=\"display\" rows=\"1\" wrap=\"VIRTUAL\"></textarea></strong></td>");
    page.write("<td><strong><input type=\"reset\" value=\"");
    page.write(phrases.resetCaption);
    page.writeLine("\"></strong></td>");
    page.writeLine("</tr>");
    page.writeLine("</table>");
    page.writeLine("</form></center>");
    page.write("<p align=center><strong>");
    page.write(phrases.summary);
    page.writeLine("<br>");
    page.writeLine("<ul>");
    page.write(results);
    page.writeLine("</ul>");
    page.writeLine("<br>");
    page.writeLine("</strong></p>");
    page.writeLine("<hr align=\"center\">");
    page.writeLine("<center>");
    page.writeLine(phrases.credit);
}

// Pass 1: the page's title, and the scoring function's tests in the page's head.
class HeadWriter : public LineConsumer
{
public:
    explicit HeadWriter(TextFile& page) : m_page(page) {}

    void title() override
    {
        m_page.write("<TITLE>");
        m_inTitle = true;
    }
    void line(const QuestionLine& line) override
    {
        if (line.kind == LineKind::CorrectAnswer) {
            writeScoringLine(m_page, line);
        }
    }
    void text(std::string_view piece) override
    {
        if (m_inTitle) {
            m_page.write(piece);
        }
    }
    void lineEnd(const LineFacts&) override
    {
        if (!m_inTitle) {
            return;
        }
        m_inTitle = false;
        m_page.writeLine("</TITLE>");
        m_page.writeLine("<script language=\"JavaScript\">");
        m_page.writeLine("<!-- Hide JavaScript from Java-Impaired Browsers");
        m_page.writeLine("function dataBase(test) {");
        m_page.writeLine("     var counter=0;");
    }

private:
    TextFile& m_page;
    bool m_inTitle = false;
};

// Pass 2: the heading, the questions with their buttons; the score bands are collected for the end
// of the page, the one text held until then.
class FormWriter : public LineConsumer
{
public:
    explicit FormWriter(TextFile& page) : m_page(page) {}

    const std::string& results() const { return m_results; }

    void title() override
    {
        m_page.write("<H2>");
        m_part = Part::Title;
    }
    void line(const QuestionLine& line) override;
    void text(std::string_view piece) override
    {
        if (m_part == Part::Score) {
            m_results += piece;
        } else if (m_part != Part::None) {
            m_page.write(piece);
        }
    }
    void lineEnd(const LineFacts&) override;

private:
    // Where the current line's text goes.
    enum class Part { None, Title, Question, Answer, Score };

    TextFile& m_page;
    std::string m_results;
    Part m_part = Part::None;
    // The current question's number, written twice in each of its button lines.
    std::uint64_t m_question = 0;
    Decimal m_questionDigits{0};
};

void FormWriter::line(const QuestionLine& line)
{
    switch (line.kind) {
    case LineKind::Separator:
        m_part = Part::None;
        break;
    case LineKind::Question:
        if (line.question > 1) {
            writeBlockEnd(m_page);
        }
        m_page.write("<h3>");
        m_part = Part::Question;
        break;
    case LineKind::Score:
        m_results += "<li>";
        m_part = Part::Score;
        break;
    case LineKind::CorrectAnswer:
    case LineKind::PlainAnswer: {
        if (line.question != m_question) {
            m_question = line.question;
            m_questionDigits = Decimal(m_question);
        }
        Piece piece;
        piece << "<input name=\"q" << m_questionDigits << "\" type=\"radio\" value=\"" << m_questionDigits
              << Decimal(line.answer) << "\">";
        m_page.write(piece.text());
        m_part = Part::Answer;
        break;
    }
    }
}

void FormWriter::lineEnd(const LineFacts&)
{
    switch (m_part) {
    case Part::Title:
        m_page.writeLine("</H2>");
        m_page.writeLine("<HR width=75%>");
        break;
    case Part::Question:
        m_page.writeLine("</h3><div align=\"left\"><p style=\"margin-left: 100\"><strong>");
        break;
    case Part::Answer:
        m_page.writeLine("<br>");
        break;
    case Part::None:
    case Part::Score:
        break;
    }
    m_part = Part::None;
}

} // namespace

namespace {

bool isValidUtf8(std::string_view bytes)
{
    Utf8Detector utf8;
    utf8.feed(bytes);
    utf8.endLine();
    return utf8.isValid();
}

// How many characters a UTF-8 sequence with this first byte counts for: Windows names are UTF-16,
// where a character beyond the first 65,536 takes two.
std::size_t charactersOf(unsigned char lead)
{
#ifdef _WIN32
    return lead >= 0xF0 ? 2 : 1;
#else
    (void)lead;
    return 1;
#endif
}

// Where the last `count` characters of a path begin: counted in UTF-8 characters when the path is
// valid UTF-8, in bytes otherwise; 0 when the path is shorter.
std::size_t lastCharacters(std::string_view path, std::size_t count)
{
    if (!isValidUtf8(path)) {
        return path.size() >= count ? path.size() - count : path.size();
    }
    std::size_t at = path.size();
    std::size_t counted = 0;
    while (counted < count && at > 0) {
        do {
            --at;
        } while (at > 0 && (static_cast<unsigned char>(path[at]) & 0xC0) == 0x80);
        counted += charactersOf(static_cast<unsigned char>(path[at]));
    }
    return counted >= count ? at : path.size();
}

} // namespace

std::string pageName(std::string_view questionFile)
{
    std::string name(questionFile.substr(0, lastCharacters(questionFile, 3)));
    name += "htm";
    return name;
}

void BeginHtm(TextFile& page)
{
    page.writeLine("<HTML>");
    page.writeLine("<HEAD>");
}

void EndHtm(TextFile& page)
{
    page.writeLine("</BODY>");
    page.writeLine("</HTML>");
}

std::string Txt2Htm(const std::string& fileName, const ConvertOptions& options)
{
    if (options.style == PageStyle::Modern) {
        return writeModernPage(fileName, options);
    }
    FileSystem& fs = options.fileSystem ? *options.fileSystem : FileSystem::system();

    // The question file stays open while the page is created, so a page name that is the question
    // file itself fails as a sharing violation instead of emptying it.
    LineConsumer* observer = options.firstPass;
    std::optional<QuestionPass> pass(std::in_place, fileName, fs, options.lineEnds,
                                     observer ? ReadTo::FileEnd : ReadTo::InputEnd);
    const std::string page = pageName(fileName);
    TextFile out = TextFile::create(page, fs);

    BeginHtm(out);
    HeadWriter head(out);
    pass->add(head);
    if (observer) {
        pass->add(*observer);
    }
    pass->run();
    writeHeadEnd(out);
    // A page of a UTF-8 question file gets its fixed phrases in UTF-8 too: a browser reads the
    // whole page in one encoding. The first pass has seen every byte by now.
    const PagePhrases& phrases = pass->facts().utf8 ? PagePhrases::utf8() : PagePhrases::windows1251();
    pass->close();

    pass.emplace(fileName, fs, options.lineEnds);
    FormWriter form(out);
    pass->add(form);
    pass->run();
    writeTail(out, form.results(), phrases);
    EndHtm(out);

    pass->close();
    out.close();
    return page;
}

} // namespace orbelin
