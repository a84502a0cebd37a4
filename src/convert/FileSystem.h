#pragma once

#include <cstddef>
#include <string>

namespace orbelin {

// The one place where the conversion meets the operating system. Every call either succeeds or
// throws TextFileError with the Windows-numbered code of the failure. Tests substitute a file
// system that fails on a chosen call.
class FileSystem
{
public:
    using Handle = int;

    virtual ~FileSystem() = default;

    // Opens an existing file for reading. While it is open, other openers may read it but not write it.
    virtual Handle openRead(const std::string& path) = 0;
    // Creates a file for writing, or empties an existing one. Nobody else may open it meanwhile;
    // a file that is open elsewhere (the question file itself, say) is left untouched.
    virtual Handle create(const std::string& path) = 0;
    // Reads up to `size` bytes; 0 only at the end of the file.
    virtual std::size_t read(Handle file, char* buffer, std::size_t size) = 0;
    // Writes all `size` bytes.
    virtual void write(Handle file, const char* data, std::size_t size) = 0;
    virtual void close(Handle file) = 0;

    // The real file system of the running system.
    static FileSystem& system();
};

} // namespace orbelin
