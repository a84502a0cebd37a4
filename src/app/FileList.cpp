#include "FileList.h"

#include <algorithm>
#include <cctype>

namespace orbelin::cli {

namespace {

bool isTxt(const std::string& name)
{
    if (name.size() < 4) {
        return false;
    }
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".txt";
}

} // namespace

void FileList::add(const std::string& path)
{
    try {
        if (m_fs.status(path).kind == FileKind::Folder) {
            m_walkedFolder = true;
            const std::size_t before = m_files.size();
            const std::size_t unreadableBefore = m_unreadable;
            walk(path);
            // A folder that could not be read has said so; nothing more is known of its files.
            if (m_files.size() == before && m_unreadable == unreadableBefore) {
                m_console.complain(path + std::string(m_console.words.folderWithoutTxt));
            }
            return;
        }
    } catch (const TextFileError& e) {
        unreadable(failedPath(e, path), e.code());
        return;
    }
    m_files.push_back(path);
}

// Entries by name in byte order, the same on every system; a folder's files come before its
// subfolders' only where the names say so. Linked folders are not followed.
void FileList::walk(const std::string& folder)
{
    std::vector<FolderEntry> entries;
    try {
        // Windows shows some links as plain folders (and Wine every Unix link): a folder met
        // again is not entered again, so a loop of links ends.
        const FileStatus status = m_fs.status(folder);
        if ((status.volume != 0 || status.index != 0) && !m_entered.emplace(status.volume, status.index).second) {
            return;
        }
        entries = m_fs.list(folder);
    } catch (const TextFileError& e) {
        unreadable(failedPath(e, folder), e.code());
        return;
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const FolderEntry& entry : entries) {
        const std::string path =
            folder + (folder.ends_with(PathSeparator) ? "" : std::string(1, PathSeparator)) + entry.name;
        if (entry.kind == FileKind::Folder) {
            if (!entry.link) {
                walk(path);
            }
        } else if (isTxt(entry.name)) {
            m_files.push_back(path); // reading tells what is wrong with one that is no file
            m_walked.insert(path);
        }
    }
}

void FileList::unreadable(const std::string& path, int code)
{
    m_console.complain(path + ": error: " + failure(m_console, code));
    ++m_unreadable;
}

} // namespace orbelin::cli
