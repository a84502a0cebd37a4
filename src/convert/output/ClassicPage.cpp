#include "convert/output/ClassicPage.h"

#include "convert/output/PagePhrases.h"
#include "convert/read/QuestionPass.h"

#include <charconv>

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
    void fileEnd(const ByteFacts& facts) override { m_utf8 = facts.utf8; }
    // Whether every line of the file is UTF-8, once the pass is over.
    bool utf8() const { return m_utf8; }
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
    bool m_utf8 = false;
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
        m_textGoes = TextGoes::ToTitle;
    }
    void line(const QuestionLine& line) override;
    void text(std::string_view piece) override
    {
        if (m_textGoes == TextGoes::ToResults) {
            m_results += piece;
        } else if (m_textGoes != TextGoes::Nowhere) {
            m_page.write(piece);
        }
    }
    void lineEnd(const LineFacts&) override;

private:
    // Where the current line's text goes.
    enum class TextGoes { Nowhere, ToTitle, ToQuestion, ToAnswer, ToResults };

    TextFile& m_page;
    std::string m_results;
    TextGoes m_textGoes = TextGoes::Nowhere;
    // The current question's number, written twice in each of its button lines.
    std::uint64_t m_question = 0;
    Decimal m_questionDigits{0};
};

void FormWriter::line(const QuestionLine& line)
{
    switch (line.kind) {
    case LineKind::Separator:
        m_textGoes = TextGoes::Nowhere;
        break;
    case LineKind::Question:
        if (line.question > 1) {
            writeBlockEnd(m_page);
        }
        m_page.write("<h3>");
        m_textGoes = TextGoes::ToQuestion;
        break;
    case LineKind::Score:
        m_results += "<li>";
        m_textGoes = TextGoes::ToResults;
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
        m_textGoes = TextGoes::ToAnswer;
        break;
    }
    }
}

void FormWriter::lineEnd(const LineFacts&)
{
    switch (m_textGoes) {
    case TextGoes::ToTitle:
        m_page.writeLine("</H2>");
        m_page.writeLine("<HR width=75%>");
        break;
    case TextGoes::ToQuestion:
        m_page.writeLine("</h3><div align=\"left\"><p style=\"margin-left: 100\"><strong>");
        break;
    case TextGoes::ToAnswer:
        m_page.writeLine("<br>");
        break;
    case TextGoes::Nowhere:
    case TextGoes::ToResults:
        break;
    }
    m_textGoes = TextGoes::Nowhere;
}

} // namespace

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

namespace {

class ClassicPage : public Output
{
public:
    explicit ClassicPage(TextFile& page) : m_page(page), m_head(page), m_form(page) {}

    OutputPass nextPass() override
    {
        switch (m_passes++) {
        case 0:
            BeginHtm(m_page);
            return {&m_head};
        case 1:
            writeHeadEnd(m_page);
            return {&m_form};
        default:
            return {};
        }
    }
    void finish() override
    {
        // A page of a UTF-8 question file gets its fixed phrases in UTF-8 too: a browser reads the
        // whole page in one encoding.
        writeTail(m_page, m_form.results(), m_head.utf8() ? PagePhrases::utf8() : PagePhrases::windows1251());
        EndHtm(m_page);
    }

private:
    TextFile& m_page;
    HeadWriter m_head;
    FormWriter m_form;
    int m_passes = 0;
};

} // namespace

std::unique_ptr<Output> classicPage(TextFile& page)
{
    return std::make_unique<ClassicPage>(page);
}

} // namespace orbelin
