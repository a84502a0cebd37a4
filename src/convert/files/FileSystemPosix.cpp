// The file system on Linux and other POSIX systems.
#include "convert/files/FilePath.h"
#include "convert/files/FileSystem.h"
#include "convert/files/OpenFiles.h"
#include "convert/files/TextFileError.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace orbelin {

namespace {

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    return std::string(fileNamePart(path));
}

bool folderExists(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(folderOf(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

[[noreturn]] void fail(int posixErrno, FileOp op, const std::string& path)
{
    throw TextFileError(windowsCode(posixErrno, path), op, path);
}

[[noreturn]] void failCode(int code, FileOp op, const std::string& path)
{
    throw TextFileError(code, op, path);
}

#ifdef __EMSCRIPTEN__
// The browser build's in-memory file system has no locks, and only this program uses it: the
// locks are kept here, by file, with the same conflicts, so that a page still cannot replace the
// question file being read. A lock lapses when its descriptor is closed or taken by another file.
struct HeldLock
{
    int fd;
    dev_t dev;
    ino_t ino;
    short type;
};
std::vector<HeldLock>& heldLocks()
{
    static std::vector<HeldLock> held;
    return held;
}

// The other descriptors' locks on the file of `fd`, the lapsed ones dropped.
std::vector<HeldLock> othersOn(int fd, const struct stat& file)
{
    std::vector<HeldLock>& held = heldLocks();
    std::erase_if(held, [&](const HeldLock& lock) {
        struct stat st
        {
        };
        return lock.fd == fd || ::fstat(lock.fd, &st) != 0 || st.st_dev != lock.dev || st.st_ino != lock.ino;
    });
    std::vector<HeldLock> others;
    for (const HeldLock& lock : held) {
        if (lock.dev == file.st_dev && lock.ino == file.st_ino) {
            others.push_back(lock);
        }
    }
    return others;
}

bool lockWhole(int fd, short type)
{
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0) {
        return false;
    }
    for (const HeldLock& lock : othersOn(fd, st)) {
        if (type == F_WRLCK || lock.type == F_WRLCK) {
            return false;
        }
    }
    heldLocks().push_back({fd, st.st_dev, st.st_ino, type});
    return true;
}

bool lockedElsewhere(int fd)
{
    struct stat st
    {
    };
    return ::fstat(fd, &st) == 0 && !othersOn(fd, st).empty();
}
#else
// POSIX has no share modes. Open-file-description locks stand in for them: they conflict between
// any two opens, within one process too, so a page cannot replace the question file that the
// conversion holds open, nor a pane save the file another program holds.
bool lockWhole(int fd, short type)
{
    struct flock lock
    {
    };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Whether somebody holds a lock that a writer would conflict with; needs no write access.
bool lockedElsewhere(int fd)
{
    struct flock lock
    {
    };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

#endif

// The folders whose entries stand for files some process holds open: /dev/fd, /proc/PID/fd and
// /proc/PID/task/TID/fd. Their entries are no names of files: what they give depends on who asks.
bool isOpenFilesFolder(const std::string& folder)
{
    const std::unique_ptr<char, void (*)(void*)> real(::realpath(folder.c_str(), nullptr), &std::free);
    const std::string resolved = real ? real.get() : folder;
    return resolved == "/dev/fd" || (resolved.starts_with("/proc/") && resolved.ends_with("/fd"));
}

// /dev/stdin, /dev/fd/0, /proc/self/fd/3 and any link that leads to one of them, followed link by
// link: the last one leads to whatever file is open there, a regular one too.
bool namesAnOpenFile(std::string path)
{
    for (int links = 0; links < 40; ++links) {
        if (isOpenFilesFolder(folderOf(path))) {
            return true;
        }
        struct stat st
        {
        };
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return false;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0) {
            return false;
        }
        target.resize(static_cast<std::size_t>(length));
        path = target.starts_with('/') ? target : folderOf(path) + "/" + target;
    }
    return false;
}

class Fd
{
public:
    explicit Fd(int fd = -1) noexcept : m_fd(fd) {}
    Fd(Fd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd& operator=(Fd&& other) noexcept
    {
        reset(std::exchange(other.m_fd, -1));
        return *this;
    }
    ~Fd() { reset(); }

    int get() const noexcept { return m_fd; }
    bool valid() const noexcept { return m_fd >= 0; }
    int release() noexcept { return std::exchange(m_fd, -1); }
    void reset(int fd = -1) noexcept
    {
        if (m_fd >= 0) {
            const int saved = errno;
            ::close(m_fd);
            errno = saved;
        }
        m_fd = fd;
    }

private:
    int m_fd;
};

// O_NONBLOCK keeps a FIFO from hanging the open; a plain file is read and written as usual.
constexpr int OpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

FileKind kindOf(mode_t mode)
{
    if (S_ISREG(mode)) {
        return FileKind::Regular;
    }
    return S_ISDIR(mode) ? FileKind::Folder : FileKind::Other;
}

// The code for a path that is there but is no regular file: a folder is denied as on Windows.
int notAFileCode(mode_t mode)
{
    return S_ISDIR(mode) ? oscode::AccessDenied : oscode::NotAFile;
}

bool isReadOnly(mode_t mode)
{
    return (mode & 0222) == 0;
}

void writeAll(int fd, const char* data, std::size_t size, const std::string& path)
{
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            fail(put < 0 ? errno : ENOSPC, FileOp::Write, path);
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
}

// Removes a file when it goes out of scope, on every path.
struct Unlink
{
    const std::string& path;
    ~Unlink() { ::unlink(path.c_str()); }
};

// Temporary files not yet in place, by slot, for a signal handler to remove: plain arrays and atomic
// flags, which a handler may touch.
class Unfinished
{
public:
    static int remember(const std::string& path) noexcept
    {
        for (int slot = 0; slot < Slots; ++slot) {
            bool expected = false;
            if (path.size() < PathMax && s_taken[slot].compare_exchange_strong(expected, true)) {
                path.copy(s_paths[slot], path.size());
                s_paths[slot][path.size()] = '\0';
                s_ready[slot].store(true);
                return slot;
            }
        }
        return -1; // a rare extra file is merely not removed on a signal
    }

    static void forget(int slot) noexcept
    {
        if (slot >= 0) {
            s_ready[slot].store(false);
            s_taken[slot].store(false);
        }
    }

    static void removeAll() noexcept
    {
        for (int slot = 0; slot < Slots; ++slot) {
            if (s_ready[slot].load()) {
                ::unlink(s_paths[slot]);
            }
        }
    }

private:
    static constexpr int Slots = 8;
    static constexpr std::size_t PathMax = 4096;
    static inline std::atomic<bool> s_taken[Slots];
    static inline std::atomic<bool> s_ready[Slots];
    static inline char s_paths[Slots][PathMax];
};

// The signals that remove the temporary files, held back while one is created and made known to
// the handler: one arriving in between would leave the new file behind.
class SignalsHeld
{
public:
    SignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            sigaddset(&held, signal);
        }
        m_held = ::pthread_sigmask(SIG_BLOCK, &held, &m_before) == 0;
    }
    ~SignalsHeld()
    {
        if (m_held) {
            ::pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
        }
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t m_before{};
    bool m_held = false;
};

// The name of a temporary file while it is there, known to the signal handler.
class TemporaryName
{
public:
    TemporaryName() = default;
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;
    ~TemporaryName() { clear(); }

    void assign(std::string path)
    {
        clear();
        m_path = std::move(path);
        m_slot = Unfinished::remember(m_path);
    }
    // The file is gone or in place: nothing to remove any more.
    std::string release()
    {
        Unfinished::forget(std::exchange(m_slot, -1));
        return std::exchange(m_path, {});
    }
    void clear() { release(); }
    bool empty() const { return m_path.empty(); }
    const char* c_str() const { return m_path.c_str(); }

private:
    std::string m_path;
    int m_slot = -1;
};

// A file opened by openRead or openReplacement.
struct OpenFile
{
    Fd fd;            // what is read or written
    std::string path; // as the caller named it, for errors
    bool replacement = false;
    ReplaceMode mode = ReplaceMode::Name;
    Fd existing;             // the file being replaced, locked; invalid when there was none
    std::string target;      // where the replacement goes: `path`, or a symbolic link's target
    TemporaryName temporary; // the new file beside the target; empty when rewriting in place
    std::uint64_t written = 0;
};

class PosixFileSystem final : public FileSystem
{
public:
    Handle openRead(const std::string& path) override
    {
        if (path.empty()) {
            failCode(oscode::PathNotFound, FileOp::Open, path);
        }
        if (namesAnOpenFile(path)) {
            failCode(oscode::NotAFile, FileOp::Open, path);
        }
        Fd fd(::open(path.c_str(), O_RDONLY | OpenFlags));
        if (!fd.valid()) {
            fail(errno, FileOp::Open, path);
        }
        struct stat st
        {
        };
        if (::fstat(fd.get(), &st) != 0) {
            fail(errno, FileOp::Open, path);
        }
        if (!S_ISREG(st.st_mode)) {
            failCode(S_ISDIR(st.st_mode) ? oscode::IsAFolder : notAFileCode(st.st_mode), FileOp::Open, path);
        }
        if (!lockWhole(fd.get(), F_RDLCK)) {
            fail(EAGAIN, FileOp::Open, path);
        }
        // Back to blocking reads: a regular file never blocks, and a read is then a plain read.
        ::fcntl(fd.get(), F_SETFL, O_RDONLY);
        auto file = std::make_unique<OpenFile>();
        file->fd = std::move(fd);
        file->path = path;
        return add(std::move(file));
    }

    Handle openReplacement(const std::string& path, ReplaceMode mode, std::uint64_t sizeHint) override
    {
        if (path.empty()) {
            failCode(oscode::PathNotFound, FileOp::Create, path);
        }
        auto file = std::make_unique<OpenFile>();
        file->path = path;
        file->replacement = true;
        file->mode = mode;
        file->target = path;
        struct stat existing
        {
        };
        const bool exists = mode == ReplaceMode::Name ? checkName(*file, existing) : lockContents(*file, existing);
        removeStaleTemporaries(file->target);
        createTemporary(*file, exists ? &existing : nullptr, sizeHint);
        return add(std::move(file));
    }

    std::size_t read(Handle handle, char* buffer, std::size_t size) override
    {
        OpenFile& file = get(handle);
        for (;;) {
            const ssize_t got = ::read(file.fd.get(), buffer, size);
            if (got >= 0) {
                return static_cast<std::size_t>(got);
            }
            if (errno != EINTR) {
                fail(errno, FileOp::Read, file.path);
            }
        }
    }

    void write(Handle handle, const char* data, std::size_t size) override
    {
        OpenFile& file = get(handle);
        if (!file.temporary.empty()) {
            writeAll(file.fd.get(), data, size, file.path);
        } else {
            writeInPlace(file, data, size);
        }
        file.written += size;
    }

    void close(Handle handle) override
    {
        std::unique_ptr<OpenFile> file = take(handle);
        if (!file->replacement) {
            if (::close(file->fd.release()) != 0 && errno != EINTR) {
                fail(errno, FileOp::Close, file->path);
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
        struct stat st
        {
        };
        if (::stat(path.c_str(), &st) != 0) {
            if (errno == ENOENT || errno == ENOTDIR) {
                return {};
            }
            fail(errno, FileOp::Status, path);
        }
        const std::int64_t modified = std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
        return {kindOf(st.st_mode), static_cast<std::uint64_t>(st.st_size), isReadOnly(st.st_mode),
                modified,           static_cast<std::uint64_t>(st.st_dev),  static_cast<std::uint64_t>(st.st_ino)};
    }

    std::vector<FolderEntry> list(const std::string& folder) override
    {
        std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
        if (!dir) {
            fail(errno, FileOp::List, folder);
        }
        std::vector<FolderEntry> entries;
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir.get());
            if (!entry) {
                if (errno != 0) {
                    fail(errno, FileOp::List, folder);
                }
                return entries;
            }
            const std::string name = entry->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            struct stat st
            {
            };
            const std::string path = folder + (folder.ends_with('/') ? "" : "/") + name;
            if (::lstat(path.c_str(), &st) != 0) {
                if (errno == ENOENT) {
                    continue; // gone since it was listed
                }
                // A folder that can be listed but not entered: nothing in it can be read either.
                fail(errno, FileOp::List, folder);
            }
            const bool link = S_ISLNK(st.st_mode);
            // A link that leads nowhere (or round in a circle) is missing; reading it says so.
            const FileKind kind = ::stat(path.c_str(), &st) == 0 ? kindOf(st.st_mode) : FileKind::Missing;
            entries.push_back({name, kind, link});
        }
    }

    std::string resolve(const std::string& path) override
    {
        const std::unique_ptr<char, void (*)(void*)> real(::realpath(folderOf(path).c_str(), nullptr), &std::free);
        if (!real) {
            return path;
        }
        const std::string folder = real.get();
        return folder + (folder == "/" ? "" : "/") + nameOf(path);
    }

    std::string realPath(const std::string& path) override
    {
        const std::unique_ptr<char, void (*)(void*)> real(::realpath(path.c_str(), nullptr), &std::free);
        if (!real) {
            fail(errno, FileOp::Status, path);
        }
        return real.get();
    }

private:
    // A page replaces the name: only a regular file there can be refused (read-only), and the file
    // the name leads to is looked at so that the question file itself is never replaced.
    static bool checkName(OpenFile& file, struct stat& existing)
    {
        struct stat link
        {
        };
        if (::lstat(file.path.c_str(), &link) != 0) {
            if (errno == ENOENT) {
                if (!folderExists(file.path)) {
                    failCode(oscode::PathNotFound, FileOp::Create, file.path);
                }
                return false;
            }
            fail(errno, FileOp::Create, file.path);
        }
        if (S_ISLNK(link.st_mode)) {
            // The link is replaced; its target only matters when it is a file somebody holds open.
            Fd target(::open(file.path.c_str(), O_RDONLY | OpenFlags));
            struct stat st
            {
            };
            if (target.valid() && ::fstat(target.get(), &st) == 0 && S_ISREG(st.st_mode) &&
                lockedElsewhere(target.get())) {
                fail(EAGAIN, FileOp::Create, file.path);
            }
            return false;
        }
        if (!S_ISREG(link.st_mode)) {
            failCode(notAFileCode(link.st_mode), FileOp::Create, file.path);
        }
        if (isReadOnly(link.st_mode)) {
            failCode(oscode::AccessDenied, FileOp::Create, file.path);
        }
        Fd fd(::open(file.path.c_str(), O_RDONLY | OpenFlags));
        if (!fd.valid()) {
            fail(errno, FileOp::Create, file.path);
        }
        if (lockedElsewhere(fd.get())) {
            fail(EAGAIN, FileOp::Create, file.path);
        }
        existing = link;
        return true;
    }

    // A pane save writes the file the name leads to, and holds it against every other open meanwhile.
    static bool lockContents(OpenFile& file, struct stat& existing)
    {
        Fd fd(::open(file.path.c_str(), O_WRONLY | OpenFlags));
        if (!fd.valid()) {
            if (errno == ENOENT) {
                if (!folderExists(file.path)) {
                    failCode(oscode::PathNotFound, FileOp::Create, file.path);
                }
                return false;
            }
            fail(errno, FileOp::Create, file.path);
        }
        if (::fstat(fd.get(), &existing) != 0) {
            fail(errno, FileOp::Create, file.path);
        }
        if (!S_ISREG(existing.st_mode)) {
            failCode(notAFileCode(existing.st_mode), FileOp::Create, file.path);
        }
        // A file without any write permission is read-only, for the superuser as well.
        if (isReadOnly(existing.st_mode)) {
            failCode(oscode::AccessDenied, FileOp::Create, file.path);
        }
        if (!lockWhole(fd.get(), F_WRLCK)) {
            fail(EAGAIN, FileOp::Create, file.path);
        }
        const std::unique_ptr<char, void (*)(void*)> real(::realpath(file.path.c_str(), nullptr), &std::free);
        if (real) {
            file.target = real.get();
        }
        file.existing = std::move(fd);
        return true;
    }

    // The start of every temporary file's name beside `target`: ".quiz.htm." (the digits and
    // ".part" follow).
    static std::string temporaryPrefix(const std::string& target) { return "." + nameOf(target).substr(0, 200) + "."; }

    // A run killed while it wrote (kill -9, a power cut) leaves its temporary file behind. A later
    // run for the same target removes those not written to for over a minute: one still being
    // written is written to all along.
    static void removeStaleTemporaries(const std::string& target)
    {
        constexpr std::time_t StaleSeconds = 60;
        const std::string folder = folderOf(target);
        const std::string prefix = temporaryPrefix(target);
        const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
        if (!dir) {
            return; // nothing to tidy is no failure; creating the new file says what is wrong
        }
        const std::time_t now = std::time(nullptr);
        while (const dirent* entry = ::readdir(dir.get())) {
            const std::string_view name = entry->d_name;
            if (!isTemporaryName(name, prefix)) {
                continue;
            }
            const std::string path = folder + (folder == "/" ? "" : "/") + std::string(name);
            struct stat st
            {
            };
            if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime + StaleSeconds < now) {
                ::unlink(path.c_str()); // another run may have been first
            }
        }
    }

    static bool isTemporaryName(std::string_view name, std::string_view prefix)
    {
        constexpr std::string_view Suffix = ".part";
        if (name.size() != prefix.size() + 16 + Suffix.size() || !name.starts_with(prefix) || !name.ends_with(Suffix)) {
            return false;
        }
        return std::ranges::all_of(name.substr(prefix.size(), 16),
                                   [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    }

    static std::string temporaryName(const std::string& target)
    {
        static std::mutex mutex;
        static std::mt19937_64 random(std::random_device{}() ^ static_cast<std::uint64_t>(::getpid()));
        std::uint64_t n;
        {
            const std::lock_guard lock(mutex);
            n = random();
        }
        std::string folder = folderOf(target);
        folder += folder == "/" ? "" : "/";
        std::array<char, 17> digits{};
        static constexpr char Hex[] = "0123456789abcdef";
        for (int i = 0; i < 16; ++i) {
            digits[static_cast<std::size_t>(i)] = Hex[(n >> (4 * i)) & 15];
        }
        // Hidden, and never a name the program reads: no question file ends in ".part".
        return folder + temporaryPrefix(target) + digits.data() + ".part";
    }

    static void createTemporary(OpenFile& file, const struct stat* existing, std::uint64_t sizeHint)
    {
        const mode_t mode = existing ? (existing->st_mode & 0777) : 0666;
        for (int attempt = 0;; ++attempt) {
            std::string name = temporaryName(file.target);
            std::optional<SignalsHeld> held(std::in_place);
            Fd fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode));
            if (fd.valid()) {
                file.temporary.assign(std::move(name));
                held.reset();
                if (existing) {
                    keepOwnerAndMode(fd.get(), *existing, file.mode);
                }
                file.fd = std::move(fd);
                return;
            }
            held.reset();
            if (errno == EEXIST && attempt < 100) {
                continue;
            }
            const int err = errno;
            if (file.mode == ReplaceMode::Contents && file.existing.valid() &&
                (err == EACCES || err == EPERM || err == EROFS)) {
                startInPlace(file, *existing, sizeHint);
                return;
            }
            fail(err, FileOp::Create, file.path);
        }
    }

    // The new file gets the old one's permissions; a pane save also gives it the owner and group,
    // where this process may.
    static void keepOwnerAndMode(int fd, const struct stat& existing, ReplaceMode mode)
    {
        if (mode == ReplaceMode::Contents && ::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
            return; // not ours to give; the file stays this process's, with the old permissions
        }
        ::fchmod(fd, existing.st_mode & 07777);
    }

    // For a file whose folder takes no new file: written over, its growth reserved before a byte
    // changes, so a full disk leaves it whole.
    static void startInPlace(OpenFile& file, const struct stat& existing, std::uint64_t sizeHint)
    {
        if (sizeHint > static_cast<std::uint64_t>(existing.st_size)) {
            const int err = ::posix_fallocate(file.existing.get(), existing.st_size,
                                              static_cast<off_t>(sizeHint) - existing.st_size);
            if (err != 0) {
                [[maybe_unused]] const int restored = ::ftruncate(file.existing.get(), existing.st_size);
                fail(err, FileOp::Write, file.path); // the room for what is to be written
            }
        }
        ::fcntl(file.existing.get(), F_SETFL, O_WRONLY);
        file.temporary.clear();
    }

    static void writeInPlace(OpenFile& file, const char* data, std::size_t size)
    {
        std::uint64_t offset = file.written;
        while (size > 0) {
            const ssize_t put = ::pwrite(file.existing.get(), data, size, static_cast<off_t>(offset));
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put <= 0) {
                fail(put < 0 ? errno : ENOSPC, FileOp::Write, file.path);
            }
            data += put;
            size -= static_cast<std::size_t>(put);
            offset += static_cast<std::uint64_t>(put);
        }
    }

    static void commit(OpenFile& file)
    {
        if (file.temporary.empty()) { // rewritten in place
            if (::ftruncate(file.existing.get(), static_cast<off_t>(file.written)) != 0 ||
                ::fsync(file.existing.get()) != 0) {
                fail(errno, FileOp::Close, file.path);
            }
            file.existing.reset();
            return;
        }
        // The teacher's own file reaches the disk before it replaces the old one; a page is made
        // again at will, and a rename never leaves a torn one behind, even when the process dies.
        if (file.mode == ReplaceMode::Contents && ::fsync(file.fd.get()) != 0) {
            fail(errno, FileOp::Close, file.path);
        }
        if (::close(file.fd.release()) != 0 && errno != EINTR) {
            fail(errno, FileOp::Close, file.path);
        }
        if (::rename(file.temporary.c_str(), file.target.c_str()) == 0) {
            file.temporary.clear();
            file.existing.reset();
            return;
        }
        const int err = errno;
        // A sticky folder lets nobody but the owner replace a file: the copy is written over it.
        if (file.mode == ReplaceMode::Contents && file.existing.valid() && (err == EPERM || err == EACCES)) {
            copyInPlace(file);
            return;
        }
        fail(err, FileOp::Close, file.path);
    }

    static void copyInPlace(OpenFile& file)
    {
        struct stat st
        {
        };
        if (::fstat(file.existing.get(), &st) != 0) {
            fail(errno, FileOp::Close, file.path);
        }
        Fd copy(::open(file.temporary.c_str(), O_RDONLY | O_CLOEXEC));
        const std::string temporary = file.temporary.release();
        const Unlink removeCopy{temporary};
        startInPlace(file, st, file.written);
        if (!copy.valid()) {
            fail(errno, FileOp::Close, file.path);
        }
        std::array<char, 64 * 1024> buffer;
        const std::uint64_t total = file.written;
        file.written = 0;
        while (file.written < total) {
            const ssize_t got = ::read(copy.get(), buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                fail(got < 0 ? errno : EIO, FileOp::Close, file.path);
            }
            writeInPlace(file, buffer.data(), static_cast<std::size_t>(got));
            file.written += static_cast<std::uint64_t>(got);
        }
        commit(file);
    }

    static void throwAway(OpenFile& file) noexcept
    {
        file.fd.reset();
        if (!file.temporary.empty()) {
            ::unlink(file.temporary.release().c_str());
        }
    }

    Handle add(std::unique_ptr<OpenFile> file) { return m_files.add(std::move(file)); }
    OpenFile& get(Handle handle) { return m_files.get(handle); }
    std::unique_ptr<OpenFile> take(Handle handle) { return m_files.take(handle); }

    OpenFiles<OpenFile> m_files;
};

} // namespace

int windowsCode(int posixErrno, const std::string& path)
{
    return path.empty() ? oscode::PathNotFound : windowsCodeOfErrno(posixErrno, folderExists(path));
}

void FileSystem::removeUnfinishedOnSignals()
{
    struct sigaction action
    {
    };
    action.sa_handler = [](int signal) {
        Unfinished::removeAll();
        ::signal(signal, SIG_DFL);
        ::raise(signal);
    };
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        ::sigaction(signal, &action, nullptr);
    }
}

FileSystem& FileSystem::system()
{
    static PosixFileSystem posix;
    return posix;
}

} // namespace orbelin
