// The file system on Windows. Paths are UTF-8 inside the program and become UTF-16 here, at the
// calls, and nowhere else; error codes are GetLastError's own.
#include "convert/files/FileSystem.h"
#include "convert/files/OpenFiles.h"
#include "convert/files/TextFileError.h"
#include "convert/text/Encoding.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <mutex>
#include <random>
#include <utility>
#include <windows.h>

namespace orbelin {

namespace {

[[noreturn]] void failCode(DWORD code, FileOp op, const std::string& path)
{
    throw TextFileError(static_cast<int>(code), op, path);
}

[[noreturn]] void fail(FileOp op, const std::string& path)
{
    const DWORD code = ::GetLastError();
    failCode(code != ERROR_SUCCESS ? code : ERROR_GEN_FAILURE, op, path);
}

std::wstring widen(const std::string& utf8, FileOp op)
{
    if (!isValidUtf8(utf8)) {
        // Not UTF-8: no file on Windows has such a name.
        failCode(ERROR_INVALID_NAME, op, utf8);
    }
    const std::u16string wide = utf8ToUtf16(utf8);
    return {wide.begin(), wide.end()};
}

bool isSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

std::wstring fullPath(const std::wstring& path)
{
    const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) {
        return path;
    }
    std::wstring full(size, L'\0');
    const DWORD got = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (got == 0 || got >= size) {
        return path;
    }
    full.resize(got);
    return full;
}

// The path as the wide calls take it. Past the classic limit of 260 characters only the "\\?\" form
// reaches the file; that form takes no "." or ".." and no forward slashes, so the full path goes.
std::wstring systemPath(const std::string& path, FileOp op)
{
    std::wstring wide = widen(path, op);
    if (wide.starts_with(L"\\\\?\\")) {
        return wide;
    }
    // A short relative path may still lead past the limit from a deep current folder.
    const std::wstring full = fullPath(wide);
    if (full.size() < MAX_PATH - 12) {
        return wide;
    }
    if (full.starts_with(L"\\\\")) { // \\server\share\...
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

// The folder part of a path, and the name after it.
std::size_t nameStart(const std::wstring& path)
{
    const auto separator = path.find_last_of(L"\\/");
    if (separator != std::wstring::npos) {
        return separator + 1;
    }
    return path.size() >= 2 && path[1] == L':' ? 2 : 0; // "C:name"
}

std::string nameOf(const std::string& path)
{
    const auto separator = path.find_last_of("\\/");
    if (separator != std::string::npos) {
        return path.substr(separator + 1);
    }
    return path.size() >= 2 && path[1] == ':' ? path.substr(2) : path;
}

// Names Windows keeps for devices in every folder, whatever extension follows: "con.txt" is the
// console. "COM¹" and the like count too.
bool isReservedName(std::wstring name)
{
    name = name.substr(0, name.find(L'.'));
    while (!name.empty() && name.back() == L' ') {
        name.pop_back();
    }
    ::CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
    for (const wchar_t* reserved : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"}) {
        if (name == reserved) {
            return true;
        }
    }
    if (name.size() == 4 && (name.starts_with(L"COM") || name.starts_with(L"LPT"))) {
        const wchar_t digit = name[3];
        return (digit >= L'1' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' || digit == L'\u00B3';
    }
    return false;
}

// A device, whatever the system would make of the path: a reserved name, or a "\\.\" path (a pipe,
// a volume, a console).
bool namesADevice(const std::wstring& path)
{
    return path.starts_with(L"\\\\.\\") || path.starts_with(L"//./") || isReservedName(path.substr(nameStart(path)));
}

// Windows drops dots and blanks at the end of a name, so "quiz.txt." would read quiz.txt and its
// page would not be where its name says. Such a name is refused, in any part of the path.
bool hasTrailingDotOrBlank(const std::wstring& path)
{
    std::size_t start = path.starts_with(L"\\\\?\\") ? 4 : 0;
    while (start < path.size()) {
        std::size_t end = path.find_first_of(L"\\/", start);
        if (end == std::wstring::npos) {
            end = path.size();
        }
        const std::wstring_view part(path.data() + start, end - start);
        if (part != L"." && part != L".." && !part.empty() && (part.back() == L'.' || part.back() == L' ')) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// The refusals every open and every look at a path share.
void refuseDevicesAndStrippedNames(const std::string& path, FileOp op)
{
    const std::wstring wide = widen(path, op);
    if (namesADevice(wide)) {
        failCode(oscode::NotAFile, op, path);
    }
    if (hasTrailingDotOrBlank(wide)) {
        failCode(ERROR_INVALID_NAME, op, path);
    }
}

class OwnedHandle
{
public:
    explicit OwnedHandle(HANDLE h = INVALID_HANDLE_VALUE) noexcept : m_h(h) {}
    OwnedHandle(OwnedHandle&& other) noexcept : m_h(std::exchange(other.m_h, INVALID_HANDLE_VALUE)) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept
    {
        reset(std::exchange(other.m_h, INVALID_HANDLE_VALUE));
        return *this;
    }
    ~OwnedHandle() { reset(); }

    HANDLE get() const noexcept { return m_h; }
    bool valid() const noexcept { return m_h != INVALID_HANDLE_VALUE; }
    HANDLE release() noexcept { return std::exchange(m_h, INVALID_HANDLE_VALUE); }
    void reset(HANDLE h = INVALID_HANDLE_VALUE) noexcept
    {
        if (valid()) {
            const DWORD saved = ::GetLastError();
            ::CloseHandle(m_h);
            ::SetLastError(saved);
        }
        m_h = h;
    }

private:
    HANDLE m_h;
};

// Only disk files are files: a console, a pipe or a device such as NUL is not.
bool isDiskFile(HANDLE h)
{
    return ::GetFileType(h) == FILE_TYPE_DISK;
}

bool isFolder(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void writeAll(HANDLE h, const char* data, std::size_t size, const std::string& path)
{
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD put = 0;
        if (!::WriteFile(h, data, chunk, &put, nullptr)) {
            fail(FileOp::Write, path);
        }
        if (put == 0) {
            failCode(ERROR_DISK_FULL, FileOp::Write, path);
        }
        data += put;
        size -= put;
    }
}

// Temporary files not yet in place, for the console's interrupt handler to remove. They are opened
// with FILE_SHARE_DELETE, so deleting one while it is open removes it when its handle goes.
class Unfinished
{
public:
    static void remember(const std::wstring& path)
    {
        const std::lock_guard lock(mutex());
        paths().push_back(path);
    }

    static void forget(const std::wstring& path)
    {
        const std::lock_guard lock(mutex());
        auto& all = paths();
        const auto it = std::find(all.begin(), all.end(), path);
        if (it != all.end()) {
            all.erase(it);
        }
    }

    static void removeAll() noexcept
    {
        const std::lock_guard lock(mutex());
        for (const std::wstring& path : paths()) {
            ::DeleteFileW(path.c_str());
        }
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::vector<std::wstring>& paths()
    {
        static std::vector<std::wstring> p;
        return p;
    }
};

// A file opened by openRead or openReplacement.
struct OpenFile
{
    OwnedHandle file; // what is read or written
    std::string path; // as the caller named it, for errors
    bool replacement = false;
    ReplaceMode mode = ReplaceMode::Name;
    std::wstring target;                      // where the replacement goes
    std::wstring temporary;                   // the new file beside the target; empty when rewriting in place
    DWORD attributes = FILE_ATTRIBUTE_NORMAL; // the finished file's: the old one's, not hidden unless it was
    OwnedHandle existing;                     // a pane save's file, held while its replacement is written
    std::uint64_t written = 0;
};

// Where a path leads with every symbolic link and junction followed, in the form the other calls
// take ("\\?\" taken off); empty when it leads nowhere, the system's code then in `error`.
std::wstring finalPath(const std::wstring& path, DWORD& error)
{
    OwnedHandle handle(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    error = ::GetLastError();
    if (!handle.valid()) {
        return {};
    }
    std::wstring real(MAX_PATH, L'\0');
    DWORD got = ::GetFinalPathNameByHandleW(handle.get(), real.data(), static_cast<DWORD>(real.size()), 0);
    if (got >= real.size()) {
        real.resize(got + 1);
        got = ::GetFinalPathNameByHandleW(handle.get(), real.data(), static_cast<DWORD>(real.size()), 0);
    }
    if (got == 0 || got >= real.size()) {
        error = got == 0 ? ::GetLastError() : ERROR_GEN_FAILURE;
        return {};
    }
    real.resize(got);
    if (real.starts_with(L"\\\\?\\UNC\\")) {
        return L"\\\\" + real.substr(8);
    }
    if (real.starts_with(L"\\\\?\\")) {
        return real.substr(4);
    }
    return real;
}

class WindowsFileSystem final : public FileSystem
{
public:
    Handle openRead(const std::string& path) override
    {
        if (path.empty()) {
            failCode(ERROR_PATH_NOT_FOUND, FileOp::Open, path);
        }
        refuseDevicesAndStrippedNames(path, FileOp::Open);
        const std::wstring wide = systemPath(path, FileOp::Open);
        // Others may read the file meanwhile, nobody may write it. A folder cannot be opened this
        // way: access denied, as for any folder opened as a file, which is told as a folder.
        OwnedHandle file(::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!file.valid()) {
            const DWORD code = ::GetLastError();
            if (code == ERROR_ACCESS_DENIED && isFolder(::GetFileAttributesW(wide.c_str()))) {
                failCode(oscode::IsAFolder, FileOp::Open, path);
            }
            failCode(code != ERROR_SUCCESS ? code : ERROR_GEN_FAILURE, FileOp::Open, path);
        }
        if (!isDiskFile(file.get())) {
            failCode(oscode::NotAFile, FileOp::Open, path);
        }
        auto open = std::make_unique<OpenFile>();
        open->file = std::move(file);
        open->path = path;
        return add(std::move(open));
    }

    Handle openReplacement(const std::string& path, ReplaceMode mode, std::uint64_t sizeHint) override
    {
        if (path.empty()) {
            failCode(ERROR_PATH_NOT_FOUND, FileOp::Create, path);
        }
        refuseDevicesAndStrippedNames(path, FileOp::Create);
        auto file = std::make_unique<OpenFile>();
        file->path = path;
        file->replacement = true;
        file->mode = mode;
        file->target = systemPath(path, FileOp::Create);
        DWORD attributes = 0;
        const bool exists = checkTarget(*file, attributes);
        removeStaleTemporaries(file->target);
        createTemporary(*file, exists ? attributes : FILE_ATTRIBUTE_NORMAL, sizeHint);
        return add(std::move(file));
    }

    std::size_t read(Handle handle, char* buffer, std::size_t size) override
    {
        OpenFile& file = get(handle);
        DWORD got = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        if (!::ReadFile(file.file.get(), buffer, chunk, &got, nullptr)) {
            const DWORD code = ::GetLastError();
            if (code == ERROR_HANDLE_EOF || code == ERROR_BROKEN_PIPE) {
                return 0;
            }
            failCode(code, FileOp::Read, file.path);
        }
        return got;
    }

    void write(Handle handle, const char* data, std::size_t size) override
    {
        OpenFile& file = get(handle);
        writeAll(file.file.get(), data, size, file.path);
        file.written += size;
    }

    void close(Handle handle) override
    {
        std::unique_ptr<OpenFile> file = take(handle);
        if (!file->replacement) {
            if (!::CloseHandle(file->file.release())) {
                fail(FileOp::Close, file->path);
            }
            return;
        }
        try {
            commit(*file);
        } catch (...) {
            throwAway(*file);
            throw;
        }
    }

    void discard(Handle handle) noexcept override
    {
        std::unique_ptr<OpenFile> file = take(handle);
        if (file && file->replacement) {
            throwAway(*file);
        }
    }

    FileStatus status(const std::string& path) override
    {
        if (path.empty()) {
            return {};
        }
        if (namesADevice(widen(path, FileOp::Status))) {
            return {FileKind::Other, 0, false};
        }
        const std::wstring wide = systemPath(path, FileOp::Status);
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
            const DWORD code = ::GetLastError();
            if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_INVALID_NAME) {
                return {};
            }
            // A device has no attributes of its own on some systems: it is there, but no file.
            if (isDevice(wide)) {
                return {FileKind::Other, 0, false};
            }
            failCode(code, FileOp::Status, path);
        }
        const bool readOnly = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
        if (isFolder(data.dwFileAttributes)) {
            FileStatus folder{FileKind::Folder, 0, readOnly};
            identify(wide, folder);
            return folder;
        }
        if (isDevice(wide)) {
            return {FileKind::Other, 0, false};
        }
        const std::uint64_t size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        const auto modified =
            static_cast<std::int64_t>((static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                      data.ftLastWriteTime.dwLowDateTime);
        return {FileKind::Regular, size, readOnly, modified};
    }

    std::vector<FolderEntry> list(const std::string& folder) override
    {
        std::wstring pattern = systemPath(folder.empty() ? std::string(".") : folder, FileOp::List);
        if (!pattern.empty() && !isSeparator(pattern.back()) && pattern.back() != L':') {
            pattern += L'\\';
        }
        const std::wstring prefix = pattern;
        pattern += L'*';
        WIN32_FIND_DATAW found{};
        HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
        if (search == INVALID_HANDLE_VALUE) {
            const DWORD code = ::GetLastError();
            if (code == ERROR_FILE_NOT_FOUND) { // a drive's empty root
                return {};
            }
            // A file where a folder was expected is an invalid name, as on POSIX.
            failCode(code == ERROR_DIRECTORY ? ERROR_PATH_NOT_FOUND : code, FileOp::List, folder);
        }
        const std::unique_ptr<void, BOOL(WINAPI*)(HANDLE)> closer(search, &::FindClose);
        std::vector<FolderEntry> entries;
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") {
                continue;
            }
            FileKind kind = isFolder(found.dwFileAttributes) ? FileKind::Folder : FileKind::Regular;
            const bool link =
                (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
                (found.dwReserved0 == IO_REPARSE_TAG_SYMLINK || found.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT);
            if (link) {
                // What it leads to counts, as on POSIX.
                kind = status(utf8FromWide(prefix + name)).kind;
            }
            entries.push_back({utf8FromWide(name), kind, link});
        } while (::FindNextFileW(search, &found));
        const DWORD code = ::GetLastError();
        if (code != ERROR_NO_MORE_FILES) {
            failCode(code, FileOp::List, folder);
        }
        return entries;
    }

    std::string resolve(const std::string& path) override
    {
        std::wstring wide;
        try {
            wide = fullPath(widen(path, FileOp::Status));
        } catch (const TextFileError&) {
            return path;
        }
        const std::size_t start = nameStart(wide);
        std::wstring folder = wide.substr(0, start);
        const std::wstring name = wide.substr(start);
        // The folder as the system knows it: links followed, short 8.3 names made long.
        DWORD error = 0;
        if (std::wstring real = finalPath(folder, error); !real.empty()) {
            if (!isSeparator(real.back())) {
                real += L'\\';
            }
            folder = real;
        }
        // Names differing only in case are one file.
        std::wstring resolved = folder + name;
        ::CharUpperBuffW(resolved.data(), static_cast<DWORD>(resolved.size()));
        return utf8FromWide(resolved);
    }

    std::string realPath(const std::string& path) override
    {
        refuseDevicesAndStrippedNames(path, FileOp::Status);
        DWORD error = 0;
        std::wstring real = finalPath(systemPath(path, FileOp::Status), error);
        if (real.empty()) {
            failCode(error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE, FileOp::Status, path);
        }
        ::CharUpperBuffW(real.data(), static_cast<DWORD>(real.size()));
        return utf8FromWide(real);
    }

private:
    // The volume's serial number and the file index: one folder, by whatever path it is reached.
    static void identify(const std::wstring& path, FileStatus& status)
    {
        OwnedHandle folder(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        BY_HANDLE_FILE_INFORMATION info{};
        if (folder.valid() && ::GetFileInformationByHandle(folder.get(), &info)) {
            status.volume = info.dwVolumeSerialNumber;
            status.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        }
    }

    // NUL, CON, COM1 and their kind: there, but no files.
    static bool isDevice(const std::wstring& path)
    {
        OwnedHandle probe(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        return probe.valid() && !isDiskFile(probe.get());
    }

    // What stands at the name to be replaced: nothing, or a regular file that is not read-only and
    // that nobody holds open (the question file being converted, say). Its attributes go to the
    // new file.
    static bool checkTarget(OpenFile& file, DWORD& attributes)
    {
        attributes = ::GetFileAttributesW(file.target.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD code = ::GetLastError();
            if (code == ERROR_FILE_NOT_FOUND) {
                return false;
            }
            if (isDevice(file.target)) {
                failCode(oscode::NotAFile, FileOp::Create, file.path);
            }
            failCode(code, FileOp::Create, file.path);
        }
        if (isFolder(attributes)) {
            failCode(ERROR_ACCESS_DENIED, FileOp::Create, file.path);
        }
        // The system itself refuses to write a read-only file, but not always (Wine run by the
        // superuser writes it): the attribute is honoured here.
        if (attributes & FILE_ATTRIBUTE_READONLY) {
            failCode(ERROR_ACCESS_DENIED, FileOp::Create, file.path);
        }
        // Opened with no sharing at all: refused while anybody else has it open for reading or
        // writing, and so for the question file that this very conversion is reading.
        OwnedHandle probe(::CreateFileW(file.target.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!probe.valid()) {
            fail(FileOp::Create, file.path);
        }
        if (!isDiskFile(probe.get())) {
            failCode(oscode::NotAFile, FileOp::Create, file.path);
        }
        if (file.mode == ReplaceMode::Contents) {
            file.existing = std::move(probe); // nobody else opens it until the save is done
        }
        attributes &=
            FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        if (attributes == 0) {
            attributes = FILE_ATTRIBUTE_NORMAL;
        }
        return true;
    }

    // A name takes at most 255 UTF-16 units on Windows, and 255 bytes of UTF-8 where Wine keeps
    // the files on a Unix file system. The temporary name adds "." before the page's name and
    // ".", sixteen digits and ".part" after it.
    static constexpr std::size_t MaxName = 255;
    static constexpr std::size_t TemporaryExtra = 1 + 1 + 16 + 5;

    // The longest start of `name` within `room` in both measures, no surrogate pair split.
    static std::wstring nameWithin(const std::wstring& name, std::size_t room)
    {
        std::size_t units = 0;
        std::size_t bytes = 0;
        while (units < name.size()) {
            const wchar_t c = name[units];
            const bool pair = c >= 0xD800 && c <= 0xDBFF && units + 1 < name.size();
            const std::size_t width = pair ? 2 : 1;
            const std::size_t utf8 = pair ? 4 : (c < 0x80 ? 1 : (c < 0x800 ? 2 : 3));
            if (units + width > room || bytes + utf8 > room) {
                break;
            }
            units += width;
            bytes += utf8;
        }
        return name.substr(0, units);
    }

    // The start of every temporary file's name beside `target`: ".quiz.htm." (the digits and
    // ".part" follow).
    static std::wstring temporaryPrefix(const std::wstring& target)
    {
        return L"." + nameWithin(target.substr(nameStart(target)), MaxName - TemporaryExtra) + L".";
    }

    // A run killed while it wrote (a forced end, a power cut) leaves its temporary file behind. A
    // later run for the same target removes those not written to for over a minute: one still
    // being written is written to all along.
    static void removeStaleTemporaries(const std::wstring& target)
    {
        constexpr ULONGLONG StaleTicks = 60ull * 10'000'000; // in the 100 ns of FILETIME
        const std::wstring folder = target.substr(0, nameStart(target));
        const std::wstring prefix = temporaryPrefix(target);
        WIN32_FIND_DATAW found;
        const HANDLE search = ::FindFirstFileW((folder + prefix + L"*.part").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) {
            return; // nothing to tidy is no failure; creating the new file says what is wrong
        }
        FILETIME now;
        ::GetSystemTimeAsFileTime(&now);
        const auto ticks = [](const FILETIME& t) { return ULONGLONG{t.dwHighDateTime} << 32 | t.dwLowDateTime; };
        do {
            const std::wstring_view name = found.cFileName;
            const bool plainFile =
                (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
            if (plainFile && isTemporaryName(name, prefix) && ticks(found.ftLastWriteTime) + StaleTicks < ticks(now)) {
                ::DeleteFileW((folder + std::wstring(name)).c_str()); // another run may have been first
            }
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }

    static bool isTemporaryName(std::wstring_view name, std::wstring_view prefix)
    {
        constexpr std::wstring_view Suffix = L".part";
        if (name.size() != prefix.size() + 16 + Suffix.size() || !name.starts_with(prefix) || !name.ends_with(Suffix)) {
            return false;
        }
        return std::ranges::all_of(name.substr(prefix.size(), 16),
                                   [](wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f'); });
    }

    static std::wstring temporaryName(const std::wstring& target)
    {
        static std::mutex mutex;
        static std::mt19937_64 random(std::random_device{}() ^ static_cast<std::uint64_t>(::GetCurrentProcessId()));
        std::uint64_t n;
        {
            const std::lock_guard lock(mutex);
            n = random();
        }
        const std::size_t start = nameStart(target);
        std::wstring name = temporaryPrefix(target);
        static constexpr wchar_t Hex[] = L"0123456789abcdef";
        for (int i = 0; i < 16; ++i) {
            name += Hex[(n >> (4 * i)) & 15];
        }
        // Never a name the program reads: no question file ends in ".part".
        return target.substr(0, start) + name + L".part";
    }

    static void createTemporary(OpenFile& file, DWORD attributes, std::uint64_t sizeHint)
    {
        for (int attempt = 0;; ++attempt) {
            std::wstring name = temporaryName(file.target);
            // Hidden while it is unfinished: a leading dot hides nothing on Windows.
            const DWORD hidden = (attributes & ~FILE_ATTRIBUTE_NORMAL) | FILE_ATTRIBUTE_HIDDEN;
            OwnedHandle created(
                ::CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW, hidden, nullptr));
            if (created.valid()) {
                file.file = std::move(created);
                file.attributes = attributes;
                file.temporary = std::move(name);
                Unfinished::remember(file.temporary);
                return;
            }
            const DWORD code = ::GetLastError();
            if ((code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) && attempt < 100) {
                continue;
            }
            // A folder that takes no new file: a pane save writes over the file itself.
            if (code == ERROR_ACCESS_DENIED && file.mode == ReplaceMode::Contents && file.existing.valid()) {
                startInPlace(file, sizeHint);
                return;
            }
            failCode(code, FileOp::Create, file.path);
        }
    }

    // Written over, its growth reserved before a byte changes, so a full disk leaves it whole.
    static void startInPlace(OpenFile& file, std::uint64_t sizeHint)
    {
        LARGE_INTEGER size{};
        if (!::GetFileSizeEx(file.existing.get(), &size)) {
            fail(FileOp::Create, file.path);
        }
        if (sizeHint > static_cast<std::uint64_t>(size.QuadPart)) {
            LARGE_INTEGER end{};
            end.QuadPart = static_cast<LONGLONG>(sizeHint);
            if (!::SetFilePointerEx(file.existing.get(), end, nullptr, FILE_BEGIN) ||
                !::SetEndOfFile(file.existing.get())) {
                const DWORD code = ::GetLastError();
                ::SetFilePointerEx(file.existing.get(), size, nullptr, FILE_BEGIN);
                ::SetEndOfFile(file.existing.get());
                failCode(code, FileOp::Create, file.path);
            }
        }
        ::SetFilePointerEx(file.existing.get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN);
        file.file = std::move(file.existing);
        file.temporary.clear();
    }

    static void commit(OpenFile& file)
    {
        if (file.temporary.empty()) { // rewritten in place
            if (!::SetEndOfFile(file.file.get()) || !::FlushFileBuffers(file.file.get()) ||
                !::CloseHandle(file.file.release())) {
                fail(FileOp::Close, file.path);
            }
            return;
        }
        // The teacher's own file reaches the disk before it replaces the old one; a page is made
        // again at will, and a rename never leaves a torn one behind.
        if (file.mode == ReplaceMode::Contents && !::FlushFileBuffers(file.file.get())) {
            fail(FileOp::Close, file.path);
        }
        if (!::CloseHandle(file.file.release())) {
            fail(FileOp::Close, file.path);
        }
        file.existing.reset(); // a file open here cannot be replaced
        // Shown again before it takes the name, so that no page is left hidden.
        if (!::SetFileAttributesW(file.temporary.c_str(), file.attributes)) {
            fail(FileOp::Close, file.path);
        }
        const DWORD flags =
            MOVEFILE_REPLACE_EXISTING | (file.mode == ReplaceMode::Contents ? MOVEFILE_WRITE_THROUGH : 0);
        if (!::MoveFileExW(file.temporary.c_str(), file.target.c_str(), flags)) {
            fail(FileOp::Close, file.path);
        }
        Unfinished::forget(file.temporary);
        file.temporary.clear();
    }

    static void throwAway(OpenFile& file) noexcept
    {
        if (file.temporary.empty()) {
            return; // rewritten in place: what was written stays
        }
        file.file.reset();
        ::DeleteFileW(file.temporary.c_str());
        Unfinished::forget(file.temporary);
    }

    Handle add(std::unique_ptr<OpenFile> file) { return m_files.add(std::move(file)); }
    OpenFile& get(Handle handle) { return m_files.get(handle); }
    std::unique_ptr<OpenFile> take(Handle handle) { return m_files.take(handle); }

    OpenFiles<OpenFile> m_files;
};

} // namespace

// For the C runtime's errno, where a call of it failed; the file layer itself reports
// GetLastError's codes as they are.
int windowsCode(int posixErrno, const std::string& path)
{
    if (path.empty()) {
        return oscode::PathNotFound;
    }
    const std::string name = nameOf(path);
    const std::string folder = path.substr(0, path.size() - name.size());
    bool folderExists = folder.empty();
    if (!folderExists && posixErrno == ENOENT) {
        try {
            folderExists = isFolder(::GetFileAttributesW(widen(folder, FileOp::Status).c_str()));
        } catch (const TextFileError&) {
        }
    }
    return windowsCodeOfErrno(posixErrno, folderExists);
}

void FileSystem::removeUnfinishedOnSignals()
{
    // Ctrl+C, Ctrl+Break, the console closed, the user logging off: the handler runs on a thread
    // of its own, removes the files, and the process then ends as it would have.
    ::SetConsoleCtrlHandler(
        [](DWORD) -> BOOL {
            Unfinished::removeAll();
            return FALSE;
        },
        TRUE);
}

FileSystem& FileSystem::system()
{
    static WindowsFileSystem windows;
    return windows;
}

} // namespace orbelin
