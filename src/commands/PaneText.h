#pragma once

#include "commands/PaneError.h"
#include "convert/text/Encoding.h" // the windows convert their panes' UTF-16 through it

#include <string>
#include <string_view>

namespace orbelin {

// A pane shows text, but what it saves must be exactly the bytes it loaded. The pane remembers
// how its file was decoded and encodes with the same rule, so every byte value survives.
// A pane's text travels between the commands and the window in UTF-8, its line breaks CR LF.
enum class PaneEncoding { Utf8, Windows1251 };

// UTF-8 when the bytes are well-formed UTF-8 (a byte-order mark included): no overlong form, no
// surrogate, nothing above U+10FFFF. Windows-1251 otherwise. Empty bytes are UTF-8.
PaneEncoding detectEncoding(std::string_view bytes);

// The encoding of a pane that never held a file: UTF-8, what today's editors write.
inline constexpr PaneEncoding DefaultPaneEncoding = PaneEncoding::Utf8;

// The pane's UTF-8 text of a file's bytes. Every byte 0x00..0xFF has a character of its own in
// Windows-1251, and UTF-8 keeps a leading byte-order mark, so that it is saved again.
std::string decodePane(std::string_view bytes, PaneEncoding encoding);

// The file's bytes of a pane's text. Throws PaneError (Kind::Unencodable) naming the first
// character the encoding has no bytes for, and `fileName`, the file that would have received it.
// The text may hold a lone surrogate written as its own three bytes (how a window hands one over):
// UTF-8 has no bytes for it either.
std::string encodePane(std::string_view text, PaneEncoding encoding, std::string_view fileName);

// What a pane holds of a file's content: the bytes up to the first NUL, with every CR LF kept and
// every lone CR or lone LF made CR LF. Ctrl-Z is an ordinary byte.
std::string normaliseLineBreaks(std::string_view bytes);

} // namespace orbelin
