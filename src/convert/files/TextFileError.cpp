/*
 * Turns a failed file operation into a code, a message and an exception. A POSIX errno is first
 * reduced to one of the oscode values, and that value alone then picks the wording that the
 * shorter TextFileError constructor passes on as what(). The free functions keep no state, so they
 * can be called in any order.
 */
#include "convert/files/TextFileError.h"

#include <cerrno>
#include <utility>

namespace orbelin {

int windowsCodeOfErrno(int posixErrno, bool folderExists)
{
    switch (posixErrno) {
    case ENOENT:
        return folderExists ? oscode::FileNotFound : oscode::PathNotFound;
    case ENOTDIR:
        return oscode::PathNotFound;
    case EMFILE:
    case ENFILE:
        return oscode::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
#ifdef ETXTBSY
    // Not every platform defines this errno, hence the guard.
    case ETXTBSY:
#endif
        return oscode::AccessDenied;
    case ENOMEM:
        return oscode::NotEnoughMemory;
    // EWOULDBLOCK gets no label of its own: where it equals EAGAIN, a second case would not
    // compile.
    case EAGAIN:
        return oscode::SharingViolation;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
        return oscode::DiskFull;
    case ENAMETOOLONG:
        return oscode::FileNameTooLong;
    case EIO:
        return oscode::DeviceError;
    case ELOOP:
        return oscode::LinkLoop;
    default:
        return oscode::GeneralFailure;
    }
}

std::string textFileMessage(int code)
{
    switch (code) {
    case oscode::FileNotFound:
        return "File not found";
    case oscode::PathNotFound:
        return "Invalid filename";
    case oscode::TooManyOpenFiles:
        return "Too many open files";
    case oscode::AccessDenied:
        return "File access denied";
    case oscode::ChangedWhileRead:
        return "File changed while it was read; the page was not replaced";
    case oscode::ExportChangedWhileRead:
        return "File changed while it was read; the export was not replaced";
    case oscode::Utf16Text:
        return "File is saved in UTF-16 (\"Unicode\"), which gives no page; save it as UTF-8 or ANSI";
    default:
        // Codes without wording keep their number: DiskFull gives "I/O error 112".
        return "I/O error " + std::to_string(code);
    }
}

// The views point at string literals, so they stay valid for the whole run.
std::string_view fileOpName(FileOp op)
{
    switch (op) {
    case FileOp::Open:
        return "open";
    case FileOp::Create:
        return "create";
    case FileOp::Read:
        return "read";
    case FileOp::Write:
        return "write";
    case FileOp::Close:
        return "close";
    case FileOp::Status:
        return "status";
    case FileOp::List:
        return "list";
    }
    // Reached only by a value outside the enumerators.
    return "open";
}

TextFileError::TextFileError(int code, FileOp op, std::string path)
    : TextFileError(code, op, std::move(path), textFileMessage(code))
{}

// The base class keeps its own copy of `message`, so a temporary will do.
TextFileError::TextFileError(int code, FileOp op, std::string path, const std::string& message)
    : std::runtime_error(message), m_code(code), m_op(op), m_path(std::move(path))
{}

} // namespace orbelin
