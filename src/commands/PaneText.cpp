#include "commands/PaneText.h"

#include "commands/Words.h"
#include "convert/text/Encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace orbelin {

namespace {

// The code page of an 8-bit encoding.
CodePage codePageOf(PaneEncoding encoding)
{
    switch (encoding) {
    case PaneEncoding::Koi8R:
        return CodePage::Koi8R;
    case PaneEncoding::Cp866:
        return CodePage::Cp866;
    case PaneEncoding::Iso8859_5:
        return CodePage::Iso8859_5;
    default:
        return CodePage::Windows1251;
    }
}

PaneEncoding paneEncodingOf(CodePage page)
{
    switch (page) {
    case CodePage::Koi8R:
        return PaneEncoding::Koi8R;
    case CodePage::Cp866:
        return PaneEncoding::Cp866;
    case CodePage::Iso8859_5:
        return PaneEncoding::Iso8859_5;
    case CodePage::Windows1251:
        break;
    }
    return PaneEncoding::Windows1251;
}

// Characters that show as something on their own in a message: not controls, blanks, format
// characters, surrogates, private use or noncharacters.
bool showable(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || isSurrogate(c)) {
        return false;
    }
    const bool blankOrFormat = c == 0x1680 || (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
                               (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0xFEFF ||
                               (c >= 0xFFF9 && c <= 0xFFFB);
    const bool privateOrNone =
        (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000 || (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
    return !blankOrFormat && !privateOrNone;
}

[[noreturn]] void failUnencodable(char32_t c, PaneEncoding encoding, std::string_view fileName)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    std::string character = code;
    if (showable(c)) {
        std::string letter;
        appendUtf8(c, letter);
        character = "«" + letter + "» (" + code + ")";
    }
    const Words& w = words();
    const std::string file = fileName.empty() ? std::string(w.unencodableNoFile) : fill(w.unencodableFile, {fileName});
    throw PaneError(PaneError::Kind::Unencodable, fill(w.unencodable, {encodingName(encoding), character, file}));
}

std::string encodeUtf8(std::string_view text, std::string_view fileName)
{
    for (std::size_t i = 0; i < text.size();) {
        const DecodedCharacter d = decodeUtf8(text, i);
        if (d.codePoint == DecodedCharacter::Malformed) {
            failUnencodable(0xFFFD, PaneEncoding::Utf8, fileName);
        }
        if (isSurrogate(d.codePoint)) {
            failUnencodable(d.codePoint, PaneEncoding::Utf8, fileName);
        }
        i += d.length;
    }
    return std::string(text);
}

std::string encodeCodePage(std::string_view text, PaneEncoding encoding, std::string_view fileName)
{
    const CodePage page = codePageOf(encoding);
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const DecodedCharacter d = decodeUtf8(text, i);
        const int byte = d.codePoint == DecodedCharacter::Malformed ? -1 : codePageByteOf(d.codePoint, page);
        if (byte < 0) {
            failUnencodable(d.codePoint == DecodedCharacter::Malformed ? 0xFFFD : d.codePoint, encoding, fileName);
        }
        bytes += static_cast<char>(byte);
        i += d.length;
    }
    return bytes;
}

// UTF-16's bytes of the code units, in the given order (utf16Units reads them back).
std::string utf16Bytes(std::u16string_view units, bool bigEndian)
{
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (const char16_t unit : units) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

std::string encodeUtf16(std::string_view text, PaneEncoding encoding, std::string_view fileName)
{
    encodeUtf8(text, fileName); // a character UTF-8 lacks, UTF-16 lacks too
    return utf16Bytes(utf8ToUtf16(text), encoding == PaneEncoding::Utf16Be);
}

// Whether the bytes are text a window holds and gives back unchanged: neither window keeps a NUL,
// and UTF-16 can hold what no text gives again.
NotWhole wholeness(std::string_view bytes, const std::string& text, PaneEncoding encoding)
{
    if (isUtf16(encoding)) {
        try {
            if (encodeUtf16(text, encoding, {}) != bytes) {
                return NotWhole::BrokenUtf16;
            }
        } catch (const PaneError&) {
            return NotWhole::BrokenUtf16; // a lone surrogate
        }
    }
    return text.find('\0') == std::string::npos ? NotWhole::No : NotWhole::Nul;
}

// A NUL shows as the symbol for it, so that the pane holds what comes after it too.
std::string showNuls(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        shown += c == '\0' ? std::string_view("\u2400") : std::string_view(&c, 1);
    }
    return shown;
}

std::string withLineEnds(std::string_view text, LineEnd lineEnd)
{
    if (lineEnd == LineEnd::CrLf) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += lineEnd == LineEnd::Lf ? '\n' : '\r';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::string_view encodingName(PaneEncoding encoding)
{
    switch (encoding) {
    case PaneEncoding::Utf8:
        return "UTF-8";
    case PaneEncoding::Utf16Le:
    case PaneEncoding::Utf16Be:
        return "UTF-16";
    default:
        return codePageName(codePageOf(encoding));
    }
}

bool givesNoPage(PaneEncoding encoding)
{
    return encoding != PaneEncoding::Utf8 && encoding != PaneEncoding::Windows1251;
}

PaneEncoding detectEncoding(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xFE")) {
        return PaneEncoding::Utf16Le;
    }
    if (bytes.starts_with("\xFE\xFF")) {
        return PaneEncoding::Utf16Be;
    }
    // Without its mark, decoded and saved again the same way: the save gives no mark either.
    switch (unmarkedUtf16Order(bytes)) {
    case Utf16Order::LittleEndian:
        return PaneEncoding::Utf16Le;
    case Utf16Order::BigEndian:
        return PaneEncoding::Utf16Be;
    case Utf16Order::None:
        break;
    }
    for (std::size_t i = 0; i < bytes.size();) {
        const DecodedCharacter d = decodeUtf8(bytes, i);
        if (d.codePoint == DecodedCharacter::Malformed || isSurrogate(d.codePoint)) {
            CodePageGuess guess;
            guess.feed(bytes);
            return paneEncodingOf(guess.guess());
        }
        i += d.length;
    }
    return PaneEncoding::Utf8;
}

std::string decodePane(std::string_view bytes, PaneEncoding encoding)
{
    if (encoding == PaneEncoding::Utf8) {
        return std::string(bytes);
    }
    if (isUtf16(encoding)) {
        return utf16ToUtf8(utf16Units(bytes, encoding == PaneEncoding::Utf16Be));
    }
    return codePageToUtf8(bytes, codePageOf(encoding));
}

std::string encodePane(std::string_view text, PaneEncoding encoding, std::string_view fileName)
{
    switch (encoding) {
    case PaneEncoding::Utf8:
        return encodeUtf8(text, fileName);
    case PaneEncoding::Utf16Le:
    case PaneEncoding::Utf16Be:
        return encodeUtf16(text, encoding, fileName);
    default:
        return encodeCodePage(text, encoding, fileName);
    }
    return {};
}

LineEnd detectLineEnd(std::string_view text)
{
    const std::size_t found = text.find_first_of("\r\n");
    if (found == std::string_view::npos || text.substr(found, 2) == "\r\n") {
        return LineEnd::CrLf;
    }
    return text[found] == '\n' ? LineEnd::Lf : LineEnd::Cr;
}

Document documentKind(std::string_view bytes)
{
    const auto startsWith = [&](std::string_view magic) { return bytes.starts_with(magic); };
    if (startsWith("PK\x03\x04")) {
        // A zip: the names of its parts tell a Word document from an OpenDocument one.
        if (bytes.find("word/") != std::string_view::npos) {
            return Document::Docx;
        }
        if (bytes.find("application/vnd.oasis.opendocument.text") != std::string_view::npos) {
            return Document::Odt;
        }
        return Document::Text;
    }
    if (startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        return Document::Doc;
    }
    if (startsWith("%PDF-")) {
        return Document::Pdf;
    }
    if (startsWith("{\\rtf")) {
        return Document::Rtf;
    }
    // A page begins with its doctype or its <html> tag, after a byte-order mark and blanks.
    std::string_view head = bytes.substr(0, 256);
    if (head.starts_with("\xEF\xBB\xBF")) {
        head.remove_prefix(3);
    }
    head.remove_prefix(std::min(head.size(), head.find_first_not_of(" \t\r\n")));
    std::string lower;
    for (const char c : head.substr(0, 14)) {
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    if (lower.starts_with("<!doctype html") || lower.starts_with("<html")) {
        return Document::Html;
    }
    return Document::Text;
}

PaneContent paneContent(std::string_view bytes)
{
    PaneContent content;
    content.document = documentKind(bytes);
    content.form.encoding = detectEncoding(bytes);
    std::string text = decodePane(bytes, content.form.encoding);
    content.notWhole = wholeness(bytes, text, content.form.encoding);
    content.form.lineEnd = detectLineEnd(text);
    content.text = normaliseLineBreaks(text);
    // Each line break made CR LF adds one unit of the file's encoding.
    const std::size_t added = content.text.size() - text.size();
    content.storedSize = bytes.size() + (isUtf16(content.form.encoding) ? 2 * added : added);
    content.hash = std::hash<std::string_view>{}(bytes);
    if (content.notWhole == NotWhole::Nul) {
        content.text = showNuls(content.text);
    }
    if (content.document != Document::Text && content.document != Document::Html) {
        content.notWhole = NotWhole::Document;
    }
    return content;
}

std::string paneFileBytes(std::string_view text, PaneForm form, std::string_view fileName)
{
    return encodePane(withLineEnds(text, form.lineEnd), form.encoding, fileName);
}

std::string normaliseLineBreaks(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        out += "\r\n";
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ++i;
        }
    }
    return out;
}

} // namespace orbelin
