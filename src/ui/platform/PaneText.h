#pragma once

#include "PaneError.h"

#include <QByteArray>
#include <QString>

namespace orbelin {

// A pane shows text, but what it saves must be exactly the bytes it loaded. The pane remembers
// how its file was decoded and encodes with the same rule, so every byte value survives.
enum class PaneEncoding { Utf8, Windows1251 };

// UTF-8 when the bytes are UTF-8 that decodes and encodes back to the very same bytes (a
// byte-order mark included), Windows-1251 otherwise. Empty bytes are UTF-8.
PaneEncoding detectEncoding(const QByteArray& bytes);

// The encoding of a pane that never held a file: the system's, UTF-8 here.
PaneEncoding defaultPaneEncoding();

// Every byte 0x00..0xFF decodes to one character and encodes back to the same byte under
// Windows-1251; UTF-8 keeps a leading byte-order mark as U+FEFF so that it is saved again.
QString decodePane(const QByteArray& bytes, PaneEncoding encoding);

// Throws PaneError (Kind::Unencodable) naming the first character the encoding has no bytes for
// and `fileName`, the file that would have received it.
QByteArray encodePane(const QString& text, PaneEncoding encoding, const QString& fileName);

// What a pane holds of a file's content: the bytes up to the first NUL, with every CR LF kept and
// every lone CR or lone LF made CR LF. Ctrl-Z is an ordinary byte.
QByteArray normaliseLineBreaks(QByteArray bytes);

} // namespace orbelin
