#include "TextFileError.h"

#include <cerrno>
#include <sys/stat.h>

namespace orbelin {

namespace {

bool folderExists(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return true; // the current directory
    }
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

int windowsCode(int posixErrno, const std::string& path)
{
    if (path.empty()) {
        return oscode::PathNotFound;
    }
    switch (posixErrno) {
    case ENOENT:
        return folderExists(path) ? oscode::FileNotFound : oscode::PathNotFound;
    case ENOTDIR:
        return oscode::PathNotFound;
    case EMFILE:
    case ENFILE:
        return oscode::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
        return oscode::AccessDenied;
    case EAGAIN:
        return oscode::SharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return oscode::DiskFull;
    case ENAMETOOLONG:
        return oscode::FileNameTooLong;
    case EIO:
        return oscode::DeviceError;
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
    default:
        return "I/O error " + std::to_string(code);
    }
}

TextFileError::TextFileError(int code) : std::runtime_error(textFileMessage(code)), m_code(code) {}

} // namespace orbelin
