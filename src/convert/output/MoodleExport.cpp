#include "convert/output/MoodleExport.h"

#include "convert/output/FactsThenWriter.h"
#include "convert/output/QuestionBankWriter.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace orbelin {

namespace {

// Text as CDATA, as Moodle's own export writes it: Moodle's reader takes the character data between
// entities in chunks and drops a chunk of blanks alone ("a &amp; b" arrives as "a &b"), while a CDATA
// section arrives whole. A "]]>" of the text's own ends one section and starts the next; `brackets`
// counts the "]" that ended the text written so far, as a text comes in pieces.
void appendCdata(std::string_view text, int& brackets, std::string& out)
{
    for (const char c : text) {
        if (c == '>' && brackets >= 2) {
            out += "]]><![CDATA[";
        }
        brackets = c == ']' ? brackets + 1 : 0;
        out += c;
    }
}

// The second pass, a question at a time, each of the Moodle type its kind is. A picture beside the
// question file goes into the file itself, after the text that shows it, which names it by
// "@@PLUGINFILE@@/" as Moodle's own export does. Moodle refuses a choice of one answer and a question
// with "??" of more than MoodleShares right answers, and stops the import there: such a question is
// left out.
class MoodleWriter : public QuestionBankWriter
{
public:
    MoodleWriter(TextFile& file, const FileFacts& facts, const QuestionShapesAhead& shapes, const SectionMap& sections,
                 const OutputSource& source)
        : QuestionBankWriter(facts, shapes, sections, source), m_file(file), m_shuffle(source.shuffle)
    {}

private:
    void beginTitle() override
    {
        m_file.writeLine("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        m_file.writeLine("<quiz>");
        if (!facts().titleBlank) {
            m_file.write("<question type=\"category\"><category><text><![CDATA[$course$/top/");
            m_brackets = 0;
        }
    }
    void openQuestion() override;
    void openAnswer(bool correct, std::uint64_t index) override;
    void writeText(std::string_view utf8) override;
    void writeImage(const ImageTag& tag) override;
    void fieldEnd(Field field) override;
    void closeQuestion() override;
    void endQuestions() override { m_file.writeLine("</quiz>"); }
    // A pool's questions go into a category of their own under the test's, for "random questions".
    void enterPool(std::uint32_t pool, const Section* section) override
    {
        std::string path = "$course$/top/";
        appendCategory(categoryTitle(), path);
        if (pool > 0 && section) {
            path += '/';
            appendCategory(poolName(pool, *section), path);
        }
        m_written = "<question type=\"category\"><category><text><![CDATA[";
        m_brackets = 0;
        appendCdata(path, m_brackets, m_written);
        m_written += "]]></text></category></question>";
        m_file.writeLine(m_written);
    }
    bool leavesOut(const QuestionShape& shape) const override { return !moodleTakes(shape); }
    bool writesVariants() const override { return true; }
    void writeVariant(std::string_view folded) override;
    void endVariant() override
    {
        m_file.writeLine("]]></text></answer>");
        m_inVariant = false;
    }
    void writeFiles();
    void writeFeedback(std::string_view element, std::uint64_t answer);
    void openText()
    {
        m_file.write("<![CDATA[");
        m_brackets = 0;
    }

    TextFile& m_file;
    bool m_shuffle;
    std::string m_written;
    int m_brackets = 0;
    bool m_inTitle = true;
    std::uint64_t m_answer = 0; // the open answer's number
    bool m_inVariant = false;
    CarriedPictures m_pictures;
};

void MoodleWriter::writeText(std::string_view utf8)
{
    m_written.clear();
    if (m_inTitle) {
        std::string path;
        appendCategory(utf8, path);
        appendCdata(path, m_brackets, m_written);
    } else {
        appendCdata(utf8, m_brackets, m_written);
    }
    m_file.write(m_written);
}

void MoodleWriter::writeImage(const ImageTag& tag)
{
    writeCarried(tag, m_pictures, "@@PLUGINFILE@@/");
}

void MoodleWriter::writeFiles()
{
    for (const CarriedPictures::File& file : m_pictures.files()) {
        const Picture picture = readPicture(fileSystem(), file.path, true, questionFile());
        if (picture.fault != PictureFault::None) {
            continue; // changed since it was looked at: its text shows without it
        }
        m_written = "<file name=\"";
        appendXml(file.name, m_written);
        m_written += "\" path=\"/\" encoding=\"base64\">";
        appendBase64(picture.bytes, m_written);
        m_written += "</file>";
        m_file.write(m_written);
    }
    m_pictures.written();
}

void MoodleWriter::fieldEnd(Field field)
{
    switch (field) {
    case Field::Title:
        if (!facts().titleBlank) {
            m_file.writeLine("]]></text></category></question>");
        }
        break;
    case Field::Stem:
        m_file.write("]]></text>");
        writeFiles();
        m_file.writeLine("</questiontext>");
        break;
    case Field::Answer:
        m_file.write("]]></text>");
        writeFiles();
        writeFeedback("feedback", m_answer);
        m_file.writeLine("</answer>");
        break;
    case Field::TypedAnswer:
    case Field::Explanation:
    case Field::Nothing:
        break;
    }
}

// An explanation as Moodle keeps it: the question's as its general feedback, an answer's as that
// answer's feedback, with the pictures it shows.
void MoodleWriter::writeFeedback(std::string_view element, std::uint64_t answer)
{
    if (!explained(answer)) {
        return;
    }
    m_file.write("<" + std::string(element) + " format=\"html\"><text>");
    openText();
    writeExplanation(answer);
    m_file.write("]]></text>");
    writeFiles();
    m_file.writeLine("</" + std::string(element) + ">");
}

// Each question of its kind's type, worth a point; a question without answers is a text to read.
void MoodleWriter::openQuestion()
{
    m_inTitle = false;
    const QuestionKind kind = shape().kind();
    std::string_view type = "description";
    if (answers()) {
        type = kind == QuestionKind::Typed ? "shortanswer" : kind == QuestionKind::Number ? "numerical" : "multichoice";
    }
    m_file.write("<question type=\"");
    m_file.write(type);
    m_file.write("\"><name><text>");
    m_file.write(questionName());
    m_file.writeLine("</text></name>");
    if (type == "multichoice") {
        m_file.write("<defaultgrade>1</defaultgrade><single>");
        m_file.write(kind == QuestionKind::AllThatApply ? "false" : "true");
        m_file.write("</single><shuffleanswers>");
        m_file.write(m_shuffle ? "true" : "false");
        m_file.writeLine("</shuffleanswers><answernumbering>none</answernumbering>");
    } else if (type == "shortanswer") {
        m_file.writeLine("<defaultgrade>1</defaultgrade><usecase>0</usecase>");
    } else if (type == "numerical") {
        m_file.writeLine("<defaultgrade>1</defaultgrade>");
    }
    m_file.write("<questiontext format=\"html\"><text>");
    openText();
}

// A choice question: a point for its answer marked "+" (100 %), none for the others; for all that
// apply, the shares of shareOfPoint().
void MoodleWriter::openAnswer(bool correct, std::uint64_t index)
{
    m_answer = index;
    const std::string fraction = shape().kind() == QuestionKind::AllThatApply
                                     ? shareOfPoint(correct, shape().tally.correct)
                                 : correct ? "100"
                                           : "0";
    m_file.write("<answer fraction=\"" + fraction + "\" format=\"html\"><text>");
    openText();
}

// Each variant of a typed answer a right answer, written as it comes; Moodle compares without regard
// to capitals (usecase 0), and a "*" of the teacher's is no wildcard.
void MoodleWriter::writeVariant(std::string_view folded)
{
    m_written.clear();
    if (!m_inVariant) {
        m_written = "<answer fraction=\"100\" format=\"moodle_auto_format\"><text><![CDATA[";
        m_brackets = 0;
    }
    m_inVariant = true;
    appendCdata(moodleLiteral(folded), m_brackets, m_written);
    m_file.write(m_written);
}

void MoodleWriter::closeQuestion()
{
    const QuestionKind kind = shape().kind();
    if (answers()) {
        writeFeedback("generalfeedback", 0);
    }
    if (answers() && kind == QuestionKind::Number) {
        // Moodle names the numbers by their middle and the tolerance either side.
        const NumberAnswer& number = *shape().number;
        m_file.writeLine("<answer fraction=\"100\"><text>" + halfDecimalText(number.low + number.high) +
                         "</text><tolerance>" + halfDecimalText(number.high - number.low) + "</tolerance></answer>");
    }
    m_file.writeLine("</question>");
}

// Two passes: the facts of the whole file, then the questions beside a pass one question ahead for their shapes.
class MoodleExport : public FactsThenWriter<FactsAndSectionsReader, MoodleWriter>
{
public:
    MoodleExport(TextFile& file, const OutputSource& source) : m_file(file), m_source(source) {}

private:
    void start(std::optional<MoodleWriter>& writer) override
    {
        writer.emplace(m_file, facts(), shapes(), reader().sections(), m_source);
    }

    TextFile& m_file;
    const OutputSource& m_source;
};

} // namespace

std::unique_ptr<Output> moodleExport(TextFile& file, const OutputSource& source)
{
    return std::make_unique<MoodleExport>(file, source);
}

} // namespace orbelin
