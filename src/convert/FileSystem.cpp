#include "FileSystem.h"

#include "TextFileError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orbelin {

namespace {

[[noreturn]] void fail(int posixErrno, const std::string& path)
{
    throw TextFileError(windowsCode(posixErrno, path));
}

// POSIX has no share modes. Open-file-description locks stand in for them: they conflict between
// any two opens, within one process too, so the page cannot be created over the question file
// that the conversion holds open for reading.
bool lockWhole(int fd, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

void closeQuietly(int fd)
{
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

class PosixFileSystem final : public FileSystem
{
public:
    Handle openRead(const std::string& path) override
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            fail(errno, path);
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
            const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
            closeQuietly(fd);
            fail(err, path);
        }
        if (!lockWhole(fd, F_RDLCK)) {
            closeQuietly(fd);
            fail(EAGAIN, path);
        }
        return fd;
    }

    Handle create(const std::string& path) override
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            fail(errno, path);
        }
        // A file without any write permission is read-only, for the superuser as well.
        struct stat st {};
        if (::fstat(fd, &st) != 0 || (st.st_mode & 0222) == 0) {
            const int err = (st.st_mode & 0222) == 0 ? EACCES : errno;
            closeQuietly(fd);
            fail(err, path);
        }
        if (!lockWhole(fd, F_WRLCK)) {
            closeQuietly(fd);
            fail(EAGAIN, path);
        }
        // Emptied only once the lock is held, so an open file is never cut short.
        if (::ftruncate(fd, 0) != 0) {
            const int err = errno;
            closeQuietly(fd);
            fail(err, path);
        }
        return fd;
    }

    std::size_t read(Handle file, char* buffer, std::size_t size) override
    {
        for (;;) {
            const ssize_t got = ::read(file, buffer, size);
            if (got >= 0) {
                return static_cast<std::size_t>(got);
            }
            if (errno != EINTR) {
                fail(errno, "?");
            }
        }
    }

    void write(Handle file, const char* data, std::size_t size) override
    {
        while (size > 0) {
            const ssize_t put = ::write(file, data, size);
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put <= 0) {
                fail(put < 0 ? errno : ENOSPC, "?");
            }
            data += put;
            size -= static_cast<std::size_t>(put);
        }
    }

    void close(Handle file) override
    {
        if (::close(file) != 0 && errno != EINTR) {
            fail(errno, "?");
        }
    }
};

} // namespace

FileSystem& FileSystem::system()
{
    static PosixFileSystem posix;
    return posix;
}

} // namespace orbelin
