/*
 * Gives the conversion tests scratch folders, whole-file byte access, text escapes, recoding, a
 * zip reader and a file system that fails on demand. FaultyFileSystem passes its work to the real
 * system; the calls that count go through step() first, which numbers them and decides whether to
 * throw, so one number picks the same point in a repeated run. A kill sets a state shared by
 * close(), discard() and the destructor, which hold files back and release them at the end. The
 * zip reader starts from the archive's end record, walks the central directory and inflates
 * entries in memory.
 */
#include "TestSupport.h"

#include "convert/files/TextFileError.h"
#include "convert/results/ResultsRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <zlib.h>
#ifdef _WIN32
#include <random>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace orbelin::test {

TempDir::TempDir()
{
#ifdef _WIN32
    // No mkdtemp: a random name, made only when it is new.
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_path = std::filesystem::temp_directory_path() / ("orbelin-test-" + std::to_string(random()));
        // create_directory returns false when the folder already exists, so a name in use leads to
        // another attempt rather than to a shared folder.
        if (std::filesystem::create_directory(m_path)) {
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
#else
    // mkdtemp writes the chosen name over the X's in place, so it needs a writable string, which
    // then holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "orbelin-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_path = pattern;
#endif
}

TempDir::~TempDir()
{
    // The error_code overloads keep the clean-up from throwing out of a destructor.
    std::error_code ignored;
    // Tests make files read-only; give the owner its rights back so everything can go.
    for (std::filesystem::recursive_directory_iterator it(m_path, ignored), end; it != end; it.increment(ignored)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
    }
    std::filesystem::remove_all(m_path, ignored);
}

std::vector<std::string> TempDir::names() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no set order; sorting lets a test compare the list directly.
    std::sort(names.begin(), names.end());
    return names;
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream bytes;
    // An empty file inserts nothing and sets failbit on `bytes`, but str() still gives the right
    // empty string, so that state is not checked.
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // The stream buffers, so a write error may show only at the flush; left to the destructor it
    // would be lost. A failed open is caught here too, as the stream is already in a failed state.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::string unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        switch (c) {
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'z':
            out += '\x1a';
            break;
        case '0':
            out += '\0';
            break;
        case 'x':
            // For \x41, i stands on the x: "41" is read as 65, giving 'A'. Adding 2 leaves i on
            // the last digit, and the loop's own step moves past it. Without a hex digit after the
            // x, stoi throws.
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

std::string visible(const std::string& bytes)
{
    std::string out;
    for (const char ch : bytes) {
        // As a plain char, bytes from 0x80 up may be negative and would fail the range test below;
        // unsigned, 0xE9 shows as \xE9.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            // The escape is followed by a real line break, so the message keeps the text's lines.
            out += "\\n\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string recode(const std::string& bytes, const std::string& from, const std::string& to)
{
    if (bytes.empty()) {
        return bytes;
    }
#ifdef _WIN32
    const auto codePage = [](const std::string& name) -> UINT { return name == "UTF-8" ? CP_UTF8 : 1251; };
    // This call only measures. Invalid bytes make it return 0, which the check after both
    // conversions turns into the exception.
    const int wideSize = ::MultiByteToWideChar(codePage(from), MB_ERR_INVALID_CHARS, bytes.data(),
                                               static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
    ::MultiByteToWideChar(codePage(from), 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), wideSize);
    BOOL lost = FALSE;
    BOOL* lostFlag = codePage(to) == CP_UTF8 ? nullptr : &lost; // UTF-8 takes no such flag
    const int size = ::WideCharToMultiByte(codePage(to), 0, wide.data(), wideSize, nullptr, 0, nullptr, lostFlag);
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(codePage(to), 0, wide.data(), wideSize, out.data(), size, nullptr, nullptr);
    if (wideSize <= 0 || size <= 0 || lost) {
        throw std::runtime_error("cannot recode from " + from + " to " + to);
    }
    return out;
#else
    iconv_t cd = ::iconv_open(to.c_str(), from.c_str());
    std::string in = bytes;
    // Four bytes for each input byte is ample: a CP1251 character takes at most three in UTF-8.
    std::string out(in.size() * 4, '\0');
    char* src = in.data();
    char* dst = out.data();
    std::size_t srcLeft = in.size();
    std::size_t dstLeft = out.size();
    const std::size_t done = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    ::iconv_close(cd);
    if (done == static_cast<std::size_t>(-1)) {
        throw std::runtime_error("cannot recode from " + from + " to " + to);
    }
    // iconv lowers dstLeft by what it wrote. One Cyrillic CP1251 byte gives a buffer of 4 with 2
    // left, so 2 bytes are kept.
    out.resize(out.size() - dstLeft);
    return out;
#endif
}

FaultyFileSystem::~FaultyFileSystem()
{
    for (const Handle file : m_abandoned) {
        FileSystem::system().discard(file);
    }
}

// Goes before the real operation, so a call that fails here never reaches the disk. With failAt 3
// only the third call throws and the fourth goes on; with killAt 3 the third and each later one
// throw. Counting starts at 1, so a knob at 0 matches nothing, and a kill wins when both name the
// same call.
void FaultyFileSystem::step(FileOp op, const std::string& path)
{
    if (m_killed) {
        throw Killed{};
    }
    if (++m_calls == killAt) {
        m_killed = true;
        throw Killed{};
    }
    if (m_calls == failAt) {
        throw TextFileError(failCode, op, path);
    }
}

FileSystem::Handle FaultyFileSystem::openRead(const std::string& path)
{
    if (beforeOpenRead) {
        beforeOpenRead(m_opened);
    }
    // Counted before step(), so an attempt that fails still raises the number the next
    // beforeOpenRead receives.
    ++m_opened;
    step(FileOp::Open, path);
    const Handle h = FileSystem::system().openRead(path);
    // Raised only once the real open has succeeded; a throw above leaves no handle to count.
    ++m_open;
    return h;
}

FileSystem::Handle FaultyFileSystem::openReplacement(const std::string& path, ReplaceMode mode, std::uint64_t sizeHint)
{
    step(FileOp::Create, path);
    const Handle h = FileSystem::system().openReplacement(path, mode, sizeHint);
    ++m_open;
    return h;
}

std::size_t FaultyFileSystem::read(Handle file, char* buffer, std::size_t size)
{
    step(FileOp::Read);
    // A short read is legal, so a small maxRead makes callers go on asking: with 3, a request for
    // 4096 bytes gets at most 3.
    return FileSystem::system().read(file, buffer, maxRead ? std::min(size, maxRead) : size);
}

void FaultyFileSystem::write(Handle file, const char* data, std::size_t size)
{
    step(FileOp::Write);
    FileSystem::system().write(file, data, size);
}

void FaultyFileSystem::close(Handle file)
{
    // Like a real close that reports an error: the handle is gone all the same, and a replacement
    // whose close fails is thrown away.
    --m_open;
    if (m_killed) {
        m_abandoned.push_back(file);
        throw Killed{};
    }
    try {
        step(FileOp::Close);
    } catch (...) {
        FileSystem::system().discard(file);
        throw;
    }
    FileSystem::system().close(file);
}

void FaultyFileSystem::discard(Handle file) noexcept
{
    // Takes no step(): it is noexcept and could not throw, and clean-up does not shift the call
    // numbers.
    --m_open;
    if (m_killed) {
        m_abandoned.push_back(file);
        return;
    }
    FileSystem::system().discard(file);
}

FileStatus FaultyFileSystem::status(const std::string& path)
{
    step(FileOp::Status, path);
    return FileSystem::system().status(path);
}

std::vector<FolderEntry> FaultyFileSystem::list(const std::string& folder)
{
    step(FileOp::List, folder);
    return FileSystem::system().list(folder);
}

std::string FaultyFileSystem::resolve(const std::string& path)
{
    // Not counted, so it neither fails on demand nor uses up a number.
    return FileSystem::system().resolve(path);
}

std::string FaultyFileSystem::realPath(const std::string& path)
{
    step(FileOp::Status, path);
    return FileSystem::system().realPath(path);
}

TestKey keyOf(const std::string& questionFile)
{
    return readTestKey(questionFile, FileSystem::system());
}

std::string resultCodeFor(const std::string& questionFile, const std::string& pupil, const CodedResult& result)
{
    const TestKey key = keyOf(questionFile);
    return resultCode(key.test, pupil, key.slots(), result);
}

} // namespace orbelin::test

namespace orbelin::test {

namespace {

std::uint32_t littleAt(const std::string& bytes, std::size_t at, int size)
{
    if (at + static_cast<std::size_t>(size) > bytes.size()) {
        throw std::runtime_error("zip archive cut short");
    }
    std::uint32_t value = 0;
    // Starts at the highest byte: 50 4B 01 02 builds up as 02, 0201, 02014B, 02014B50. The result
    // holds 32 bits, so size may be at most 4.
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

std::string inflated(std::string_view deflated, std::size_t size)
{
    std::string out(size, '\0');
    z_stream stream{};
    // Negative window bits mean raw deflate without zlib's header and checksum, which is how zip
    // stores it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        throw std::runtime_error("inflateInit2");
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    stream.avail_in = static_cast<uInt>(deflated.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    // Both conditions are needed: the stream must end, and it must fill the buffer exactly, or the
    // recorded size is wrong.
    if (status != Z_STREAM_END || stream.avail_out != 0) {
        throw std::runtime_error("a deflated entry does not inflate to its size");
    }
    return out;
}

} // namespace

std::map<std::string, std::string> zipEntries(const std::string& archive)
{
    // Searched from the back because the end record comes last, and the same four bytes may occur
    // earlier in entry data.
    const std::size_t end = archive.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos) {
        throw std::runtime_error("no zip archive");
    }
    std::map<std::string, std::string> entries;
    std::size_t at = littleAt(archive, end + 16, 4);
    for (std::uint32_t n = littleAt(archive, end + 10, 2); n > 0; --n) {
        if (littleAt(archive, at, 4) != 0x02014B50) {
            throw std::runtime_error("central directory");
        }
        const std::uint32_t method = littleAt(archive, at + 10, 2);
        const std::uint32_t compressed = littleAt(archive, at + 20, 4);
        const std::uint32_t size = littleAt(archive, at + 24, 4);
        const std::uint32_t nameLength = littleAt(archive, at + 28, 2);
        const std::uint32_t local = littleAt(archive, at + 42, 4);
        const std::string name = archive.substr(at + 46, nameLength);
        // The name and extra lengths come from the local header, since its extra field may differ
        // from the central one. With a header at 0, a 5-byte name and no extra field, data starts
        // at 35.
        const std::size_t data = local + 30 + littleAt(archive, local + 26, 2) + littleAt(archive, local + 28, 2);
        const std::string_view bytes = std::string_view(archive).substr(data, compressed);
        entries[name] = method == 8 ? inflated(bytes, size) : std::string(bytes);
        // A central record is 46 fixed bytes, then name, extra field and comment; skipping any of
        // them would miss the next signature.
        at += 46 + nameLength + littleAt(archive, at + 30, 2) + littleAt(archive, at + 32, 2);
    }
    return entries;
}

std::string readUnzipped(const std::string& path)
{
    std::string all;
    // The map yields entries sorted by name, whatever their order in the archive.
    for (const auto& [name, bytes] : zipEntries(readBytes(path))) {
        all += bytes;
    }
    return all;
}

} // namespace orbelin::test
