#pragma once

#include "ResultCodeFor.h"
#include "convert/files/FileSystem.h"
#include "convert/files/TextFileError.h"
#include "convert/results/TestKey.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orbelin::test {

// A fresh folder under the system's temp directory, removed with everything in it.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // With the system's own separators ("sub/a.txt" is "sub\\a.txt" on Windows).
    std::string path(const std::string& name) const { return (m_path / name).make_preferred().string(); }
    const std::filesystem::path& root() const { return m_path; }
    // The names in the folder, sorted: what a test left behind.
    std::vector<std::string> names() const;

private:
    std::filesystem::path m_path;
};

std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);
// A zip archive's entries by name, inflated, read from its central directory; a fault in it throws
// std::runtime_error.
std::map<std::string, std::string> zipEntries(const std::string& archive);
// Every entry of the zip archive at `path`, inflated, one after another.
std::string readUnzipped(const std::string& path);

// Expands \r \n \t \z \0 \\ \xHH.
std::string unescape(const std::string& text);
// Shows CR, LF, tabs, control and non-ASCII bytes visibly, for failure messages.
std::string visible(const std::string& bytes);
// Text from one encoding to another, "UTF-8" or "CP1251", as the system converts it (iconv, or the
// code page calls on Windows). Throws where a byte has no place in `to`.
std::string recode(const std::string& bytes, const std::string& from, const std::string& to);

// What marking a class's codes knows of a question file, read as the results run reads it.
TestKey keyOf(const std::string& questionFile);

// The real file system, with knobs: reads hand out at most `maxRead` bytes, and the `failAt`-th call
// (1-based; 0 never) fails with `failCode`. Counts what is still open, so a leak shows.
class FaultyFileSystem : public FileSystem
{
public:
    // What the `killAt`-th call throws: the run ends there as a killed process does, closing and
    // discarding nothing from then on, so its temporary files stay where they are.
    struct Killed
    {
    };

    FaultyFileSystem() = default;
    FaultyFileSystem(const FaultyFileSystem&) = delete;
    FaultyFileSystem& operator=(const FaultyFileSystem&) = delete;
    // Gives back what a kill left open, as the system would at the process's end.
    ~FaultyFileSystem() override;

    std::size_t maxRead = 0; // 0: no limit
    int failAt = 0;
    int failCode = 0;
    int killAt = 0;
    // Runs before each file is opened for reading, with how many were opened before it: a test can
    // change the question file between a conversion's passes.
    std::function<void(int opened)> beforeOpenRead;

    int calls() const { return m_calls; }
    int openHandles() const { return m_open; }

    Handle openRead(const std::string& path) override;
    Handle openReplacement(const std::string& path, ReplaceMode mode, std::uint64_t sizeHint) override;
    std::size_t read(Handle file, char* buffer, std::size_t size) override;
    void write(Handle file, const char* data, std::size_t size) override;
    void close(Handle file) override;
    void discard(Handle file) noexcept override;
    FileStatus status(const std::string& path) override;
    std::vector<FolderEntry> list(const std::string& folder) override;
    std::string resolve(const std::string& path) override;
    std::string realPath(const std::string& path) override;

private:
    void step(FileOp op, const std::string& path = {});

    int m_calls = 0;
    int m_open = 0;
    int m_opened = 0;
    bool m_killed = false;
    std::vector<Handle> m_abandoned;
};

} // namespace orbelin::test
