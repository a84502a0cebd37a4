#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orbelin {

// What a path names.
enum class FileKind {
    Missing,
    Regular,
    Folder,
    Other, // a FIFO, device, socket: never read or written, since any of them can block for ever
};

struct FileStatus
{
    FileKind kind = FileKind::Missing;
    std::uint64_t size = 0;
    bool readOnly = false; // no write permission for anyone (POSIX), the read-only attribute (Windows)
    // The last write, in the system's own units (nanoseconds, or 100 ns on Windows): only compared,
    // to tell that another program changed the file.
    std::int64_t modified = 0;
    // What tells a folder from every other one (the device and inode, the volume's serial number
    // and the file index on Windows), so that a walk enters none twice whatever links lead to it.
    // Both 0 where unknown.
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
};

struct FolderEntry
{
    std::string name;                  // the entry's own name, without its folder
    FileKind kind = FileKind::Missing; // of what it leads to
    bool link = false;                 // a symbolic link (a junction on Windows)
};

// What joins a folder and a name in the paths the program shows.
#ifdef _WIN32
inline constexpr char PathSeparator = '\\';
#else
inline constexpr char PathSeparator = '/';
#endif

// How a finished replacement takes the place of the file it replaces.
enum class ReplaceMode {
    // The name itself gets the new file: a symbolic link there is replaced, its target is not
    // written. Test pages, which the program makes again at will.
    Name,
    // The file the name leads to gets the new content, keeping its permissions and, where allowed,
    // its owner; when its folder takes no new file, the file is rewritten in place, its room
    // reserved first. The teacher's own files, saved from a pane.
    Contents,
};

// The one place where the program meets the operating system's files: the conversion, the checker,
// the panes' loads and saves and the command line's folder walk all go through it, and one
// implementation per operating system stands behind it. Every call either succeeds or throws
// TextFileError with the operation, the Windows-numbered code and the path that failed. Tests
// substitute a file system that fails on a chosen call.
class FileSystem
{
public:
    using Handle = std::intptr_t;

    virtual ~FileSystem() = default;

    // Opens an existing regular file for reading; anything else (a folder, FIFO, device) is refused
    // at once, without blocking. While it is open, other openers may read it but not write it.
    virtual Handle openRead(const std::string& path) = 0;
    // Starts a file that takes the place of `path` when closed; until then `path` is untouched, and
    // discarding the handle leaves it so. Refused when `path` is read-only, is not a regular file,
    // or is open elsewhere (the question file being converted, say): nothing is created then.
    // `sizeHint` is the size to reserve when the file must be rewritten in place (ReplaceMode::Contents).
    virtual Handle openReplacement(const std::string& path, ReplaceMode mode, std::uint64_t sizeHint = 0) = 0;
    // Reads up to `size` bytes; 0 only at the end of the file.
    virtual std::size_t read(Handle file, char* buffer, std::size_t size) = 0;
    // Writes all `size` bytes.
    virtual void write(Handle file, const char* data, std::size_t size) = 0;
    // Closes a file; a replacement then takes the place of the file it replaces. The handle is
    // released whether or not this succeeds, and a replacement that fails leaves the old file.
    virtual void close(Handle file) = 0;
    // Releases a handle on a path that failed or was given up: a replacement is thrown away.
    virtual void discard(Handle file) noexcept = 0;

    // What `path` names, following symbolic links.
    virtual FileStatus status(const std::string& path) = 0;
    // A folder's entries (not "." or ".."), in no particular order.
    virtual std::vector<FolderEntry> list(const std::string& folder) = 0;
    // A name by which two paths to the same place compare equal: the folder resolved to its real
    // path, the last name kept as it is (letters folded where the file system ignores case).
    virtual std::string resolve(const std::string& path) = 0;
    // Where `path` really lies: every symbolic link (and junction) on the way and at its end
    // followed, "." and ".." taken away, letters folded as by resolve. Throws when it leads nowhere,
    // round a loop of links included.
    virtual std::string realPath(const std::string& path) = 0;

    // The real file system of the running system.
    static FileSystem& system();
    // Lets an interrupt or a request to end (SIGINT, SIGTERM, SIGHUP) remove the temporary files
    // of replacements not yet in place before the process ends as the signal says. For programs
    // that do not handle these signals themselves.
    static void removeUnfinishedOnSignals();
};

} // namespace orbelin
