#include "Txt2Htm.h"

#include "ModernPage.h"
#include "PagePhrases.h"
#include "QuestionFile.h"

#include <charconv>
#include <optional>

namespace orbelin {

namespace {

// A number in decimal. A question's number is written twice in each of its button lines, so it is
// worked out once; answer numbers are mostly one digit.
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

void writeHead(TextFile& page, const std::string& title)
{
    page.write("<TITLE>");
    page.write(title);
    page.writeLine("</TITLE>");
    page.writeLine("<script language=\"JavaScript\">");
    page.writeLine("<!-- Hide JavaScript from Java-Impaired Browsers");
    page.writeLine("function dataBase(test) {");
    page.writeLine("     var counter=0;");
}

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

void writeHeading(TextFile& page, const std::string& title)
{
    page.write("<H2>");
    page.write(title);
    page.writeLine("</H2>");
    page.writeLine("<HR width=75%>");
}

void writeBlockEnd(TextFile& page)
{
    page.writeLine("</strong></p>");
    page.writeLine("</div><hr>");
}

void writeQuestion(TextFile& page, const QuestionLine& line)
{
    if (line.question > 1) {
        writeBlockEnd(page);
    }
    page.write("<h3>");
    page.write(line.text);
    page.writeLine("</h3><div align=\"left\"><p style=\"margin-left: 100\"><strong>");
}

void writeAnswer(TextFile& page, const QuestionLine& line)
{
    Piece piece;
    const Decimal question(line.question);
    piece << "<input name=\"q" << question << "\" type=\"radio\" value=\"" << question << Decimal(line.answer) << "\">";
    page.write(piece.text());
    page.write(line.text);
    page.writeLine("<br>");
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
    page.writeLine("<td><strong><textarea cols=\"5\" name=\"display\" rows=\"1\" wrap=\"VIRTUAL\"></textarea></strong></td>");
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

// Pass 1: the scoring function's tests, in the page's head.
void writeScoring(QuestionPass& pass, TextFile& page, LineObserver* observer)
{
    if (observer) {
        observer->title(pass.title());
    }
    QuestionLine line;
    while (pass.next(line)) {
        if (observer) {
            observer->line(line, pass.line());
        }
        if (line.kind == LineKind::CorrectAnswer) {
            writeScoringLine(page, line);
        }
    }
}

// Pass 2: the questions with their buttons; the score bands are collected for the end of the page.
std::string writeForm(QuestionPass& pass, TextFile& page)
{
    std::string results;
    QuestionLine line;
    while (pass.next(line)) {
        switch (line.kind) {
        case LineKind::Separator:
            break;
        case LineKind::Question:
            writeQuestion(page, line);
            break;
        case LineKind::Score:
            results += "<li>";
            results += line.text;
            break;
        case LineKind::CorrectAnswer:
        case LineKind::PlainAnswer:
            writeAnswer(page, line);
            break;
        }
    }
    return results;
}

} // namespace

namespace {

bool isValidUtf8(std::string_view bytes)
{
    Utf8Detector utf8;
    utf8.feed(bytes);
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
    std::optional<QuestionPass> pass(std::in_place, fileName, fs, options.lineEnds);
    const std::string page = pageName(fileName);
    TextFile out = TextFile::create(page, fs);

    BeginHtm(out);
    writeHead(out, pass->title());
    writeScoring(*pass, out, options.firstPass);
    writeHeadEnd(out);
    // A page of a UTF-8 question file gets its fixed phrases in UTF-8 too: a browser reads the
    // whole page in one encoding. The first pass has seen every byte by now.
    const PagePhrases& phrases = pass->isUtf8() ? PagePhrases::utf8() : PagePhrases::windows1251();
    pass->close();

    pass.emplace(fileName, fs, options.lineEnds);
    writeHeading(out, pass->title());
    const std::string results = writeForm(*pass, out);
    writeTail(out, results, phrases);
    EndHtm(out);

    pass->close();
    out.close();
    return page;
}

} // namespace orbelin
