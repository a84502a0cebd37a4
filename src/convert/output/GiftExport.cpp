#include "convert/output/GiftExport.h"

#include "convert/output/FactsThenWriter.h"
#include "convert/output/SourceText.h"

#include <optional>

namespace orbelin {

namespace {

// Appends GIFT text: its markup characters, and the backslash that escapes them, written escaped,
// so that the teacher never has to.
void appendEscaped(std::string_view text, std::string& out)
{
    for (const char c : text) {
        if (c == '~' || c == '=' || c == '#' || c == '{' || c == '}' || c == ':' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
}

// The second pass: the file itself, a line at a time. The title, without its tags, names the
// category the questions go into. A question's answers open its braces; a
// question without answers stays text to read, with nothing to answer.
class GiftWriter : public LineConsumer
{
public:
    GiftWriter(TextFile& file, const FileFacts& facts) : m_file(file), m_facts(facts), m_out(file, facts) {}

    void title() override
    {
        m_textGoes = m_facts.titleBlank ? TextGoes::Nowhere : TextGoes::ToCategory;
        m_out.beginTitle(true); // a category is named in plain text
        if (m_textGoes == TextGoes::ToCategory) {
            m_file.write("$CATEGORY: ");
        }
    }
    void line(const QuestionLine& line) override;
    void text(std::string_view piece) override;
    void lineEnd(const LineFacts& facts) override;
    void end() { closeQuestion(); }

private:
    enum class TextGoes { Nowhere, ToCategory, ToQuestion, ToText };

    void openQuestion();
    void closeQuestion();
    void writeChoice(bool correct);

    TextFile& m_file;
    const FileFacts& m_facts;
    TextOut m_out;
    TextGoes m_textGoes = TextGoes::Nowhere;
    std::string m_piece;
    bool m_open = false;
    bool m_braces = false;
    bool m_stem = false; // the current question's text has begun
};

void GiftWriter::line(const QuestionLine& line)
{
    m_textGoes = TextGoes::Nowhere;
    switch (line.kind) {
    case LineKind::Separator:
    case LineKind::Score:
        return;
    case LineKind::Question:
        closeQuestion();
        openQuestion();
        m_textGoes = TextGoes::ToQuestion;
        return;
    case LineKind::CorrectAnswer:
    case LineKind::PlainAnswer:
        if (!m_open) {
            openQuestion(); // answers above the first question: a question of their own, as on the page
        }
        writeChoice(line.kind == LineKind::CorrectAnswer);
        break;
    }
    m_textGoes = TextGoes::ToText;
}

void GiftWriter::text(std::string_view piece)
{
    if (m_textGoes == TextGoes::Nowhere) {
        return;
    }
    if (m_textGoes == TextGoes::ToQuestion && !m_stem) {
        m_file.write("[html]");
        m_stem = true;
    }
    m_piece.clear();
    m_out.append(piece, m_piece);
    std::string written;
    if (m_textGoes == TextGoes::ToCategory) {
        appendCategory(m_piece, written);
    } else {
        appendEscaped(m_piece, written);
    }
    m_file.write(written);
}

void GiftWriter::lineEnd(const LineFacts&)
{
    if (m_textGoes == TextGoes::ToCategory) {
        m_out.endTitle();
        m_file.writeLine("");
        m_file.writeLine("");
    } else if (m_textGoes != TextGoes::Nowhere) {
        m_file.writeLine("");
    }
    m_textGoes = TextGoes::Nowhere;
}

// One single-choice question: its text in HTML (marked as such with its first piece: GIFT takes no
// empty text after the mark), which Moodle also names it by. Other kinds of question get a writer
// of their own beside this one.
void GiftWriter::openQuestion()
{
    m_stem = false;
    m_open = true;
    m_braces = false;
}

void GiftWriter::writeChoice(bool correct)
{
    if (!m_braces) {
        m_file.writeLine("{");
        m_braces = true;
    }
    m_file.write(correct ? "\t=" : "\t~");
}

void GiftWriter::closeQuestion()
{
    if (!m_open) {
        return;
    }
    if (m_braces) {
        m_file.writeLine("}");
    }
    m_file.writeLine("");
    m_open = false;
}

// Two passes: the facts of the whole file (its encoding), then the questions.
class GiftExport : public FactsThenWriter<FactsReader, GiftWriter>
{
public:
    explicit GiftExport(TextFile& file) : m_file(file) {}

private:
    void start(std::optional<GiftWriter>& writer) override { writer.emplace(m_file, facts()); }

    TextFile& m_file;
};

} // namespace

std::unique_ptr<Output> giftExport(TextFile& file)
{
    return std::make_unique<GiftExport>(file);
}

} // namespace orbelin
