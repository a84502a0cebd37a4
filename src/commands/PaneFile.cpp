#include "commands/PaneFile.h"

#include "commands/Words.h"
#include "convert/files/TextFile.h"
#include "convert/files/TextFileError.h"

namespace orbelin {

namespace {

// The panes speak of their files in the messages the window has always shown; the code, the
// operation and the path stay as the file layer gave them.
[[noreturn]] void rethrowAs(const TextFileError& error, const std::string& message, const std::string& path = {})
{
    throw TextFileError(error.code(), error.operation(), error.path().empty() ? path : error.path(), message);
}

TextFile openForLoad(const std::string& path, FileSystem& fs)
{
    try {
        return TextFile::openRead(path, fs);
    } catch (const TextFileError& e) {
        rethrowAs(e, std::string(platform::CannotOpenFile) + path);
    }
}

// No more than a buffer beyond the capacity is read: a larger file is refused without reading it whole.
std::string readUpTo(TextFile& file, std::size_t capacity)
{
    std::string content;
    try {
        if (!file.readAll(content, capacity)) {
            throw PaneError::capacity();
        }
        file.close();
    } catch (const TextFileError& e) {
        rethrowAs(e, std::string(platform::StreamReadError));
    }
    return content;
}

} // namespace

std::string readPaneFile(const std::string& path, std::size_t capacity, FileSystem& fs)
{
    TextFile file = openForLoad(path, fs);
    return readUpTo(file, capacity);
}

PaneContent loadPaneFile(const std::string& path, std::size_t capacity, FileSystem& fs)
{
    PaneContent content = paneContent(readPaneFile(path, capacity, fs));
    if (content.storedSize > capacity) {
        throw PaneError::capacity();
    }
    return content;
}

void savePaneFile(const std::string& path, std::string_view bytes, FileSystem& fs)
{
    try {
        TextFile file = TextFile::create(path, fs, ReplaceMode::Contents, bytes.size());
        file.write(bytes);
        file.close();
    } catch (const TextFileError& e) {
        rethrowAs(e,
                  e.operation() == FileOp::Create ? std::string(platform::CannotCreateFile) + path
                                                  : std::string(platform::StreamWriteError),
                  path);
    }
}

} // namespace orbelin
