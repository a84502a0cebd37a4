#include "convert/output/GiftExport.h"

#include "convert/output/FactsThenWriter.h"
#include "convert/output/QuestionBankWriter.h"

#include <algorithm>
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

// GIFT as Moodle reads it: it trims each answer and reads "%50%" at its start as the answer's weight and
// "[html]" (or "[plain]", "[markdown]", "[moodle]") as its format, so an answer whose own text begins
// with "%" or "[" gets a weight or a format before it that is read in their place.
std::string_view answerGuard(std::string_view text, bool weighted)
{
    if (text.starts_with('[')) {
        return "[html]";
    }
    return text.starts_with('%') && !weighted ? "%0%" : "";
}

// A typed answer's variant: its weight, always 100 %, is written when its text begins with "%".
void appendVariant(std::string_view variant, std::string& out)
{
    const std::string literal = moodleLiteral(variant);
    out += literal.starts_with('%') ? "%100%" : answerGuard(literal, true);
    appendEscaped(literal, out);
}

// The title as the "$CATEGORY:" line names it. Moodle reads that line with its escapes but never
// back from them ("\\" becomes a backslash there, "\:" and the like its stand-ins), and takes a lone
// "/" for a step down a category path: each backslash and each slash is written twice. Its stand-in
// for a backslash, which it reads wherever it stands, cannot come out as it is: its "&&" is written "&".
void appendGiftCategory(std::string_view title, std::string& out)
{
    std::string name;
    for (const char c : title) {
        name += c;
        if (c == '\\') {
            name += c;
        }
    }
    for (std::size_t at = 0; (at = name.find(GiftBackslashStandIn, at)) != std::string::npos;) {
        name.erase(at, 1);
        at = at > 0 ? at - 1 : 0; // "&&&092;" holds another
    }
    appendCategory(name, out);
}

// The second pass: the file itself, a line at a time. The title, without its tags, names the
// category the questions go into. A question's answers open its braces; a question without answers
// stays text to read, with nothing to answer. GIFT carries no files: a picture is its alt text.
// Moodle refuses a choice of one answer and a question with "??" of more than MoodleShares right
// answers, and with them the rest of the file: such a question is left out.
class GiftWriter : public QuestionBankWriter
{
public:
    GiftWriter(TextFile& file, const FileFacts& facts, const QuestionShapesAhead& shapes, const SectionMap& sections,
               const OutputSource& source)
        : QuestionBankWriter(facts, shapes, sections, source), m_file(file)
    {}

private:
    void beginTitle() override
    {
        if (!facts().titleBlank) {
            m_file.write("$CATEGORY: ");
        }
    }
    void openQuestion() override
    {
        m_stem = false;
        m_braces = false;
        m_inTitle = false;
        m_ampersand = false;
    }
    void openAnswer(bool correct, std::uint64_t index) override;
    void writeText(std::string_view utf8) override;
    void writeImage(const ImageTag& tag) override { writeAlt(tag); }
    void fieldEnd(Field field) override;
    void closeQuestion() override;
    bool leavesOut(const QuestionShape& shape) const override { return !moodleTakes(shape); }
    // A pool's questions go into a category of their own under the test's, for "random questions".
    void enterPool(std::uint32_t pool, const Section* section) override
    {
        m_written = "$CATEGORY: ";
        appendGiftCategory(categoryTitle(), m_written);
        if (pool > 0 && section) {
            m_written += '/';
            appendGiftCategory(poolName(pool, *section), m_written);
        }
        m_file.writeLine(m_written);
        m_file.writeLine("");
    }
    void openBraces();
    void writeFeedback(std::string_view mark, std::uint64_t answer);
    void appendHtml(std::string_view utf8, std::string& out);
    void writeNumber(const NumberAnswer& number);
    void writeVariants();

    TextFile& m_file;
    std::string m_written;
    bool m_inTitle = true;
    bool m_braces = false;
    bool m_stem = false; // the current question's text has begun
    // An answer's text has not begun: its first character may need a guard (answerGuard), and the
    // blanks before it go, as Moodle trims them.
    bool m_answerStart = false;
    bool m_weighted = false;    // the answer's mark gives its weight, "~%50%"
    bool m_ampersand = false;   // the text written last ended with a "&"
    bool m_feedback = false;    // an explanation is being written, as feedback
    std::uint64_t m_answer = 0; // the open answer's number
    std::string m_category;     // the title, written whole at its end
};

void GiftWriter::writeText(std::string_view utf8)
{
    if (m_inTitle) {
        m_category += utf8;
        return;
    }
    // Its text in HTML, marked as such with its first piece (GIFT takes no empty text after the mark),
    // which Moodle also names it by.
    m_written.clear();
    if (!m_stem && !m_braces && !m_feedback) {
        m_written = "[html]";
        m_stem = true;
    }
    if (m_answerStart) {
        utf8.remove_prefix(std::min(utf8.size(), utf8.find_first_not_of(" \t")));
        if (utf8.empty()) {
            return;
        }
        m_written += answerGuard(utf8, m_weighted);
        m_answerStart = false;
    }
    appendHtml(utf8, m_written);
    m_file.write(m_written);
}

// Moodle's GIFT reader stands "&&058;" and its kin in for escaped characters while it reads: a "&&" of
// the teacher's HTML is written "&&amp;", which shows the same and stands in for nothing.
void GiftWriter::appendHtml(std::string_view utf8, std::string& out)
{
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        const bool second = utf8[at] == '&' && m_ampersand;
        m_ampersand = utf8[at] == '&' && !second;
        if (second) {
            out += "&amp;";
        } else {
            appendEscaped(utf8.substr(at, 1), out);
        }
    }
}

void GiftWriter::fieldEnd(Field field)
{
    if (field == Field::Title) {
        if (!facts().titleBlank) {
            m_written.clear();
            appendGiftCategory(m_category, m_written);
            m_file.writeLine(m_written);
            m_file.writeLine("");
        }
    } else if (field == Field::Answer) {
        writeFeedback("#", m_answer);
        m_file.writeLine("");
    } else if (field == Field::Stem && m_stem) {
        m_file.writeLine("");
    }
}

// An explanation as GIFT's feedback: "#" after its answer, "####" for the question's, escaped as the
// rest of the text.
void GiftWriter::writeFeedback(std::string_view mark, std::uint64_t answer)
{
    if (!explained(answer)) {
        return;
    }
    m_file.write(mark);
    m_answerStart = false;
    m_ampersand = false;
    m_feedback = true;
    writeExplanation(answer);
    m_feedback = false;
}

void GiftWriter::openBraces()
{
    if (!m_braces) {
        m_file.writeLine("{");
        m_braces = true;
    }
}

void GiftWriter::openAnswer(bool correct, std::uint64_t index)
{
    openBraces();
    m_answer = index;
    m_answerStart = true;
    m_weighted = true;
    m_ampersand = false;
    if (shape().kind() == QuestionKind::AllThatApply) {
        m_file.write("\t~%" + shareOfPoint(correct, shape().tally.correct) + "%");
    } else if (correct && index > 1 && shape().tally.correct == shape().tally.answers) {
        // Every answer right: "~" keeps it a choice, which GIFT takes for a typed answer without one.
        m_file.write("\t~%100%");
    } else {
        m_weighted = correct; // "=" gives the weight: a "%" after it is text
        m_file.write(correct ? "\t=" : "\t~");
    }
}

void GiftWriter::closeQuestion()
{
    const QuestionKind kind = shape().kind();
    if (answers() && kind == QuestionKind::Number) {
        writeNumber(*shape().number);
    } else if (answers() && kind == QuestionKind::Typed && !giftVariants(variants()).empty()) {
        writeVariants(); // with no variant GIFT carries, the question is a text to read
    }
    if (m_braces) {
        // The question's explanation last before the braces close, where Moodle looks for it.
        if (explained(0)) {
            writeFeedback("\t####", 0);
            m_file.writeLine("");
        }
        m_file.writeLine("}");
    }
    m_file.writeLine("");
}

// A range as the teacher wrote it: "{#3.14:0.01}" or "{#1820..1825}"; one number with no tolerance,
// "{#0:0}", since Moodle takes a lone "0" for no answer at all.
void GiftWriter::writeNumber(const NumberAnswer& number)
{
    const std::string low = decimalText(number.low);
    const std::string high = decimalText(number.high);
    m_file.write(number.exact()     ? "{#" + low + ":0"
                 : number.tolerance ? "{#" + halfDecimalText(number.low + number.high) + ":" +
                                          halfDecimalText(number.high - number.low)
                                    : "{#" + low + ".." + high);
    writeFeedback("####", 0); // inside the braces, after the numbers
    m_file.writeLine("}");
}

// Each variant a right answer after "="; a lone one with "->" without it (see giftVariants).
void GiftWriter::writeVariants()
{
    openBraces();
    const std::vector<std::size_t> carried = giftVariants(variants());
    for (const std::size_t i : carried) {
        const bool matching = variants()[i].find("->") != std::string::npos;
        m_written = matching ? "\t" : "\t=";
        appendVariant(variants()[i], m_written);
        m_file.writeLine(m_written);
    }
}

// Two passes: the facts of the whole file, then the questions beside a pass one question ahead for their shapes.
class GiftExport : public FactsThenWriter<FactsAndSectionsReader, GiftWriter>
{
public:
    GiftExport(TextFile& file, const OutputSource& source) : m_file(file), m_source(source) {}

private:
    void start(std::optional<GiftWriter>& writer) override
    {
        writer.emplace(m_file, facts(), shapes(), reader().sections(), m_source);
    }

    TextFile& m_file;
    const OutputSource& m_source;
};

} // namespace

std::unique_ptr<Output> giftExport(TextFile& file, const OutputSource& source)
{
    return std::make_unique<GiftExport>(file, source);
}

} // namespace orbelin
