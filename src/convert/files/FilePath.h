#pragma once

// How a path splits into its folder and its file name, the one rule for every caller: a path's
// file name begins after its last folder separator ("/"; on Windows also "\" and a drive's ":").

#include <string>
#include <string_view>

namespace orbelin {

inline std::size_t fileNameStart(std::string_view path)
{
#ifdef _WIN32
    const std::size_t separator = path.find_last_of("\\/:");
#else
    const std::size_t separator = path.rfind('/');
#endif
    return separator == std::string_view::npos ? 0 : separator + 1;
}

// The folder, with its separator: empty for a bare file name.
inline std::string_view folderPart(std::string_view path)
{
    return path.substr(0, fileNameStart(path));
}

inline std::string_view fileNamePart(std::string_view path)
{
    return path.substr(fileNameStart(path));
}

// The path with the file name's last extension replaced by `extension` ("quiz.txt" and ".gift.txt"
// give "quiz.gift.txt"); a name without one (".quiz" has none: its dot starts it) gets it appended.
inline std::string withExtension(std::string_view path, std::string_view extension)
{
    const std::size_t nameStart = fileNameStart(path);
    const std::size_t dot = path.rfind('.');
    const bool hasExtension = dot != std::string_view::npos && dot > nameStart;
    std::string name(path.substr(0, hasExtension ? dot : path.size()));
    name += extension;
    return name;
}

} // namespace orbelin
