#include "convert/output/MoodleExport.h"

#include "convert/output/FactsThenWriter.h"
#include "convert/output/SourceText.h"

#include <optional>
#include <vector>

namespace orbelin {

namespace {

class MoodleWriter : public LineConsumer
{
public:
    MoodleWriter(TextFile& file, const FileFacts& facts, const QuestionShapes& shapes)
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
    const QuestionShapes& m_shapes;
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
class MoodleExport : public FactsThenWriter<QuestionShapes, MoodleWriter>
{
public:
    explicit MoodleExport(TextFile& file) : m_file(file) {}

private:
    void start(std::optional<MoodleWriter>& writer) override { writer.emplace(m_file, facts(), reader()); }

    TextFile& m_file;
};

} // namespace

std::unique_ptr<Output> moodleExport(TextFile& file)
{
    return std::make_unique<MoodleExport>(file);
}

} // namespace orbelin
