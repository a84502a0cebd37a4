#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace orbelin {

// Error codes of file operations. They follow the Windows numbering on every platform, so a
// teacher sees the same message whatever system the program runs on.
namespace oscode {
inline constexpr int NotAFile = 1; // a FIFO, device or socket where a file was expected
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int NotEnoughMemory = 8;
inline constexpr int GeneralFailure = 31;
inline constexpr int SharingViolation = 32;
inline constexpr int DiskFull = 112;
inline constexpr int InvalidName = 123;  // Windows only: a name it does not allow
inline constexpr int FileTooLarge = 223; // ERROR_FILE_TOO_LARGE: beyond what the format can hold
inline constexpr int FileNameTooLong = 206;
inline constexpr int ChangedWhileRead = 1006; // ERROR_FILE_INVALID: the file was altered while open
// The same for an export: the program's own code (bit 29 marks the application's codes on Windows).
inline constexpr int ExportChangedWhileRead = 0x20000000 | ChangedWhileRead;
// ERROR_DIRECTORY_NOT_SUPPORTED: a folder where a file was to be read. Windows says "access denied"
// when a folder is opened as a file; the layer tells the two apart.
inline constexpr int IsAFolder = 336;
inline constexpr int DeviceError = 1117;
// ERROR_CANT_RESOLVE_FILENAME: symbolic links that lead round in a circle
inline constexpr int LinkLoop = 1921;
// ERROR_NO_UNICODE_TRANSLATION: a UTF-16 file, whose characters have no place in an 8-bit page
inline constexpr int Utf16Text = 1113;
} // namespace oscode

// What was being done when a file operation failed.
enum class FileOp {
    Open,   // opening a file to read it
    Create, // starting the file that replaces another
    Read,
    Write,
    Close,  // closing, which for a replacement puts it in place of the old file
    Status, // looking at what a path names
    List,   // reading a folder's entries
};

std::string_view fileOpName(FileOp op);

// Maps a POSIX errno to the numbering above; `folderExists` tells, for ENOENT, whether the
// missing file's folder is there:
//   ENOENT                                    2, or 3 when the folder itself is missing
//   ENOTDIR                                   3
//   EMFILE, ENFILE                            4
//   EACCES, EPERM, EISDIR, EROFS, ETXTBSY     5
//   ENOMEM                                    8
//   EAGAIN, EWOULDBLOCK (a lock held)         32
//   ENOSPC, EDQUOT, EFBIG                     112
//   ENAMETOOLONG                              206
//   EIO                                       1117
//   ELOOP                                     1921
//   anything else                             31
int windowsCodeOfErrno(int posixErrno, bool folderExists);

// The same for a failed call on `path` (an empty path is 3), the folder looked up by the file
// system of the running system.
int windowsCode(int posixErrno, const std::string& path);

// The message of a text-file error depends on its code alone.
std::string textFileMessage(int code);

// The one error of every failing file operation of the program: the operation, the code in the
// Windows numbering and the path that failed. what() is the message of the code, unless whoever
// raised it gave one of its own (the panes name the file in theirs).
class TextFileError : public std::runtime_error
{
public:
    explicit TextFileError(int code, FileOp op = FileOp::Open, std::string path = {});
    TextFileError(int code, FileOp op, std::string path, const std::string& message);

    int code() const noexcept { return m_code; }
    FileOp operation() const noexcept { return m_op; }
    const std::string& path() const noexcept { return m_path; }

private:
    int m_code;
    FileOp m_op;
    std::string m_path;
};

} // namespace orbelin
