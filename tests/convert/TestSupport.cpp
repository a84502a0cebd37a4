#include "TestSupport.h"

#include "convert/files/TextFileError.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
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
        if (std::filesystem::create_directory(m_path)) {
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "orbelin-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_path = pattern;
#endif
}

TempDir::~TempDir()
{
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
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::string unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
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
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n') {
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
    out.resize(out.size() - dstLeft);
    return out;
#endif
}

void FaultyFileSystem::step(FileOp op, const std::string& path)
{
    if (++m_calls == failAt) {
        throw TextFileError(failCode, op, path);
    }
}

FileSystem::Handle FaultyFileSystem::openRead(const std::string& path)
{
    if (beforeOpenRead) {
        beforeOpenRead(m_opened);
    }
    ++m_opened;
    step(FileOp::Open, path);
    const Handle h = FileSystem::system().openRead(path);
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
    --m_open;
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
    return FileSystem::system().resolve(path);
}

TestKey keyOf(const std::string& questionFile)
{
    FactsReader facts;
    QuestionPass first(questionFile, FileSystem::system(), LineEnds::Stored);
    first.add(facts);
    first.run();
    first.close();
    TestKeyReader reader(facts.facts());
    QuestionPass second(questionFile, FileSystem::system(), LineEnds::Stored);
    second.add(reader);
    second.run();
    second.close();
    return reader.key();
}

std::string resultCodeFor(const std::string& questionFile, const std::string& pupil, const CodedResult& result)
{
    const TestKey key = keyOf(questionFile);
    return resultCode(key.test, pupil, key.slots(), result);
}

} // namespace orbelin::test
