#pragma once

#include "commands/PaneError.h"
#include "convert/text/Encoding.h" // the windows convert their panes' UTF-16 through it

#include <string>
#include <string_view>

namespace orbelin {

// A pane shows text, but what it saves must be exactly the bytes it loaded. The pane remembers
// how its file was decoded and encodes with the same rule, so every byte value survives.
// A pane's text travels between the commands and the window in UTF-8, its line breaks CR LF.
enum class PaneEncoding { Utf8, Windows1251, Utf16Le, Utf16Be, Koi8R, Cp866, Iso8859_5 };

// UTF-16 when the bytes start with its byte-order mark (what Notepad calls "Unicode"), or when
// they are Latin or Cyrillic UTF-16 text without one (unmarkedUtf16Order). Otherwise
// UTF-8 when the bytes are well-formed UTF-8 (a byte-order mark included): no overlong form, no
// surrogate, nothing above U+10FFFF. Otherwise the 8-bit code page the text reads as
// (CodePageGuess): Windows-1251 unless KOI8-R, CP866 or ISO-8859-5 plainly reads better. Empty
// bytes are UTF-8.
PaneEncoding detectEncoding(std::string_view bytes);

inline bool isUtf16(PaneEncoding encoding)
{
    return encoding == PaneEncoding::Utf16Le || encoding == PaneEncoding::Utf16Be;
}

// The encoding's name as the window names it: "UTF-8", "Windows-1251", "UTF-16", "KOI8-R" and so on.
std::string_view encodingName(PaneEncoding encoding);
// Encodings a page cannot be made from: the page is written in its file's own bytes, and reads
// them as UTF-8 or Windows-1251.
bool givesNoPage(PaneEncoding encoding);

// The encoding of a pane that never held a file: UTF-8, what today's editors write.
inline constexpr PaneEncoding DefaultPaneEncoding = PaneEncoding::Utf8;

// The pane's UTF-8 text of a file's bytes. Every byte 0x00..0xFF has a character of its own in
// Windows-1251, and UTF-8 and UTF-16 keep a leading byte-order mark, so that it is saved again.
// UTF-16 of an odd length ends in U+FFFD; a lone surrogate keeps its place (see utf16ToUtf8).
std::string decodePane(std::string_view bytes, PaneEncoding encoding);

// The file's bytes of a pane's text. Throws PaneError (Kind::Unencodable) naming the first
// character the encoding has no bytes for, and `fileName`, the file that would have received it.
// The text may hold a lone surrogate written as its own three bytes (how a window hands one over):
// UTF-8 has no bytes for it either.
std::string encodePane(std::string_view text, PaneEncoding encoding, std::string_view fileName);

// How the file's lines end. A pane's lines end in CR LF; a save gives them the file's own ends again.
enum class LineEnd { CrLf, Lf, Cr };

// The line end of a text: its first line break; CR LF when it has none (what a new file gets).
LineEnd detectLineEnd(std::string_view text);

// The text with every CR LF kept and every lone CR or lone LF made CR LF. NUL and Ctrl-Z are
// ordinary bytes.
std::string normaliseLineBreaks(std::string_view text);

// How a pane's file is stored: what its text is decoded from and encoded to again.
struct PaneForm
{
    PaneEncoding encoding = DefaultPaneEncoding;
    LineEnd lineEnd = LineEnd::CrLf;
    bool operator==(const PaneForm&) const = default;
};

// Why a pane cannot hold a file whole, so that a save would lose some of it.
enum class NotWhole {
    No,
    Nul,         // a NUL byte, where a window's text ends
    BrokenUtf16, // UTF-16 of an odd length or with a lone surrogate: no text gives these bytes again
    Document     // a word processor's document or a PDF: no text to edit, whatever its bytes
};

// What a file is when it is no plain text: a teacher opens the document the test was typed in, or
// the page made from it, and needs to be told so.
enum class Document { Text, Html, Docx, Doc, Odt, Rtf, Pdf };
// Told by the file's first bytes (and, for the zip files of Word and OpenDocument, the names in it).
Document documentKind(std::string_view bytes);

// What a pane shows of a file's bytes.
struct PaneContent
{
    std::string text; // CR LF line breaks; a NUL shows as U+2400 "␀"
    PaneForm form;
    NotWhole notWhole = NotWhole::No; // anything else: the pane shows the file read-only
    Document document = Document::Text;
    std::size_t storedSize = 0; // the file's size with its line breaks made CR LF
    std::size_t hash = 0;       // of the file's bytes, to tell when another program changed them
};

PaneContent paneContent(std::string_view bytes);

// The bytes a pane's text is saved as in its file's form. Throws PaneError as encodePane does.
std::string paneFileBytes(std::string_view text, PaneForm form, std::string_view fileName);

} // namespace orbelin
