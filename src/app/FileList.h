#pragma once

#include "Console.h"
#include "convert/files/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace orbelin::cli {

// The question files of a run: files as given, folders by their *.txt files in name order.
class FileList
{
public:
    FileList(const Console& console, FileSystem& fs) : m_console(console), m_fs(fs) {}

    void add(const std::string& path);

    const std::vector<std::string>& files() const { return m_files; }
    bool walkedFolder() const { return m_walkedFolder; }
    bool unreadableFolder() const { return m_unreadable > 0; }
    // Found in a folder walk: a file of it that cannot be read counts as the folder's, exit status 2.
    bool walked(const std::string& file) const { return m_walked.contains(file); }

private:
    void walk(const std::string& folder);
    void unreadable(const std::string& path, int code);

    const Console& m_console;
    FileSystem& m_fs;
    std::vector<std::string> m_files;
    std::set<std::string> m_walked;
    std::set<std::pair<std::uint64_t, std::uint64_t>> m_entered; // folders by volume and index
    bool m_walkedFolder = false;
    std::size_t m_unreadable = 0; // folders that could not be read
};

} // namespace orbelin::cli
