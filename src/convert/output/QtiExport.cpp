#include "convert/output/QtiExport.h"

#include "convert/output/FactsThenWriter.h"
#include "convert/output/SourceText.h"
#include "convert/output/ZipWriter.h"

#include <optional>

namespace orbelin {

namespace {

constexpr std::string_view Assessment = "assessment.xml";

constexpr std::string_view Manifest = R"(<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="orbelin-manifest" xmlns="http://www.imsglobal.org/xsd/imscp_v1p1">
<metadata><schema>IMS Content</schema><schemaversion>1.1.3</schemaversion></metadata>
<organizations/>
<resources>
<resource identifier="orbelin-assessment" type="imsqti_xmlv1p2" href="assessment.xml"><file href="assessment.xml"/></resource>
</resources>
</manifest>
)";

// The metadata Canvas reads an item's kind and points from.
void writeItemKind(ZipWriter& zip, std::string_view kind, std::string_view points)
{
    zip.write("<itemmetadata><qtimetadata><qtimetadatafield><fieldlabel>question_type</fieldlabel><fieldentry>");
    zip.write(kind);
    zip.write("</fieldentry></qtimetadatafield><qtimetadatafield><fieldlabel>points_possible</fieldlabel><fieldentry>");
    zip.write(points);
    zip.writeLine("</fieldentry></qtimetadatafield></qtimetadata></itemmetadata>");
}

class QtiWriter : public LineConsumer
{
public:
    QtiWriter(ZipWriter& zip, const FileFacts& facts, const QuestionShapes& shapes)
        : m_zip(zip), m_facts(facts), m_shapes(shapes), m_out(facts)
    {}

    void title() override
    {
        m_zip.writeLine("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        m_zip.writeLine("<questestinterop xmlns=\"http://www.imsglobal.org/xsd/ims_qtiasiv1p2\">");
        // Idents carry the test's own hash: Canvas keeps them, and two tests in one course must not meet.
        m_zip.write("<assessment ident=\"a");
        m_zip.write(m_facts.salt);
        m_zip.write("\" title=\"");
        if (m_facts.titleBlank) {
            m_zip.write(m_facts.cyrillic ? "Тест" : "Test");
        }
        m_out.beginTitle(true); // an attribute holds plain text
        m_inTitle = true;
        m_textGoes = m_facts.titleBlank ? TextGoes::Nowhere : TextGoes::ToTitle;
    }
    void line(const QuestionLine& line) override;
    void text(std::string_view piece) override;
    void lineEnd(const LineFacts& facts) override;
    void end()
    {
        closeQuestion();
        m_zip.writeLine("</section>");
        m_zip.writeLine("</assessment>");
        m_zip.writeLine("</questestinterop>");
    }

private:
    enum class TextGoes { Nowhere, ToTitle, ToQuestion, ToAnswer };

    void openQuestion();
    void openChoices();
    void closeQuestion();

    ZipWriter& m_zip;
    const FileFacts& m_facts;
    const QuestionShapes& m_shapes;
    TextOut m_out;
    TextGoes m_textGoes = TextGoes::Nowhere;
    std::string m_piece;
    std::string m_written;
    std::size_t m_question = 0;
    std::uint64_t m_answers = 0;
    std::string m_correct; // the current question's conditions for its answers marked "+"
    bool m_open = false;
    bool m_choice = false;
    bool m_inTitle = false;
};

void QtiWriter::line(const QuestionLine& line)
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
            openQuestion();
            m_zip.writeLine("</mattext></material>");
        }
        if (m_answers++ == 0) {
            openChoices();
        }
        if (line.kind == LineKind::CorrectAnswer) {
            m_correct += "<varequal respident=\"response1\">" + decimal(m_answers) + "</varequal>";
        }
        m_zip.write("<response_label ident=\"");
        m_zip.write(decimal(m_answers));
        m_zip.write("\"><material><mattext texttype=\"text/html\">");
        m_textGoes = TextGoes::ToAnswer;
        return;
    }
}

void QtiWriter::text(std::string_view piece)
{
    if (m_textGoes == TextGoes::Nowhere) {
        return;
    }
    m_piece.clear();
    m_out.append(piece, m_piece);
    m_written.clear();
    appendXml(m_piece, m_written);
    m_zip.write(m_written);
}

void QtiWriter::lineEnd(const LineFacts&)
{
    switch (m_textGoes) {
    case TextGoes::ToTitle:
    case TextGoes::Nowhere:
        if (m_inTitle) {
            m_inTitle = false;
            m_out.endTitle();
            m_zip.writeLine("\">");
            m_zip.writeLine("<section ident=\"root_section\">");
        }
        break;
    case TextGoes::ToQuestion:
        m_zip.writeLine("</mattext></material>");
        break;
    case TextGoes::ToAnswer:
        m_zip.writeLine("</mattext></material></response_label>");
        break;
    }
    m_textGoes = TextGoes::Nowhere;
}

// One single-choice item, its answers marked "+" each giving the full score; a question without
// answers is a text-only item. Other kinds of question get a writer of their own.
void QtiWriter::openQuestion()
{
    m_choice = m_shapes.hasAnswers()[m_question++];
    const std::size_t number = m_shapes.answersFirst() ? m_question - 1 : m_question;
    m_zip.write("<item ident=\"a");
    m_zip.write(m_facts.salt);
    m_zip.write("-q");
    m_zip.write(decimal(number));
    m_zip.write("\" title=\"");
    m_zip.write(m_facts.cyrillic ? "Вопрос " : "Question ");
    m_zip.write(decimal(number));
    m_zip.writeLine("\">");
    writeItemKind(m_zip, m_choice ? "multiple_choice_question" : "text_only_question", m_choice ? "1" : "0");
    m_zip.write("<presentation><material><mattext texttype=\"text/html\">");
    m_open = true;
    m_answers = 0;
    m_correct.clear();
}

void QtiWriter::openChoices()
{
    m_zip.writeLine("<response_lid ident=\"response1\" rcardinality=\"Single\"><render_choice>");
}

void QtiWriter::closeQuestion()
{
    if (!m_open) {
        return;
    }
    if (m_choice) {
        m_zip.writeLine("</render_choice></response_lid>");
    }
    m_zip.writeLine("</presentation>");
    if (m_choice) {
        m_zip.writeLine("<resprocessing><outcomes><decvar maxvalue=\"100\" minvalue=\"0\" varname=\"SCORE\" "
                        "vartype=\"Decimal\"/></outcomes>");
        if (!m_correct.empty()) {
            m_zip.write("<respcondition continue=\"No\"><conditionvar>");
            if (m_correct.find("</varequal><varequal") != std::string::npos) {
                m_zip.write("<or>");
                m_zip.write(m_correct);
                m_zip.write("</or>");
            } else {
                m_zip.write(m_correct);
            }
            m_zip.writeLine("</conditionvar><setvar action=\"Set\" varname=\"SCORE\">100</setvar></respcondition>");
        }
        m_zip.writeLine("</resprocessing>");
    }
    m_zip.writeLine("</item>");
    m_open = false;
}

// Two passes: the facts of the whole file and its questions' shapes, then the items.
class QtiExport : public FactsThenWriter<QuestionShapes, QtiWriter>
{
public:
    explicit QtiExport(TextFile& file) : m_zip(file) {}

private:
    void start(std::optional<QtiWriter>& writer) override
    {
        m_zip.beginEntry("imsmanifest.xml");
        m_zip.write(Manifest);
        m_zip.endEntry();
        m_zip.beginEntry(Assessment);
        writer.emplace(m_zip, facts(), reader());
    }
    void end() override
    {
        m_zip.endEntry();
        m_zip.finish();
    }

    ZipWriter m_zip;
};

} // namespace

std::unique_ptr<Output> qtiExport(TextFile& file)
{
    return std::make_unique<QtiExport>(file);
}

} // namespace orbelin
