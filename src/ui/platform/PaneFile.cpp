#include "PaneFile.h"

#include "PaneText.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace orbelin {

namespace {

class UniqueFd
{
public:
    explicit UniqueFd(int fd = -1) noexcept : m_fd(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

    int get() const noexcept { return m_fd; }
    bool valid() const noexcept { return m_fd >= 0; }

private:
    int m_fd;
};

// POSIX has no share modes; open-file-description locks stand in for them, as in the conversion.
// They conflict between any two opens, within this process too.
bool lockWhole(int fd, short type)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// O_NONBLOCK only keeps a FIFO from hanging the open; it does nothing to a plain file.
int openFlags(int access)
{
    return access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
}

QByteArray readAll(int fd, qsizetype expected, qsizetype capacity)
{
    QByteArray content(std::min(expected, capacity) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == content.size()) {
            if (got > capacity) {
                throw PaneError::capacity();
            }
            content.resize(std::min(got * 2, capacity + 1));
        }
        const ssize_t n = ::read(fd, content.data() + got, static_cast<size_t>(content.size() - got));
        if (n == 0) {
            break;
        }
        if (n < 0 && errno != EINTR) {
            throw PaneError::readError();
        }
        got += std::max<ssize_t>(n, 0);
    }
    content.truncate(got);
    return content;
}

// The file being replaced, open for writing and locked against every other open, or no handle
// when there is no such file yet.
UniqueFd lockExisting(const QString& path, struct stat& st)
{
    UniqueFd fd(::open(QFile::encodeName(path).constData(), openFlags(O_WRONLY)));
    if (!fd.valid()) {
        if (errno == ENOENT) {
            return fd;
        }
        throw PaneError::cannotCreate(path);
    }
    // A file without any write permission is read-only, for the superuser as well.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0 ||
        !lockWhole(fd.get(), F_WRLCK)) {
        throw PaneError::cannotCreate(path);
    }
    return fd;
}

bool writeFully(int fd, const char* data, qsizetype size)
{
    off_t offset = 0;
    while (offset < size) {
        const ssize_t n = ::pwrite(fd, data + offset, static_cast<size_t>(size - offset), offset);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        offset += n;
    }
    return true;
}

// For a file whose folder takes no new file. Its growth is reserved before a byte is changed, so
// a full disk leaves it as it was.
void writeInPlace(int fd, const struct stat& st, const QByteArray& bytes)
{
    if (bytes.size() > st.st_size && ::posix_fallocate(fd, st.st_size, bytes.size() - st.st_size) != 0) {
        [[maybe_unused]] const int restored = ::ftruncate(fd, st.st_size);
        throw PaneError::writeError();
    }
    if (!writeFully(fd, bytes.constData(), bytes.size()) || ::ftruncate(fd, bytes.size()) != 0) {
        throw PaneError::writeError();
    }
}

// The copy takes the owner and group of the file it replaces where this process may give them;
// Qt has already given it the permissions.
void keepOwner(const QSaveFile& copy, const struct stat& st)
{
    if (::fchown(copy.handle(), st.st_uid, st.st_gid) == 0) {
        ::fchmod(copy.handle(), st.st_mode & 07777);
    }
}

// Unbuffered, and the copy's size checked before it replaces the file: a buffered QSaveFile
// reports every byte written and commits a shortened copy when the disk fills. False when the
// copy was written but may not replace the file (a sticky folder, the file someone else's).
bool writeCopy(QSaveFile& copy, const QByteArray& bytes)
{
    struct stat written = {};
    if (copy.write(bytes) != bytes.size() || ::fstat(copy.handle(), &written) != 0 || written.st_size != bytes.size()) {
        copy.cancelWriting();
        throw PaneError::writeError();
    }
    if (!copy.commit()) {
        if (copy.error() == QFileDevice::RenameError) {
            return false;
        }
        throw PaneError::writeError();
    }
    return true;
}

} // namespace

QByteArray loadPaneFile(const QString& path, qsizetype capacity)
{
    const UniqueFd fd(::open(QFile::encodeName(path).constData(), openFlags(O_RDONLY)));
    struct stat st = {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || !lockWhole(fd.get(), F_RDLCK)) {
        throw PaneError::cannotOpen(path);
    }
    if (st.st_size > capacity) {
        throw PaneError::capacity();
    }
    QByteArray text = normaliseLineBreaks(readAll(fd.get(), st.st_size, capacity));
    if (text.size() > capacity) {
        throw PaneError::capacity();
    }
    return text;
}

void savePaneFile(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty()) {
        throw PaneError::cannotCreate(path);
    }
    struct stat st = {};
    const UniqueFd existing = lockExisting(path, st);
    QSaveFile copy(path);
    const bool copyOpen = copy.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (copyOpen && existing.valid()) {
        keepOwner(copy, st);
    }
    if (copyOpen && writeCopy(copy, bytes)) {
        return;
    }
    // The folder takes no new file, or no new file in place of this one.
    if (!existing.valid()) {
        throw PaneError::cannotCreate(path);
    }
    writeInPlace(existing.get(), st, bytes);
}

} // namespace orbelin
