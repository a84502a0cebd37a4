#include "convert/output/MoodleExport.h"

#include "convert/output/SourceText.h"

#include <optional>
#include <vector>

namespace orbelin {

namespace {

// Appends text as XML character data: "&", "<" and ">" escaped, and the control characters XML
// does not allow (everything below a blank but the tab) as U+FFFD, the usual stand-in.
void appendXml(std::string_view text, std::string& out)
{
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
                out += "\xEF\xBF\xBD";
            } else {
                out += c;
            }
        }
    }
}

// The first pass: the file's facts, and which questions have answers, since a question's type is
// written before them. One bit per question.
class MoodleFacts : public FactsReader
{
public:
    void line(const QuestionLine& line) override
    {
        FactsReader::line(line);
        if (line.kind == LineKind::Question) {
            m_hasAnswers.push_back(false);
        } else if (isAnswer(line.kind)) {
            if (m_hasAnswers.empty()) {
                m_hasAnswers.push_back(false); // answers above the first question: a question of their own
                m_answersFirst = true;
            }
            m_hasAnswers.back() = true;
        }
    }
    const std::vector<bool>& hasAnswers() const { return m_hasAnswers; }
    bool answersFirst() const { return m_answersFirst; }

private:
    std::vector<bool> m_hasAnswers;
    bool m_answersFirst = false;
};

class MoodleWriter : public LineConsumer
{
public:
    MoodleWriter(TextFile& file, const FileFacts& facts, const MoodleFacts& shapes)
        : m_file(file), m_facts(facts), m_shapes(shapes), m_out(file, facts)
    {}

    void title() override
    {
        m_file.writeLine("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        m_file.writeLine("<quiz>");
        m_out.beginTitle(true); // a category is named in plain text
        m_textGoes = TextGoes::ToCategory;
        if (!m_facts.titleBlank) {
            m_file.write("<question type=\"category\"><category><text>$course$/top/");
        }
    }
    void line(const QuestionLine& line) override;
    void text(std::string_view piece) override;
    void lineEnd(const LineFacts& facts) override;
    void end()
    {
        closeQuestion();
        m_file.writeLine("</quiz>");
    }

private:
    enum class TextGoes { Nowhere, ToCategory, ToQuestion, ToAnswer };

    void openQuestion();
    void closeQuestion();

    TextFile& m_file;
    const FileFacts& m_facts;
    const MoodleFacts& m_shapes;
    TextOut m_out;
    TextGoes m_textGoes = TextGoes::Nowhere;
    std::string m_piece;
    std::string m_written;
    std::size_t m_question = 0; // questions opened so far, the one above the first question included
    bool m_open = false;
};

void MoodleWriter::line(const QuestionLine& line)
{
    m_textGoes = TextGoes::Nowhere;
    switch (line.kind) {
    case LineKind::Separator:
    case LineKind::Score:
        return;
    case LineKind::Question:
        closeQuestion();
        openQuestion();
        m_file.write("<questiontext format=\"html\"><text>");
        m_textGoes = TextGoes::ToQuestion;
        return;
    case LineKind::CorrectAnswer:
    case LineKind::PlainAnswer:
        if (!m_open) {
            openQuestion();
            m_file.writeLine("<questiontext format=\"html\"><text></text></questiontext>");
        }
        m_file.write(line.kind == LineKind::CorrectAnswer ? "<answer fraction=\"100\" format=\"html\"><text>"
                                                          : "<answer fraction=\"0\" format=\"html\"><text>");
        m_textGoes = TextGoes::ToAnswer;
        return;
    }
}

void MoodleWriter::text(std::string_view piece)
{
    if (m_textGoes == TextGoes::Nowhere || (m_textGoes == TextGoes::ToCategory && m_facts.titleBlank)) {
        return;
    }
    m_piece.clear();
    m_out.append(piece, m_piece);
    m_written.clear();
    if (m_textGoes == TextGoes::ToCategory) {
        std::string path;
        appendCategory(m_piece, path);
        appendXml(path, m_written);
    } else {
        appendXml(m_piece, m_written);
    }
    m_file.write(m_written);
}

void MoodleWriter::lineEnd(const LineFacts&)
{
    switch (m_textGoes) {
    case TextGoes::ToCategory:
        m_out.endTitle();
        if (!m_facts.titleBlank) {
            m_file.writeLine("</text></category></question>");
        }
        break;
    case TextGoes::ToQuestion:
        m_file.writeLine("</text></questiontext>");
        break;
    case TextGoes::ToAnswer:
        m_file.writeLine("</text></answer>");
        break;
    case TextGoes::Nowhere:
        break;
    }
    m_textGoes = TextGoes::Nowhere;
}

// One single-choice question, a point for its answer marked "+" (100 %), none for the others; a
// question without answers is a text to read. Other kinds of question get a writer of their own.
void MoodleWriter::openQuestion()
{
    const bool choice = m_shapes.hasAnswers()[m_question++];
    // Numbered as on the page: the answers above the first question are question 0.
    const std::size_t number = m_shapes.answersFirst() ? m_question - 1 : m_question;
    m_file.write(choice ? "<question type=\"multichoice\">" : "<question type=\"description\">");
    m_file.write("<name><text>");
    m_file.write(m_facts.cyrillic ? "Вопрос " : "Question ");
    m_file.write(decimal(number));
    m_file.writeLine("</text></name>");
    if (choice) {
        m_file.writeLine("<defaultgrade>1</defaultgrade><single>true</single><shuffleanswers>false</shuffleanswers>"
                         "<answernumbering>none</answernumbering>");
    }
    m_open = true;
}

void MoodleWriter::closeQuestion()
{
    if (m_open) {
        m_file.writeLine("</question>");
        m_open = false;
    }
}

// Two passes: the facts of the whole file and its questions' shapes, then the questions.
class MoodleExport : public Output
{
public:
    explicit MoodleExport(TextFile& file) : m_file(file) {}

    OutputPass nextPass() override
    {
        switch (m_passes++) {
        case 0:
            return {&m_reader};
        case 1:
            m_facts = m_reader.facts();
            m_writer.emplace(m_file, m_facts, m_reader);
            return {&*m_writer};
        default:
            return {};
        }
    }
    void finish() override { m_writer->end(); }

private:
    TextFile& m_file;
    MoodleFacts m_reader;
    FileFacts m_facts;
    std::optional<MoodleWriter> m_writer;
    int m_passes = 0;
};

} // namespace

std::unique_ptr<Output> moodleExport(TextFile& file)
{
    return std::make_unique<MoodleExport>(file);
}

bool moodleExportConcerns(FindingScope scope)
{
    return scope == FindingScope::EveryPage || scope == FindingScope::ExportLoss;
}

} // namespace orbelin
