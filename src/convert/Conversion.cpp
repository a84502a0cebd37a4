#include "convert/Conversion.h"

#include "convert/files/FilePath.h"
#include "convert/files/TextFileError.h"
#include "convert/output/ClassicPage.h"
#include "convert/output/GiftExport.h"
#include "convert/output/ModernPage.h"
#include "convert/output/MoodleExport.h"
#include "convert/output/QtiExport.h"
#include "convert/output/ScormPackage.h"
#include "convert/read/QuestionPass.h"
#include "convert/text/Encoding.h"

#include <memory>
#include <optional>

namespace orbelin {

namespace {

// Each page style: how its output is made, and which checker findings concern it. A new output is
// one file in output/ and one row here.
struct OutputKind
{
    std::unique_ptr<Output> (*make)(TextFile& page, const OutputSource& source);
    bool (*concerns)(FindingScope scope);
    std::string_view extension; // an export's, in place of the question file's; none for a page
};

// Which checker findings concern each output: the checker's scopes are the driver's business, so
// the outputs know nothing of the checker.
bool classicPageConcerns(FindingScope scope)
{
    return scope == FindingScope::EveryPage || scope == FindingScope::ClassicNumbering;
}

bool modernPageConcerns(FindingScope scope)
{
    return scope == FindingScope::EveryPage || scope == FindingScope::ModernPage ||
           scope == FindingScope::CarriedPictures;
}

bool giftConcerns(FindingScope scope)
{
    return scope == FindingScope::EveryPage || scope == FindingScope::ExportLoss ||
           scope == FindingScope::MoodleBankLoss || scope == FindingScope::GiftLoss;
}

bool moodleConcerns(FindingScope scope)
{
    return scope == FindingScope::EveryPage || scope == FindingScope::ExportLoss ||
           scope == FindingScope::MoodleBankLoss || scope == FindingScope::CarriedPictures;
}

bool qtiConcerns(FindingScope scope)
{
    return scope == FindingScope::EveryPage || scope == FindingScope::ExportLoss || scope == FindingScope::CanvasLoss ||
           scope == FindingScope::CarriedPictures;
}

const OutputKind& outputKind(OutputFormat style)
{
    // Only the modern page and the exports read more than the lines (the pictures).
    static const OutputKind classic{
        [](TextFile& page, const OutputSource&) { return classicPage(page); }, classicPageConcerns, {}};
    static const OutputKind modern{modernPage, modernPageConcerns, {}};
    static const OutputKind gift{giftExport, giftConcerns, ".gift.txt"};
    static const OutputKind moodle{moodleExport, moodleConcerns, ".moodle.xml"};
    static const OutputKind qti{qtiExport, qtiConcerns, ".qti.zip"};
    // The SCORM package carries the modern page, and its findings are the page's.
    static const OutputKind scorm{scormPackage, modernPageConcerns, ".scorm.zip"};
    switch (style) {
    case OutputFormat::Modern:
        return modern;
    case OutputFormat::Gift:
        return gift;
    case OutputFormat::Moodle:
        return moodle;
    case OutputFormat::Qti:
        return qti;
    case OutputFormat::Scorm:
        return scorm;
    case OutputFormat::Classic:
        break;
    }
    return classic;
}

// Keeps the pass `ahead` one question in front of the pass this consumer sees (OutputPass::ahead); it
// comes first among that pass's consumers.
class StepAhead : public LineConsumer
{
public:
    explicit StepAhead(QuestionPass& ahead) : m_ahead(ahead) {}
    void line(const QuestionLine& line) override
    {
        while (m_ahead.question() <= line.question && m_ahead.readNextLine()) {
        }
    }
    void fileEnd(const ByteFacts&) override
    {
        while (m_ahead.readNextLine()) {
        }
    }

private:
    QuestionPass& m_ahead;
};

// A later pass must read what the first one read: a file changed in between (an editor saving it)
// would give a page whose parts disagree, so the old page is kept instead.
void requireSameBytes(const QuestionPass& first, const QuestionPass& later, bool titleOnly, const std::string& fileName,
                      bool exported)
{
    const bool same = titleOnly ? later.titleDigest() == first.titleDigest() : later.digest() == first.digest();
    if (!same) {
        throw TextFileError(exported ? oscode::ExportChangedWhileRead : oscode::ChangedWhileRead, FileOp::Read,
                            fileName);
    }
}

// The reader takes 8-bit text, where UTF-16 is NUL every other byte: its page would hold the
// title's first letter and nothing more. Nor can it be decoded into a page, whose bytes are the
// file's own and whose fixed words are Windows-1251, so the file is refused and the old page kept.
void refuseUtf16(const QuestionPass& first, const std::string& fileName)
{
    const ByteOrderMark mark = first.facts().byteOrderMark;
    if (mark == ByteOrderMark::Utf16LittleEndian || mark == ByteOrderMark::Utf16BigEndian ||
        first.facts().unmarkedUtf16) {
        throw TextFileError(oscode::Utf16Text, FileOp::Read, fileName);
    }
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

// Where the last `count` characters of a name begin: counted in UTF-8 characters when the name is
// valid UTF-8, in bytes otherwise; npos when the name is shorter.
std::size_t lastCharacters(std::string_view name, std::size_t count)
{
    if (!isValidUtf8(name)) {
        return name.size() >= count ? name.size() - count : std::string_view::npos;
    }
    std::size_t at = name.size();
    std::size_t counted = 0;
    while (counted < count && at > 0) {
        do {
            --at;
        } while (at > 0 && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80);
        counted += charactersOf(static_cast<unsigned char>(name[at]));
    }
    return counted >= count ? at : std::string_view::npos;
}

// Runs every pass the output asks for, the first one (already open) with the observer beside it,
// then has the output write the rest.
void runPasses(QuestionPass& first, const std::string& fileName, FileSystem& fs, Output& output, LineConsumer* observer,
               bool exported)
{
    OutputPass next = output.nextPass();
    first.add(*next.consumer);
    if (next.alongside) {
        first.add(*next.alongside);
    }
    if (observer) {
        first.add(*observer);
    }
    first.readTitle(); // every output reads the whole file first
    refuseUtf16(first, fileName);
    first.readLines();
    first.close();
    for (next = output.nextPass(); next.consumer; next = output.nextPass()) {
        QuestionPass pass(fileName, fs);
        std::optional<QuestionPass> ahead;
        std::optional<StepAhead> stepAhead;
        if (next.ahead) {
            ahead.emplace(fileName, fs);
            ahead->add(*next.ahead);
            ahead->readTitle();
            pass.add(stepAhead.emplace(*ahead));
        }
        pass.add(*next.consumer);
        if (next.alongside) {
            pass.add(*next.alongside);
        }
        if (next.titleOnly) {
            pass.readTitle();
        } else {
            pass.run();
        }
        pass.close();
        requireSameBytes(first, pass, next.titleOnly, fileName, exported);
        if (ahead) {
            ahead->close();
            requireSameBytes(first, *ahead, next.titleOnly, fileName, exported);
        }
    }
    output.finish();
}

} // namespace

std::string pageName(std::string_view questionFile)
{
    const std::size_t nameStart = fileNameStart(questionFile);
    const std::size_t cut = lastCharacters(questionFile.substr(nameStart), 3);
    // No file chosen at all keeps the old form, "htm".
    if (cut == std::string_view::npos && !questionFile.empty()) {
        return std::string(questionFile) + ".htm";
    }
    std::string name(questionFile.substr(0, cut == std::string_view::npos ? 0 : nameStart + cut));
    name += "htm";
    return name;
}

std::string outputName(std::string_view questionFile, OutputFormat style)
{
    const std::string_view extension = outputKind(style).extension;
    if (extension.empty()) {
        return pageName(questionFile);
    }
    return withExtension(questionFile, extension);
}

std::string convertQuestionFile(const std::string& fileName, const ConvertOptions& options)
{
    FileSystem& fs = options.fileSystem ? *options.fileSystem : FileSystem::system();
    LineConsumer* observer = options.firstPass;

    // The question file stays open while the page is started, so a page name that is the question
    // file itself fails as a sharing violation instead of emptying it.
    QuestionPass first(fileName, fs, observer ? ReadTo::FileEnd : ReadTo::InputEnd);
    const std::string page = outputName(fileName, options.style);
    TextFile out = TextFile::create(page, fs);
    const OutputSource source{fs, fileName, options.shuffle, options.shuffleQuestions};
    const std::unique_ptr<Output> output = outputKind(options.style).make(out, source);
    const bool exported = options.style == OutputFormat::Gift || options.style == OutputFormat::Moodle ||
                          options.style == OutputFormat::Qti || options.style == OutputFormat::Scorm;
    runPasses(first, fileName, fs, *output, observer, exported);
    if (!output->keepsFile()) {
        return {}; // `out` is discarded with the old file in place
    }
    out.close();
    return page;
}

void readQuestionFile(const std::string& fileName, FileSystem& fs, Output& reader)
{
    QuestionPass first(fileName, fs, ReadTo::InputEnd);
    runPasses(first, fileName, fs, reader, nullptr, false);
}

CheckTarget checkTarget(OutputFormat style)
{
    // The SCORM package and the results are pages' kin: what a platform's question bank loses does
    // not concern them.
    return outputKind(style).concerns(FindingScope::ExportLoss) ? CheckTarget::Export : CheckTarget::Pages;
}

bool concerns(OutputFormat style, FindingScope scope)
{
    return outputKind(style).concerns(scope);
}

void keepFindingsFor(OutputFormat style, CheckReport& report)
{
    report.keepFor(outputKind(style).concerns);
}

} // namespace orbelin
