#include "convert/output/QtiExport.h"

#include "convert/output/FactsThenWriter.h"
#include "convert/output/QuestionBankWriter.h"
#include "convert/output/ZipWriter.h"

#include <optional>
#include <utility>

namespace orbelin {

namespace {

// The manifest's opening text repeats this name in its href and file elements, so a change here
// must be made there too.
constexpr std::string_view Assessment = "assessment.xml";
constexpr std::string_view PictureFolder = "pictures/";

// The package's table of contents, last in the archive, since it names the pictures found on the way:
// the assessment, and the pictures as web content it depends on.
constexpr std::string_view ManifestStart = R"(<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="orbelin-manifest" xmlns="http://www.imsglobal.org/xsd/imscp_v1p1">
<metadata><schema>IMS Content</schema><schemaversion>1.1.3</schemaversion></metadata>
<organizations/>
<resources>
<resource identifier="orbelin-assessment" type="imsqti_xmlv1p2" href="assessment.xml"><file href="assessment.xml"/>)";

// The metadata Canvas reads an item's kind and points from.
void writeItemKind(ZipWriter& zip, std::string_view kind, std::string_view points)
{
    // Both values go in without escaping, which suits the fixed words and digits openQuestion()
    // passes.
    zip.write("<itemmetadata><qtimetadata><qtimetadatafield><fieldlabel>question_type</fieldlabel><fieldentry>");
    zip.write(kind);
    zip.write("</fieldentry></qtimetadatafield><qtimetadatafield><fieldlabel>points_possible</fieldlabel><fieldentry>");
    zip.write(points);
    zip.writeLine("</fieldentry></qtimetadatafield></qtimetadata></itemmetadata>");
}

// The lack of answers is tested before the shape's kind, so a question without answers is text
// only whatever its kind says.
std::string_view itemKind(const QuestionShape& shape, bool answers)
{
    if (!answers) {
        return "text_only_question";
    }
    switch (shape.kind()) {
    case QuestionKind::AllThatApply:
        return "multiple_answers_question";
    case QuestionKind::Typed:
        return "short_answer_question";
    case QuestionKind::Number:
        return "numerical_question";
    case QuestionKind::Choice:
        break;
    }
    return "multiple_choice_question";
}

// One test on the pupil's response: condition("varequal", "2") gives a varequal element containing
// 2. The respident must equal the ident of the response elements in openAnswer() and
// writeResponse(), or the test refers to nothing. The value passes through appendXml() because a
// typed variant may hold any text; the element name does not.
std::string condition(std::string_view test, std::string_view value)
{
    std::string text = "<" + std::string(test) + " respident=\"response1\">";
    appendXml(value, text);
    return text + "</" + std::string(test) + ">";
}

// The second pass: the assessment, an item a question, then the pictures its text shows, then the
// manifest.
class QtiWriter : public QuestionBankWriter
{
public:
    QtiWriter(ZipWriter& zip, const FileFacts& facts, const QuestionShapesAhead& shapes, const VariantsAhead& variants,
              const SectionMap& sections, const OutputSource& source)
        : QuestionBankWriter(facts, shapes, sections, source), m_zip(zip), m_shuffle(source.shuffle),
          m_variantsAhead(variants)
    {}

private:
    void beginTitle() override;
    void openQuestion() override;
    void openAnswer(bool correct, std::uint64_t index) override;
    void writeText(std::string_view utf8) override
    {
        m_written.clear();
        appendXml(utf8, m_written);
        m_zip.write(m_written);
    }
    void writeImage(const ImageTag& tag) override;
    void fieldEnd(Field field) override;
    void closeQuestion() override;
    void endQuestions() override;
    void enterPool(std::uint32_t pool, const Section* section) override;
    bool m_poolOpen = false;
    void writeResponse();
    void writeConditions();
    void writeFeedbackConditions();
    void writeFeedback(std::string_view ident, std::uint64_t answer);
    void beginConditions(std::size_t count);
    void endConditions();
    // A typed answer's conditions are its variants, written as they come: everything before them goes
    // first, when the answer begins.
    bool writesVariants() const override { return true; }
    void openVariants() override;
    void writeVariant(std::string_view folded) override;
    void endVariant() override
    {
        m_zip.write("</varequal>");
        m_inVariant = false;
    }

    ZipWriter& m_zip;
    bool m_shuffle;
    const VariantsAhead& m_variantsAhead;
    std::size_t m_conditionCount = 0; // of the conditions begun
    bool m_variantsOpen = false;      // the open question's conditions have begun
    bool m_inVariant = false;
    std::string m_written;
    // The open question's conditions: for a choice, any of them; for all that apply, every one of them.
    std::vector<std::string> m_conditions;
    // Canvas reads a name in the manifest's "%XX" as Latin-1 bytes: the names stay ASCII.
    CarriedPictures m_pictures{true};
};

// Leaves the title attribute open. The title's text follows through writeText(), and fieldEnd()
// closes the quote and the tag. A blank title gets a fallback word, so the attribute is not empty.
void QtiWriter::beginTitle()
{
    m_zip.writeLine("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    m_zip.writeLine("<questestinterop xmlns=\"http://www.imsglobal.org/xsd/ims_qtiasiv1p2\">");
    // Idents carry the test's own hash: Canvas keeps them, and two tests in one course must not meet.
    m_zip.write("<assessment ident=\"a");
    m_zip.write(facts().salt);
    m_zip.write("\" title=\"");
    if (facts().titleBlank) {
        m_zip.write(facts().cyrillic ? "Тест" : "Test");
    }
}

void QtiWriter::writeImage(const ImageTag& tag)
{
    writeCarried(tag, m_pictures, PictureFolder);
}

void QtiWriter::fieldEnd(Field field)
{
    switch (field) {
    case Field::Title:
        m_zip.writeLine("\">");
        m_zip.writeLine("<section ident=\"root_section\">");
        break;
    case Field::Stem:
        m_zip.writeLine("</mattext></material>");
        break;
    case Field::Answer:
        m_zip.writeLine("</mattext></material></response_label>");
        break;
    case Field::TypedAnswer:
    case Field::Explanation:
    case Field::Nothing:
        break;
    }
}

// One item of its kind's type, worth a point; a question without answers is a text-only item.
void QtiWriter::openQuestion()
{
    // The local variable hides the base class's number(), hence the explicit this.
    const std::string number = decimal(this->number());
    m_zip.write("<item ident=\"a");
    m_zip.write(facts().salt);
    m_zip.write("-q");
    m_zip.write(number);
    m_zip.write("\" title=\"");
    m_zip.write(questionName());
    m_zip.writeLine("\">");
    writeItemKind(m_zip, itemKind(shape(), answers()), answers() ? "1" : "0");
    m_zip.write("<presentation><material><mattext texttype=\"text/html\">");
    // Without this, the previous question's conditions would count towards this one's score.
    m_conditions.clear();
}

void QtiWriter::openAnswer(bool correct, std::uint64_t index)
{
    const bool all = shape().kind() == QuestionKind::AllThatApply;
    if (index == 1) {
        m_zip.write("<response_lid ident=\"response1\" rcardinality=\"");
        m_zip.write(all ? "Multiple" : "Single");
        m_zip.write("\"><render_choice shuffle=\"");
        m_zip.write(m_shuffle ? "Yes" : "No");
        m_zip.writeLine("\">");
    }
    const std::string ident = decimal(index);
    if (all) {
        // Exactly the answers marked "+": each of them chosen, none of the others.
        m_conditions.push_back(correct ? condition("varequal", ident)
                                       : "<not>" + condition("varequal", ident) + "</not>");
    } else if (correct) {
        m_conditions.push_back(condition("varequal", ident));
    }
    m_zip.write("<response_label ident=\"");
    m_zip.write(ident);
    m_zip.write("\"><material><mattext texttype=\"text/html\">");
}

// The place the pupil answers in, after the question's text.
void QtiWriter::writeResponse()
{
    switch (shape().kind()) {
    case QuestionKind::Choice:
    case QuestionKind::AllThatApply:
        m_zip.writeLine("</render_choice></response_lid>");
        break;
    case QuestionKind::Typed:
        m_zip.writeLine("<response_str ident=\"response1\" rcardinality=\"Single\"><render_fib>"
                        "<response_label ident=\"answer1\" rshuffle=\"No\"/></render_fib></response_str>");
        break;
    case QuestionKind::Number: {
        m_zip.writeLine("<response_num ident=\"response1\" rcardinality=\"Single\"><render_fib fibtype=\"Decimal\">"
                        "<response_label ident=\"answer1\"/></render_fib></response_num>");
        // In the form of Canvas's own export, which its import reads back: an exact number inside
        // <or>, a range as its two ends, side by side.
        const NumberAnswer& number = *shape().number;
        m_conditions.push_back(number.exact() ? "<or>" + condition("varequal", decimalText(number.low)) + "</or>"
                                              : condition("vargte", decimalText(number.low)) +
                                                    condition("varlte", decimalText(number.high)));
        break;
    }
    }
}

void QtiWriter::writeConditions()
{
    beginConditions(m_conditions.size());
    for (std::size_t i = 0; i < m_conditionCount; ++i) {
        m_zip.write(m_conditions[i]);
    }
    endConditions();
}

void QtiWriter::beginConditions(std::size_t count)
{
    m_zip.writeLine("<resprocessing><outcomes><decvar maxvalue=\"100\" minvalue=\"0\" varname=\"SCORE\" "
                    "vartype=\"Decimal\"/></outcomes>");
    m_conditionCount = shape().tally.correct > 0 ? count : 0;
    if (m_conditionCount > 0) {
        // A test with explanations goes on to the conditions that show them, after the score's: a typed
        // answer's conditions come before its explanation lines are read.
        m_zip.write(facts().explained ? "<respcondition continue=\"Yes\"><conditionvar>"
                                      : "<respcondition continue=\"No\"><conditionvar>");
        if (m_conditionCount > 1) {
            m_zip.write(shape().kind() == QuestionKind::AllThatApply ? "<and>" : "<or>");
        }
    }
}

void QtiWriter::endConditions()
{
    if (m_conditionCount > 0) {
        if (m_conditionCount > 1) {
            m_zip.write(shape().kind() == QuestionKind::AllThatApply ? "</and>" : "</or>");
        }
        m_zip.writeLine("</conditionvar><setvar action=\"Set\" varname=\"SCORE\">100</setvar></respcondition>");
    }
    writeFeedbackConditions();
    m_zip.writeLine("</resprocessing>");
}

// The explanations as Canvas reads feedback: the question's as "general_fb", shown whatever the
// answer; an answer's as "N_fb", shown when that answer is chosen. They follow the score's condition.
void QtiWriter::writeFeedbackConditions()
{
    const auto shown = [&](std::string_view condition, std::string_view ident) {
        m_zip.write("<respcondition continue=\"Yes\"><conditionvar>");
        m_zip.write(condition);
        m_zip.write("</conditionvar><displayfeedback feedbacktype=\"Response\" linkrefid=\"");
        m_zip.write(ident);
        m_zip.writeLine("\"/></respcondition>");
    };
    if (explained(0)) {
        shown("<other/>", "general_fb");
    }
    for (const std::uint64_t answer : explainedAnswers()) {
        shown(condition("varequal", decimal(answer)), decimal(answer) + "_fb");
    }
}

void QtiWriter::writeFeedback(std::string_view ident, std::uint64_t answer)
{
    m_zip.write("<itemfeedback ident=\"");
    m_zip.write(ident);
    m_zip.write("\"><flow_mat><material><mattext texttype=\"text/html\">");
    writeExplanation(answer);
    m_zip.writeLine("</mattext></material></flow_mat></itemfeedback>");
}

void QtiWriter::openVariants()
{
    writeResponse();
    m_zip.writeLine("</presentation>");
    beginConditions(m_variantsAhead.variants(number()));
    m_variantsOpen = true;
}

void QtiWriter::writeVariant(std::string_view folded)
{
    m_written.clear();
    if (!m_inVariant) {
        m_written = "<varequal respident=\"response1\">";
    }
    m_inVariant = true;
    appendXml(folded, m_written);
    m_zip.write(m_written);
}

void QtiWriter::closeQuestion()
{
    if (std::exchange(m_variantsOpen, false)) {
        endConditions(); // a typed answer's: the rest came before and with its variants
    } else {
        if (answers()) {
            writeResponse();
        }
        m_zip.writeLine("</presentation>");
        if (answers()) {
            writeConditions();
        }
    }
    if (answers()) {
        if (explained(0)) {
            writeFeedback("general_fb", 0);
        }
        for (const std::uint64_t answer : explainedAnswers()) {
            writeFeedback(decimal(answer) + "_fb", answer);
        }
    }
    m_zip.writeLine("</item>");
}

// A pool is a section of its own that names how many of its items each pupil gets: Canvas makes a
// question group of it, picking that many.
void QtiWriter::enterPool(std::uint32_t pool, const Section* section)
{
    if (m_poolOpen) {
        m_zip.writeLine("</section>");
        m_poolOpen = false;
    }
    if (pool == 0 || !section) {
        return;
    }
    std::string open = "<section ident=\"a" + facts().salt + "_pool" + decimal(pool) + "\" title=\"";
    appendXml(poolName(pool, *section), open);
    open += "\">";
    m_zip.writeLine(open);
    m_zip.writeLine("<selection_ordering><selection><selection_number>" + decimal(section->draw) +
                    "</selection_number></selection></selection_ordering>");
    m_poolOpen = true;
}

void QtiWriter::endQuestions()
{
    enterPool(0, nullptr);
    m_zip.writeLine("</section>");
    m_zip.writeLine("</assessment>");
    m_zip.writeLine("</questestinterop>");
    m_zip.endEntry();
    std::string files;
    for (const CarriedPictures::File& file : m_pictures.files()) {
        const Picture picture = readPicture(fileSystem(), file.path, true, questionFile());
        if (picture.fault != PictureFault::None) {
            continue; // changed since it was looked at: its text shows without it
        }
        std::string href(PictureFolder);
        appendUrlName(file.name, href);
        m_zip.beginEntry(std::string(PictureFolder) + file.name);
        m_zip.write(picture.bytes);
        m_zip.endEntry();
        files += "<file href=\"" + href + "\"/>";
    }
    m_zip.beginEntry("imsmanifest.xml");
    m_zip.write(ManifestStart);
    if (!files.empty()) {
        m_zip.write("<dependency identifierref=\"orbelin-pictures\"/></resource>\r\n"
                    "<resource identifier=\"orbelin-pictures\" type=\"webcontent\">");
        m_zip.write(files);
    }
    m_zip.writeLine("</resource>");
    m_zip.writeLine("</resources>");
    m_zip.writeLine("</manifest>");
    m_zip.endEntry();
}

// Two passes: the facts of the whole file, then the items beside a pass one question ahead for their shapes.
class QtiExport : public FactsThenWriter<FactsAndSectionsReader, QtiWriter>
{
public:
    QtiExport(TextFile& file, const OutputSource& source) : m_zip(file), m_source(source) {}

private:
    void start(std::optional<QtiWriter>& writer) override
    {
        m_zip.beginEntry(Assessment);
        m_variants.emplace(facts());
        writer.emplace(m_zip, facts(), shapes(), *m_variants, reader().sections(), m_source);
    }
    LineConsumer* alsoAhead() override { return &*m_variants; }
    void end() override { m_zip.finish(); }

    ZipWriter m_zip;
    const OutputSource& m_source;
    std::optional<VariantsAhead> m_variants; // how many each typed answer has, for its conditions
};

} // namespace

std::unique_ptr<Output> qtiExport(TextFile& file, const OutputSource& source)
{
    return std::make_unique<QtiExport>(file, source);
}

} // namespace orbelin
