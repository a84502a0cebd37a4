#pragma once

#include "commands/PaneError.h"
#include "convert/files/FileSystem.h"

#include <cstddef>
#include <string>

namespace orbelin {

// The most text a pane takes, in bytes after the line breaks are made CR LF. A text of this size
// shows in the window within a few seconds.
inline constexpr std::size_t PaneCapacity = 8 * 1024 * 1024;

// Reads the whole file for a pane and returns what the pane holds of it (normaliseLineBreaks).
// The file is open for reading, other programs may read it but not write it meanwhile: one that
// holds it open for writing makes the load fail. `path` is UTF-8, as the file layer takes it.
// Throws TextFileError with the box's message: "Cannot open file %s" (missing, not a plain file,
// access denied, held open for writing by another program) or "Stream read error"; and PaneError
// "Text exceeds memo capacity" when the file or the text it gives is longer than `capacity`.
std::string loadPaneFile(const std::string& path, std::size_t capacity = PaneCapacity,
                         FileSystem& fs = FileSystem::system());

// Writes exactly `bytes` into the file, creating or replacing it (ReplaceMode::Contents): a file
// that exists is held with no sharing meanwhile and replaced only by a complete copy, which keeps
// its permissions and, where allowed, its owner; a symbolic link keeps leading to it.
// A failed save leaves the file as it was (short of an I/O error when it had to be rewritten in place).
// Throws TextFileError with the box's message: "Cannot create file %s" (empty name, folder missing,
// read-only file, held open by another program) or "Stream write error" (a full disk, say).
void savePaneFile(const std::string& path, std::string_view bytes, FileSystem& fs = FileSystem::system());

} // namespace orbelin
