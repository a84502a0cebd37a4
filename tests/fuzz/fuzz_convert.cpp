// libFuzzer target over the reading of question files and the writing of test pages.
//
// Any bytes are a question file. Each input is converted in memory, no disk touched, with reads
// handed out whole or a few bytes at a time, and once more with one file operation failing. The page must match a plain
// model of the reading rules written here independently of the converter; a failure must come out as the injected error
// with every file released. Sanitizers catch the rest: out-of-bounds access, leaks, undefined
// behaviour.

#include "convert/Conversion.h"
#include "convert/files/FileSystem.h"
#include "convert/files/TextFile.h"
#include "convert/files/TextFileError.h"
#include "convert/output/PictureData.h"
#include "convert/read/Pictures.h"
#include "convert/results/ClassCodes.h"
#include "convert/results/ResultCode.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

using namespace orbelin;

namespace {

[[noreturn]] void fault(const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "fuzz_convert: %s\n%s\n", what, detail.c_str());
    std::abort();
}

void require(bool ok, const char* what)
{
    if (!ok) {
        fault(what);
    }
}

// Files as strings. Shares like the real one: a file open anywhere cannot be created meanwhile.
// Reads hand out at most `maxRead` bytes; the `failAt`-th call fails with `failCode`. Any use of a
// handle that is not open is a fault of the caller.
class MemoryFileSystem final : public FileSystem
{
public:
    std::map<std::string, std::string> files;
    std::size_t maxRead = 0; // 0: no limit
    int failAt = 0;          // 0: never
    int failCode = 0;
    int calls = 0;

    std::size_t openCount() const { return m_open.size(); }

    Handle openRead(const std::string& path) override
    {
        step();
        if (!files.count(path)) {
            throw TextFileError(oscode::FileNotFound);
        }
        for (const auto& [handle, file] : m_open) {
            if (file.path == path && file.writing) {
                throw TextFileError(oscode::SharingViolation);
            }
        }
        return add(path, false);
    }

    // The new content is kept aside and takes the file's place only when closed.
    Handle openReplacement(const std::string& path, ReplaceMode, std::uint64_t) override
    {
        step();
        for (const auto& [handle, file] : m_open) {
            if (file.path == path) {
                throw TextFileError(oscode::SharingViolation);
            }
        }
        return add(path, true);
    }

    std::size_t read(Handle handle, char* buffer, std::size_t size) override
    {
        OpenFile& file = opened(handle);
        require(!file.writing, "read from a file opened for writing");
        step();
        const std::string& bytes = files[file.path];
        std::size_t n = std::min(size, bytes.size() - file.position);
        if (maxRead != 0) {
            n = std::min(n, maxRead);
        }
        bytes.copy(buffer, n, file.position);
        file.position += n;
        return n;
    }

    void write(Handle handle, const char* data, std::size_t size) override
    {
        OpenFile& file = opened(handle);
        require(file.writing, "write to a file opened for reading");
        step();
        file.content.append(data, size);
    }

    void close(Handle handle) override
    {
        OpenFile file = opened(handle);
        // A close that reports an error releases the handle all the same, and puts nothing in place.
        m_open.erase(handle);
        step();
        if (file.writing) {
            files[file.path] = std::move(file.content);
        }
    }

    void discard(Handle handle) noexcept override { m_open.erase(handle); }

    FileStatus status(const std::string& path) override
    {
        const auto it = files.find(path);
        return it == files.end() ? FileStatus{} : FileStatus{FileKind::Regular, it->second.size(), false};
    }

    std::vector<FolderEntry> list(const std::string&) override { return {}; }
    std::string resolve(const std::string& path) override { return path; }
    std::string realPath(const std::string& path) override { return path; }

private:
    struct OpenFile
    {
        std::string path;
        bool writing = false;
        std::size_t position = 0;
        std::string content; // what a replacement has written so far
    };

    void step()
    {
        if (++calls == failAt) {
            throw TextFileError(failCode);
        }
    }

    Handle add(const std::string& path, bool writing)
    {
        m_open[++m_last] = OpenFile{path, writing, 0, {}};
        return m_last;
    }

    OpenFile& opened(Handle handle)
    {
        const auto it = m_open.find(handle);
        if (it == m_open.end()) {
            fault("use of a handle that is not open");
        }
        return it->second;
    }

    std::map<Handle, OpenFile> m_open;
    Handle m_last = 2;
};

// ---- The model: the reading rules, stated as directly as possible ---------------------------------

// The lines as the teacher sees them: the text stops at the first NUL; every CR or LF that is not
// part of a CR LF pair becomes CR LF.
std::string asLoaded(std::string_view bytes)
{
    bytes = bytes.substr(0, bytes.find('\0'));
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            text += "\r\n";
            ++i;
        } else if (c == '\r' || c == '\n') {
            text += "\r\n";
        } else {
            text += c;
        }
    }
    return text;
}

// What the conversion reads: everything before the first Ctrl-Z.
std::string_view readable(std::string_view bytes)
{
    return bytes.substr(0, bytes.find('\x1a'));
}

// The title line, then every further line. CR LF or a lone CR ends a line; a terminator at the very
// end adds no line.
std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t i = 0;
    do {
        const std::size_t cr = text.find('\r', i);
        if (cr == std::string_view::npos) {
            lines.push_back(text.substr(i));
            break;
        }
        lines.push_back(text.substr(i, cr - i));
        i = cr + 1;
        if (i < text.size() && text[i] == '\n') {
            ++i;
        }
    } while (i < text.size());
    return lines;
}

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing beyond U+10FFFF) with at least one
// byte above 127.
bool isUtf8Text(std::string_view s)
{
    bool high = false;
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        high = true;
        // How many continuation bytes follow; 0 for a byte that cannot begin a character.
        const std::size_t more = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        if (more == 0 || i + more >= s.size()) {
            return false;
        }
        std::uint32_t code = lead & (0x3Fu >> more);
        for (std::size_t k = 1; k <= more; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) {
                return false;
            }
            code = code << 6 | (c & 0x3Fu);
        }
        static constexpr std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (code < least[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += more + 1;
    }
    return high;
}

struct ExpectedPage
{
    std::string title;
    std::vector<std::string> scoring; // page line 8, in order
    std::vector<std::string> blocks;  // page line 20, in order
    std::string results;
    bool utf8 = false;
};

ExpectedPage model(std::string_view fileBytes)
{
    const std::string loaded = asLoaded(fileBytes);
    const std::string_view text = readable(loaded);
    const std::vector<std::string_view> lines = linesOf(text);

    ExpectedPage page;
    page.title = lines.front();
    page.utf8 = isUtf8Text(text);
    std::uint64_t question = 0;
    std::uint64_t answer = 0;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        const std::string rest(line.size() < 2 ? std::string_view() : line.substr(1));
        if (line.size() < 2) {
            answer = 0;
        } else if (line[0] == '?') {
            if (++question > 1) {
                page.blocks.push_back("</strong></p>");
                page.blocks.push_back("</div><hr>");
            }
            page.blocks.push_back("<h3>" + rest + "</h3><div align=\"left\"><p style=\"margin-left: 100\"><strong>");
        } else if (line[0] == '=') {
            page.results += "<li>" + rest;
        } else {
            ++answer;
            const std::string q = std::to_string(question);
            if (line[0] == '+') {
                page.scoring.push_back("     if (test.q" + q + "[" + std::to_string(answer - 1) +
                                       "].checked) {counter++;}");
            }
            page.blocks.push_back("<input name=\"q" + q + "\" type=\"radio\" value=\"" + q + std::to_string(answer) +
                                  "\">" + (line[0] == '+' ? rest : std::string(line)) + "<br>");
        }
    }
    return page;
}

// ---- Checking a page ----------------------------------------------------------------------------------

// Page lines without their CR LF. Every line must end with CR LF, and no CR may stand anywhere else.
std::vector<std::string> pageLines(const std::string& page)
{
    require(page.size() >= 2 && page.ends_with("\r\n"), "the page does not end with CR LF");
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < page.size()) {
        const std::size_t end = page.find("\r\n", i);
        lines.push_back(page.substr(i, end - i));
        require(lines.back().find('\r') == std::string::npos, "a CR without LF in the page");
        require(!lines.back().empty(), "an empty page line");
        i = end + 2;
    }
    return lines;
}

// Indexes (from 0) of the lines of a page with no scoring line and no block line.
constexpr std::size_t TitleLine = 2;
constexpr std::size_t ScoringLines = 7;
constexpr std::size_t HeadingLine = 16;
constexpr std::size_t BlockLines = 18;
constexpr std::size_t ResultsLine = 34;
constexpr std::size_t FixedLines = 42;

// The lines every page shares, taken from the converter's own pages of a file without questions:
// one with Windows-1251 phrases, one with UTF-8 phrases.
std::vector<std::string> skeleton(bool utf8);

std::string join(const std::vector<std::string>& lines)
{
    std::string page;
    for (const std::string& line : lines) {
        page += line;
        page += "\r\n";
    }
    return page;
}

std::string expectedPage(const ExpectedPage& expected)
{
    std::vector<std::string> lines = skeleton(expected.utf8);
    lines[TitleLine] = "<TITLE>" + expected.title + "</TITLE>";
    lines[HeadingLine] = "<H2>" + expected.title + "</H2>";
    lines[ResultsLine] = expected.results + "</ul>";
    lines.insert(lines.begin() + BlockLines, expected.blocks.begin(), expected.blocks.end());
    lines.insert(lines.begin() + ScoringLines, expected.scoring.begin(), expected.scoring.end());
    return join(lines);
}

void requireSamePage(const std::string& page, const std::string& expected, const char* what)
{
    if (page == expected) {
        return;
    }
    std::size_t at = 0;
    while (at < page.size() && at < expected.size() && page[at] == expected[at]) {
        ++at;
    }
    const std::size_t from = at < 60 ? 0 : at - 60;
    fault(what, "first difference at byte " + std::to_string(at) + "\n page:     " + page.substr(from, 120) +
                    "\n expected: " + expected.substr(from, 120));
}

const std::string QuestionFile = "test.txt";
const std::string PageFile = "test.htm";

std::string convert(MemoryFileSystem& fs)
{
    require(convertQuestionFile(QuestionFile, {.fileSystem = &fs}) == PageFile, "wrong page name");
    require(fs.openCount() == 0, "a file left open");
    return fs.files[PageFile];
}

std::vector<std::string> skeleton(bool utf8)
{
    static const auto make = [](const std::string& bytes) {
        MemoryFileSystem fs;
        fs.files[QuestionFile] = bytes;
        std::string page = convert(fs);
        require(page.ends_with("\r\n"), "the page does not end with CR LF");
        std::vector<std::string> lines = pageLines(page);
        require(lines.size() == FixedLines, "a page without questions does not have 42 lines");
        return lines;
    };
    static const std::vector<std::string> windows1251 = make("");
    static const std::vector<std::string> utf8Page = make("\xC3\xA9"); // a title of one accented letter
    return utf8 ? utf8Page : windows1251;
}

// The page of one conversion, checked against the model; returns the number of file operations used.
int checkConversion(const std::string& bytes, std::size_t maxRead)
{
    MemoryFileSystem fs;
    fs.files[QuestionFile] = bytes;
    fs.maxRead = maxRead;
    const std::string page = convert(fs);
    require(fs.files[QuestionFile] == bytes, "the question file changed");

    const ExpectedPage expected = model(bytes);
    const std::vector<std::string> lines = pageLines(page);
    require(lines.size() == FixedLines + expected.scoring.size() + expected.blocks.size(),
            "wrong number of page lines");
    requireSamePage(page, expectedPage(expected), "the page differs from the model");
    return fs.calls;
}

// One operation fails: the conversion must stop with that very error and leave nothing open.
void checkFailure(const std::string& bytes, OutputFormat style, std::size_t maxRead, int failAt, int code)
{
    MemoryFileSystem fs;
    fs.files[QuestionFile] = bytes;
    fs.maxRead = maxRead;
    fs.failAt = failAt;
    fs.failCode = code;
    try {
        convertQuestionFile(QuestionFile, {.style = style, .fileSystem = &fs});
        fault("a failing file operation went unnoticed");
    } catch (const TextFileError& e) {
        require(e.code() == code, "the error carries another code");
        require(e.what() == textFileMessage(code), "the error carries another message");
    }
    require(fs.openCount() == 0, "a file left open after a failure");
    require(fs.files[QuestionFile] == bytes, "the question file changed after a failure");
    require(fs.files.count(outputName(QuestionFile, style)) == 0, "a failed conversion left its output");
}

// A UTF-16 file (its byte-order mark first, or told by its bytes) gives no page: the conversion says so and leaves
// nothing behind.
void checkRefusedUtf16(const std::string& bytes, std::size_t maxRead)
{
    MemoryFileSystem fs;
    fs.files[QuestionFile] = bytes;
    fs.maxRead = maxRead;
    try {
        convertQuestionFile(QuestionFile, {.fileSystem = &fs});
        fault("a UTF-16 file gave a page");
    } catch (const TextFileError& e) {
        require(e.code() == oscode::Utf16Text, "a UTF-16 file failed with another error");
    }
    require(fs.openCount() == 0, "a file left open after refusing UTF-16");
    require(fs.files[QuestionFile] == bytes, "the question file changed");
    require(fs.files.count(PageFile) == 0, "a refused UTF-16 file left a page");
}

// ---- The other outputs: the lines decide, not their line ends ------------------------------------

const std::string PictureFile = "p.png"; // what <img src="p.png"> in the input finds

// The file's lines as the teacher sees them, written again with their line ends chosen by `pick`:
// CR LF, LF or CR. A CR, an empty line and a LF would make one CR LF: that line takes CR LF.
std::string rewrittenLines(std::string_view fileBytes, std::uint32_t pick)
{
    const std::string loaded = asLoaded(fileBytes);
    static constexpr std::string_view ends[] = {"\r\n", "\n", "\r"};
    std::string text;
    for (const std::string_view line : linesOf(readable(loaded))) {
        std::string_view end = ends[pick % 3];
        pick = pick / 3 + 7;
        if (end == "\n" && line.empty() && text.ends_with('\r')) {
            end = "\r\n";
        }
        text.append(line);
        text.append(end);
    }
    return text;
}

// An output as the driver writes it, with the input beside it as the picture.
std::string output(const std::string& questionBytes, const std::string& picture, OutputFormat style,
                   std::size_t maxRead)
{
    MemoryFileSystem fs;
    fs.files[QuestionFile] = questionBytes;
    fs.files[PictureFile] = picture;
    fs.maxRead = maxRead;
    const std::string name = convertQuestionFile(QuestionFile, {.style = style, .fileSystem = &fs});
    require(name == outputName(QuestionFile, style), "wrong output name");
    require(fs.openCount() == 0, "a file left open");
    require(fs.files[QuestionFile] == questionBytes, "the question file changed");
    return fs.files[name];
}

constexpr OutputFormat OtherOutputs[] = {OutputFormat::Modern, OutputFormat::Gift, OutputFormat::Moodle,
                                         OutputFormat::Qti, OutputFormat::Scorm};

// One of them per input, chosen by it: each takes far longer than the classic page.
void checkOutputFollowsTheLines(const std::string& bytes, std::size_t maxRead, std::uint32_t hash)
{
    const OutputFormat style = OtherOutputs[(hash >> 8) % std::size(OtherOutputs)];
    if (output(bytes, bytes, style, maxRead) != output(rewrittenLines(bytes, hash), bytes, style, 0)) {
        fault("the same lines with other line ends gave another output", std::to_string(static_cast<int>(style)));
    }
}

// ---- The codes reader and a result code's round trip ------------------------------------------------

void checkClassCodes(const std::string& bytes)
{
    const ClassCodes codes = readClassCodes(bytes);
    for (const PupilCode& pupil : codes.pupils) {
        require(!pupil.name.empty() && !pupil.code.empty(), "a pupil without a name or a code");
        require(pupil.name.find_first_of("\r\n") == std::string::npos, "a name across lines");
        require(pupil.line > 0, "a pupil on no line");
    }
    for (const CodesLineProblem& problem : codes.problems) {
        require(problem.line > 0, "a problem on no line");
    }
}

// A code made of answers drawn from the input reads back as those answers, for its pupil and salt.
void checkResultCodeRoundTrip(const std::string& bytes, std::uint32_t hash)
{
    std::vector<AnswerSlot> slots;
    CodedResult result{1 + hash % 5, {}};
    for (std::size_t i = 0; i + 1 < bytes.size() && slots.size() < 12; i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        const std::uint64_t answers = 1 + a % 9;
        switch (a % 4) {
        case 0:
            slots.push_back({AnswerSlot::Kind::None, 0});
            result.answers.push_back({});
            break;
        case 1:
            slots.push_back({AnswerSlot::Kind::Choice, answers});
            result.answers.push_back({b % (answers + 1), ""});
            break;
        case 2: {
            slots.push_back({AnswerSlot::Kind::AllThatApply, answers});
            CodedAnswer ticked;
            for (std::uint64_t t = 0; t < answers; ++t) {
                ticked.ticks.push_back(((b >> t) & 1) != 0);
            }
            result.answers.push_back(ticked);
            break;
        }
        default: {
            // A wrong typed answer short enough to travel whole, as the code gives it back.
            slots.push_back({AnswerSlot::Kind::Typed, 1});
            CodedAnswer typed(0, std::string(b % 7, static_cast<char>('a' + b % 26)));
            typed.given = !typed.typed.empty();
            result.answers.push_back(typed);
        }
        }
    }
    CodeTest test;
    test.identity.shape = static_cast<std::uint32_t>(hash);
    test.identity.sketch = static_cast<std::uint32_t>(hash >> 8) & 0xffff;
    test.key = static_cast<std::uint32_t>(hash >> 24) & 0xf;
    const std::string code = resultCode(test, "Ann", slots, result);
    const ReadCode read = readResultCode(code, test, "Ann", slots);
    require(read.problem == CodeProblem::None, "a code made here does not read back");
    require(read.result == result, "a code reads back as other answers");
    require(readResultCode(code, test, "Bo", slots).problem != CodeProblem::None, "a code fits another pupil");
    readResultCode(bytes, test, "Ann", slots); // any text: a problem or a result, never a fault
}

// ---- The picture reader ---------------------------------------------------------------------------------

void checkPicture(const std::string& bytes, std::size_t maxRead)
{
    MemoryFileSystem fs;
    fs.files[PictureFile] = bytes;
    fs.maxRead = maxRead;
    const Picture picture = readPicture(fs, PictureFile, true);
    require(fs.openCount() == 0, "a picture left open");
    // The raster types by their first bytes; anything without "<svg" is no picture.
    const auto starts = [&](std::string_view magic) { return bytes.starts_with(magic); };
    std::string_view expected;
    if (starts("\x89PNG\r\n\x1A\n")) {
        expected = "image/png";
    } else if (starts("\xFF\xD8\xFF")) {
        expected = "image/jpeg";
    } else if (starts("GIF87a") || starts("GIF89a")) {
        expected = "image/gif";
    } else if (starts("RIFF") && bytes.size() >= 12 && bytes.compare(8, 4, "WEBP") == 0) {
        expected = "image/webp";
    } else if (bytes.find("<svg") == std::string::npos) {
        require(picture.fault == PictureFault::UnknownType, "no picture taken for one");
        return;
    } else {
        return; // an SVG's prolog is the reader's own to judge
    }
    require(picture.fault == PictureFault::None && picture.type == expected, "a picture of another type");
    require(picture.bytes == bytes, "a picture read short");
    // Its data URI holds it whole: base64 decoded here.
    std::string uri;
    appendDataUri(picture, uri);
    const std::string head = "data:" + std::string(expected) + ";base64,";
    require(uri.starts_with(head), "a data URI of another form");
    static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string decoded;
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : std::string_view(uri).substr(head.size())) {
        if (c == '=') {
            break;
        }
        const std::size_t value = alphabet.find(c);
        require(value != std::string_view::npos, "a data URI with a character base64 lacks");
        bits = bits << 6 | static_cast<std::uint32_t>(value);
        if ((held += 6) >= 8) {
            held -= 8;
            decoded += static_cast<char>((bits >> held) & 0xFF);
        }
    }
    require(decoded == bytes, "a data URI holds other bytes");
}

bool startsUtf16(const std::string& bytes)
{
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

// UTF-16 without a mark is refused too, as the reader tells it from the bytes of its first read,
// which depend on how many bytes a read hands out.
bool unmarkedUtf16(const std::string& bytes, std::size_t maxRead)
{
    MemoryFileSystem fs;
    fs.files[QuestionFile] = bytes;
    fs.maxRead = maxRead;
    TextFile file = TextFile::openRead(QuestionFile, fs);
    file.readPiece();
    return file.unmarkedUtf16();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Choices bound to the input, so that a finding reproduces: how many bytes a read hands out (all
    // it is asked for, or 1 to 7), and which call fails.
    std::uint32_t hash = 2166136261u;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    const std::size_t maxRead = hash % 8;
    static constexpr int codes[] = {oscode::FileNotFound, oscode::AccessDenied, oscode::SharingViolation,
                                    oscode::DiskFull};

    checkClassCodes(bytes);
    checkResultCodeRoundTrip(bytes, hash);
    checkPicture(bytes, maxRead);
    if (startsUtf16(bytes) || unmarkedUtf16(bytes, maxRead)) {
        checkRefusedUtf16(bytes, maxRead);
        return 0;
    }
    int calls = checkConversion(bytes, maxRead);
    checkOutputFollowsTheLines(bytes, maxRead, hash);
    // One failing operation, in the classic page or another output.
    const OutputFormat failing = (hash >> 20) % 3 == 0 ? OtherOutputs[(hash >> 22) % 5] : OutputFormat::Classic;
    if (failing != OutputFormat::Classic) {
        MemoryFileSystem fs;
        fs.files[QuestionFile] = bytes;
        fs.maxRead = maxRead;
        convertQuestionFile(QuestionFile, {.style = failing, .fileSystem = &fs});
        calls = fs.calls;
    }
    const auto failAt = 1 + static_cast<int>((hash >> 4) % static_cast<std::uint32_t>(calls));
    checkFailure(bytes, failing, maxRead, failAt, codes[(hash >> 16) % 4]);
    return 0;
}
