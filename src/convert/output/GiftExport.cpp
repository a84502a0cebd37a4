#include "convert/output/GiftExport.h"

#include "convert/output/FactsThenWriter.h"
#include "convert/output/QuestionBankWriter.h"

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
// category the questions go into. A question's answers open its braces; a question without answers
// stays text to read, with nothing to answer. GIFT carries no files: a picture is its alt text.
class GiftWriter : public QuestionBankWriter
{
public:
    GiftWriter(TextFile& file, const FileFacts& facts, const std::vector<QuestionShape>& shapes,
               const OutputSource& source)
        : QuestionBankWriter(facts, shapes, source), m_file(file)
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
    }
    void openAnswer(bool correct, std::uint64_t index) override;
    void writeText(std::string_view utf8) override;
    void writeImage(const ImageTag& tag) override { writeAlt(tag); }
    void fieldEnd(Field field) override;
    void closeQuestion() override;
    void openBraces();

    TextFile& m_file;
    std::string m_written;
    bool m_inTitle = true;
    bool m_braces = false;
    bool m_stem = false; // the current question's text has begun
};

void GiftWriter::writeText(std::string_view utf8)
{
    m_written.clear();
    if (m_inTitle) {
        appendCategory(utf8, m_written);
    } else {
        // Its text in HTML, marked as such with its first piece (GIFT takes no empty text after the
        // mark), which Moodle also names it by.
        if (!m_stem && !m_braces) {
            m_written = "[html]";
            m_stem = true;
        }
        appendEscaped(utf8, m_written);
    }
    m_file.write(m_written);
}

void GiftWriter::fieldEnd(Field field)
{
    if (field == Field::Title) {
        if (!facts().titleBlank) {
            m_file.writeLine("");
            m_file.writeLine("");
        }
    } else if (field == Field::Answer || (field == Field::Stem && m_stem)) {
        m_file.writeLine("");
    }
}

void GiftWriter::openBraces()
{
    if (!m_braces) {
        m_file.writeLine("{");
        m_braces = true;
    }
}

void GiftWriter::openAnswer(bool correct, std::uint64_t)
{
    openBraces();
    if (shape().kind() == QuestionKind::AllThatApply) {
        m_file.write("\t~%" + shareOfPoint(correct, shape().tally.correct) + "%");
    } else {
        m_file.write(correct ? "\t=" : "\t~");
    }
}

void GiftWriter::closeQuestion()
{
    const QuestionKind kind = shape().kind();
    if (answers() && kind == QuestionKind::Number) {
        // A range as the teacher wrote it: "{#3.14:0.01}" or "{#1820..1825}".
        const NumberAnswer& number = *shape().number;
        const std::string low = decimalText(number.low);
        const std::string high = decimalText(number.high);
        m_file.writeLine(number.exact()     ? "{#" + low + "}"
                         : number.tolerance ? "{#" + halfDecimalText(number.low + number.high) + ":" +
                                                  halfDecimalText(number.high - number.low) + "}"
                                            : "{#" + low + ".." + high + "}");
    } else if (answers() && kind == QuestionKind::Typed) {
        openBraces();
        for (const std::string& variant : variants()) {
            m_written = "\t=";
            appendEscaped(variant, m_written);
            m_file.writeLine(m_written);
        }
    }
    if (m_braces) {
        m_file.writeLine("}");
    }
    m_file.writeLine("");
}

// Two passes: the facts of the whole file and its questions' shapes, then the questions.
class GiftExport : public FactsThenWriter<FactsAndShapesReader, GiftWriter>
{
public:
    GiftExport(TextFile& file, const OutputSource& source) : m_file(file), m_source(source) {}

private:
    void start(std::optional<GiftWriter>& writer) override
    {
        writer.emplace(m_file, facts(), reader().shapes(), m_source);
    }

    TextFile& m_file;
    const OutputSource& m_source;
};

} // namespace

std::unique_ptr<Output> giftExport(TextFile& file, const OutputSource& source)
{
    return std::make_unique<GiftExport>(file, source);
}

bool giftConcerns(FindingScope scope)
{
    return scope == FindingScope::EveryPage || scope == FindingScope::ExportLoss ||
           scope == FindingScope::MoodleBankLoss || scope == FindingScope::GiftLoss;
}

} // namespace orbelin
