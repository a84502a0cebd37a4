#pragma once

#include "convert/files/FileSystem.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace orbelin {

// The files a FileSystem implementation has open, by the handles it gave out. Shared by the
// implementations of each operating system, which keep what they need of a file in `File`.
template <class File> class OpenFiles
{
public:
    FileSystem::Handle add(std::unique_ptr<File> file)
    {
        const std::lock_guard lock(m_mutex);
        const FileSystem::Handle handle = ++m_last;
        m_files.emplace(handle, std::move(file));
        return handle;
    }

    File& get(FileSystem::Handle handle)
    {
        const std::lock_guard lock(m_mutex);
        return *m_files.at(handle);
    }

    // The file, no longer known by its handle; null for a handle that is not open.
    std::unique_ptr<File> take(FileSystem::Handle handle)
    {
        const std::lock_guard lock(m_mutex);
        const auto it = m_files.find(handle);
        if (it == m_files.end()) {
            return nullptr;
        }
        std::unique_ptr<File> file = std::move(it->second);
        m_files.erase(it);
        return file;
    }

private:
    std::mutex m_mutex;
    FileSystem::Handle m_last = 0;
    std::unordered_map<FileSystem::Handle, std::unique_ptr<File>> m_files;
};

} // namespace orbelin
