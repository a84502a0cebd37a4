#pragma once

#include <stdexcept>
#include <string>

namespace orbelin {

// Error codes of file operations. They follow the Windows numbering on every platform, so a
// teacher sees the same message whatever system the program runs on.
namespace oscode {
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int GeneralFailure = 31;
inline constexpr int SharingViolation = 32;
inline constexpr int DiskFull = 112;
inline constexpr int FileNameTooLong = 206;
inline constexpr int DeviceError = 1117;
} // namespace oscode

// Maps a POSIX errno of a failed call on `path` to the numbering above:
//   ENOENT                                    2, or 3 when the folder itself is missing
//   ENOTDIR, an empty path                    3
//   EMFILE, ENFILE                            4
//   EACCES, EPERM, EISDIR, EROFS, ETXTBSY     5
//   EAGAIN, EWOULDBLOCK (a lock held)         32
//   ENOSPC, EDQUOT, EFBIG                     112
//   ENAMETOOLONG                              206
//   EIO                                       1117
//   anything else                             31
int windowsCode(int posixErrno, const std::string& path);

// The message of a text-file error depends on its code alone.
std::string textFileMessage(int code);

// Raised by the first failing operation on a question file or a test page.
class TextFileError : public std::runtime_error
{
public:
    explicit TextFileError(int code);

    int code() const noexcept { return m_code; }

private:
    int m_code;
};

} // namespace orbelin
