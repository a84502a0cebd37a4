#pragma once

#include "PaneError.h"

#include <QByteArray>
#include <QString>

namespace orbelin {

// The most text a pane takes, in bytes after the line breaks are made CR LF. A text of this size
// shows in the window within a few seconds.
inline constexpr qsizetype PaneCapacity = 8 * 1024 * 1024;

// Reads the whole file for a pane and returns what the pane holds of it (normaliseLineBreaks).
// The file is open for reading, other programs may read it but not write it meanwhile: one that
// holds it open for writing makes the load fail.
// Throws PaneError: "Cannot open file %s" (missing, not a plain file, access denied, held open for
// writing by another program), "Stream read error", and "Text exceeds memo capacity" when the
// file or the text it gives is longer than `capacity`.
QByteArray loadPaneFile(const QString& path, qsizetype capacity = PaneCapacity);

// Writes exactly `bytes` into the file, creating or replacing it. A file that exists is held
// with no sharing while it is saved, and is replaced only by a complete copy written beside it,
// which keeps its permissions and, where this process may give them, its owner and group.
// When its folder takes no new file in its place (read-only, or sticky and the file someone
// else's), the file itself is rewritten, its room reserved first.
// A failed save leaves the file as it was (short of an I/O error after the room was reserved).
// Throws PaneError: "Cannot create file %s" (empty name, folder missing, read-only file, held
// open by another program) and "Stream write error" (not every byte written, a full disk).
void savePaneFile(const QString& path, const QByteArray& bytes);

} // namespace orbelin
