#include "commands/PaneText.h"

#include "convert/text/Windows1251.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <unordered_map>

namespace orbelin {

namespace {

constexpr char32_t Invalid = 0xFFFFFFFF;

bool isSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

struct Decoded
{
    char32_t codePoint = Invalid; // Invalid: a malformed sequence
    std::size_t length = 1;
};

// The code point at `i` of UTF-8 text; surrogates are decoded like any other three-byte form, for
// the caller to judge.
Decoded decodeAt(std::string_view text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return {};
    }
    if (i + length > text.size()) {
        return {};
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[i + k]);
        if ((byte & 0xC0) != 0x80) {
            return {};
        }
        c = (c << 6) | (byte & 0x3F);
    }
    if (c < least || c > 0x10FFFF) {
        return {};
    }
    return {c, length};
}

void appendUtf8(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Windows-1251 both ways, from the conversion's own table: every byte has a character of its own.
class Cp1251
{
public:
    static const Cp1251& instance()
    {
        static const Cp1251 table;
        return table;
    }

    const std::string& utf8(unsigned char byte) const { return m_toUtf8[byte]; }

    // -1 when the code page has no byte for the character.
    int byteOf(char32_t c) const
    {
        const auto found = m_fromUnicode.find(c);
        return found == m_fromUnicode.end() ? -1 : found->second;
    }

private:
    Cp1251()
    {
        for (int byte = 0; byte < 256; ++byte) {
            m_toUtf8[byte] = windows1251ToUtf8(std::string(1, static_cast<char>(byte)));
            m_fromUnicode.emplace(decodeAt(m_toUtf8[byte], 0).codePoint, byte);
        }
    }

    std::array<std::string, 256> m_toUtf8;
    std::unordered_map<char32_t, int> m_fromUnicode;
};

std::string_view encodingName(PaneEncoding encoding)
{
    switch (encoding) {
    case PaneEncoding::Utf8:
        return "UTF-8";
    case PaneEncoding::Windows1251:
        return "Windows-1251";
    case PaneEncoding::Utf16Le:
    case PaneEncoding::Utf16Be:
        return "UTF-16";
    }
    return {};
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
    const std::string file = fileName.empty() ? "файл" : "файл " + std::string(fileName);
    throw PaneError(PaneError::Kind::Unencodable, "В кодировке " + std::string(encodingName(encoding)) +
                                                      " нет символа " + character + ", " + file + " не записан");
}

std::string encodeUtf8(std::string_view text, std::string_view fileName)
{
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = decodeAt(text, i);
        if (d.codePoint == Invalid) {
            failUnencodable(0xFFFD, PaneEncoding::Utf8, fileName);
        }
        if (isSurrogate(d.codePoint)) {
            failUnencodable(d.codePoint, PaneEncoding::Utf8, fileName);
        }
        i += d.length;
    }
    return std::string(text);
}

std::string encodeCp1251(std::string_view text, std::string_view fileName)
{
    const Cp1251& table = Cp1251::instance();
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = decodeAt(text, i);
        const int byte = d.codePoint == Invalid ? -1 : table.byteOf(d.codePoint);
        if (byte < 0) {
            failUnencodable(d.codePoint == Invalid ? 0xFFFD : d.codePoint, PaneEncoding::Windows1251, fileName);
        }
        bytes += static_cast<char>(byte);
        i += d.length;
    }
    return bytes;
}

// UTF-16's code units of the bytes and back; an odd last byte is no unit and becomes U+FFFD.
std::u16string utf16Units(std::string_view bytes, bool bigEndian)
{
    std::u16string units;
    units.reserve(bytes.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units += static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    if (bytes.size() % 2 != 0) {
        units += u'\uFFFD';
    }
    return units;
}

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

bool isUtf16(PaneEncoding encoding)
{
    return encoding == PaneEncoding::Utf16Le || encoding == PaneEncoding::Utf16Be;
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

PaneEncoding detectEncoding(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xFE")) {
        return PaneEncoding::Utf16Le;
    }
    if (bytes.starts_with("\xFE\xFF")) {
        return PaneEncoding::Utf16Be;
    }
    for (std::size_t i = 0; i < bytes.size();) {
        const Decoded d = decodeAt(bytes, i);
        if (d.codePoint == Invalid || isSurrogate(d.codePoint)) {
            return PaneEncoding::Windows1251;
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
    const Cp1251& table = Cp1251::instance();
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        text += table.utf8(static_cast<unsigned char>(byte));
    }
    return text;
}

std::string encodePane(std::string_view text, PaneEncoding encoding, std::string_view fileName)
{
    switch (encoding) {
    case PaneEncoding::Utf8:
        return encodeUtf8(text, fileName);
    case PaneEncoding::Windows1251:
        return encodeCp1251(text, fileName);
    case PaneEncoding::Utf16Le:
    case PaneEncoding::Utf16Be:
        return encodeUtf16(text, encoding, fileName);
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

PaneContent paneContent(std::string_view bytes)
{
    PaneContent content;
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

std::string utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        appendUtf8(c, out);
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = decodeAt(text, i);
        i += d.length;
        if (d.codePoint == Invalid) {
            out += u'\uFFFD';
        } else if (d.codePoint >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((d.codePoint - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((d.codePoint - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(d.codePoint);
        }
    }
    return out;
}

} // namespace orbelin
