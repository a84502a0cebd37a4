#include "commands/PaneText.h"

#include "convert/text/Encoding.h"

#include <cstdint>
#include <cstdio>

namespace orbelin {

namespace {

std::string_view encodingName(PaneEncoding encoding)
{
    return encoding == PaneEncoding::Utf8 ? "UTF-8" : "Windows-1251";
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

std::string encodeCp1251(std::string_view text, std::string_view fileName)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const DecodedCharacter d = decodeUtf8(text, i);
        const int byte = d.codePoint == DecodedCharacter::Malformed ? -1 : windows1251ByteOf(d.codePoint);
        if (byte < 0) {
            failUnencodable(d.codePoint == DecodedCharacter::Malformed ? 0xFFFD : d.codePoint,
                            PaneEncoding::Windows1251, fileName);
        }
        bytes += static_cast<char>(byte);
        i += d.length;
    }
    return bytes;
}

} // namespace

PaneEncoding detectEncoding(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const DecodedCharacter d = decodeUtf8(bytes, i);
        if (d.codePoint == DecodedCharacter::Malformed || isSurrogate(d.codePoint)) {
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
    return windows1251ToUtf8(bytes);
}

std::string encodePane(std::string_view text, PaneEncoding encoding, std::string_view fileName)
{
    return encoding == PaneEncoding::Utf8 ? encodeUtf8(text, fileName) : encodeCp1251(text, fileName);
}

std::string normaliseLineBreaks(std::string_view bytes)
{
    bytes = bytes.substr(0, bytes.find('\0'));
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
