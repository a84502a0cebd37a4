#include "convert/text/Encoding.h"

#include "convert/text/ByteSearch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <stdexcept>

namespace orbelin {

void Utf8Detector::feed(std::string_view bytes)
{
    const char* p = bytes.data();
    const char* const last = p + bytes.size();
    while (m_valid && p != last) {
        const auto c = static_cast<unsigned char>(*p);
        if (m_needed > 0) {
            if (c < m_low || c > m_high) {
                m_valid = false;
                return;
            }
            m_low = 0x80;
            m_high = 0xBF;
            --m_needed;
            ++p;
            continue;
        }
        if (c < 0x80) {
            p = findHighByte(p, last); // plain ASCII, most of most files
            continue;
        }
        m_sawHighByte = true;
        ++p;
        if (c >= 0xC2 && c <= 0xDF) {
            m_needed = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            m_needed = 2;
            m_low = c == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
            m_high = c == 0xED ? 0x9F : 0xBF; // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            m_needed = 3;
            m_low = c == 0xF0 ? 0x90 : 0x80;
            m_high = c == 0xF4 ? 0x8F : 0xBF; // nothing beyond U+10FFFF
        } else {
            m_valid = false;
        }
    }
}

void Utf8Detector::endLine()
{
    if (m_needed > 0) {
        m_valid = false;
        m_needed = 0;
    }
}

bool isValidUtf8(std::string_view bytes)
{
    Utf8Detector utf8;
    utf8.feed(bytes);
    utf8.endLine();
    return utf8.isValid();
}

DecodedCharacter decodeUtf8(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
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
    if (at + length > text.size()) {
        return {};
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[at + k]);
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

std::u16string utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const DecodedCharacter d = decodeUtf8(text, i);
        i += d.length;
        if (d.codePoint == DecodedCharacter::Malformed) {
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

namespace {

// Whether the bytes read in this order look like Latin and Cyrillic text: nine units in ten or more
// from those blocks, at least one line break, and no unit that text never holds.
bool looksLikeUtf16(std::string_view bytes, bool bigEndian)
{
    std::size_t alphabetic = 0;
    bool lineBreak = false;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto high = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        const auto low = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        if (high == 0 && low < 0x20) {
            if (low != '\t' && low != '\r' && low != '\n') {
                return false; // NUL and the other controls
            }
            lineBreak = lineBreak || low != '\t';
        }
        alphabetic += high == 0x00 || high == 0x04 ? 1 : 0;
    }
    return lineBreak && alphabetic >= bytes.size() / 2 - bytes.size() / 20;
}

} // namespace

Utf16Order unmarkedUtf16Order(std::string_view bytes)
{
    // Latin and Cyrillic UTF-16 text holds a NUL byte at least at each line break.
    if (bytes.size() < 4 || bytes.size() % 2 != 0 || bytes.find('\0') == std::string_view::npos) {
        return Utf16Order::None;
    }
    if (looksLikeUtf16(bytes, false)) {
        return Utf16Order::LittleEndian;
    }
    return looksLikeUtf16(bytes, true) ? Utf16Order::BigEndian : Utf16Order::None;
}

#ifdef _WIN32
std::string utf8FromWide(std::wstring_view wide)
{
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    return utf16ToUtf8({reinterpret_cast<const char16_t*>(wide.data()), wide.size()});
}
#endif

namespace {

// 0x80 to 0xBF; from 0xC0 on the letters А..я run in order from U+0410.
constexpr std::uint16_t UpperHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // 0xB8
};

std::uint16_t codePoint(unsigned char byte)
{
    if (byte >= 0xC0) {
        return static_cast<std::uint16_t>(0x0410 + (byte - 0xC0));
    }
    return UpperHalf[byte - 0x80];
}

} // namespace

void appendWindows1251AsUtf8(std::string_view text, std::string& out)
{
    const char* p = text.data();
    const char* const last = p + text.size();
    while (p != last) {
        const char* high = findHighByte(p, last); // ASCII stays as it is, a run at a time
        out.append(p, static_cast<std::size_t>(high - p));
        if (high == last) {
            break;
        }
        p = high + 1;
        const auto byte = static_cast<unsigned char>(*high);
        const std::uint16_t cp = codePoint(byte);
        if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        }
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string windows1251ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size() * 2);
    appendWindows1251AsUtf8(text, out);
    return out;
}

bool isWindows1251Cyrillic(unsigned char byte)
{
    if (byte < 0x80) {
        return false;
    }
    const std::uint16_t cp = codePoint(byte);
    return cp >= 0x0400 && cp <= 0x04FF;
}

int windows1251ByteOf(char32_t c)
{
    if (c < 0x80) {
        return static_cast<int>(c);
    }
    if (c >= 0x0410 && c <= 0x044F) {
        return static_cast<int>(0xC0 + (c - 0x0410));
    }
    for (int i = 0; i < 64; ++i) {
        if (UpperHalf[i] == c) {
            return 0x80 + i;
        }
    }
    return -1;
}

std::string utf8ToWindows1251(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const DecodedCharacter d = decodeUtf8(utf8, i);
        const int byte = d.codePoint == DecodedCharacter::Malformed ? -1 : windows1251ByteOf(d.codePoint);
        if (byte < 0) {
            throw std::invalid_argument("utf8ToWindows1251: a character Windows-1251 lacks");
        }
        out += static_cast<char>(byte);
        i += d.length;
    }
    return out;
}

namespace {

// The upper halves of the older code pages; ISO-8859-5 is regular enough to compute.
constexpr std::uint16_t Koi8RUpper[128] = {
    0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524, // 0x80
    0x252C, 0x2534, 0x253C, 0x2580, 0x2584, 0x2588, 0x258C, 0x2590, // 0x88
    0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219, 0x221A, 0x2248, // 0x90
    0x2264, 0x2265, 0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7, // 0x98
    0x2550, 0x2551, 0x2552, 0x0451, 0x2553, 0x2554, 0x2555, 0x2556, // 0xA0
    0x2557, 0x2558, 0x2559, 0x255A, 0x255B, 0x255C, 0x255D, 0x255E, // 0xA8
    0x255F, 0x2560, 0x2561, 0x0401, 0x2562, 0x2563, 0x2564, 0x2565, // 0xB0
    0x2566, 0x2567, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C, 0x00A9, // 0xB8
    0x044E, 0x0430, 0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433, // 0xC0
    0x0445, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, // 0xC8
    0x043F, 0x044F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0436, 0x0432, // 0xD0
    0x044C, 0x044B, 0x0437, 0x0448, 0x044D, 0x0449, 0x0447, 0x044A, // 0xD8
    0x042E, 0x0410, 0x0411, 0x0426, 0x0414, 0x0415, 0x0424, 0x0413, // 0xE0
    0x0425, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, // 0xE8
    0x041F, 0x042F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0416, 0x0412, // 0xF0
    0x042C, 0x042B, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427, 0x042A, // 0xF8
};
constexpr std::uint16_t Cp866Upper[128] = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // 0x80
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // 0x88
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // 0x90
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // 0x98
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // 0xA0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, // 0xC8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, // 0xD8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // 0xE0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // 0xE8
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E, // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0, // 0xF8
};

char32_t upperHalfCharacter(unsigned char byte, CodePage page)
{
    switch (page) {
    case CodePage::Windows1251:
        return codePoint(byte);
    case CodePage::Koi8R:
        return Koi8RUpper[byte - 0x80];
    case CodePage::Cp866:
        return Cp866Upper[byte - 0x80];
    case CodePage::Iso8859_5:
        if (byte < 0xA1 || byte == 0xAD) {
            return byte; // the C1 controls, the no-break space and the soft hyphen
        }
        if (byte == 0xF0) {
            return 0x2116; // №
        }
        if (byte == 0xFD) {
            return 0x00A7; // §
        }
        return 0x0400 + (byte - 0xA0);
    }
    return byte;
}

constexpr CodePage AllCodePages[] = {CodePage::Windows1251, CodePage::Koi8R, CodePage::Cp866, CodePage::Iso8859_5};

bool isCyrillicLower(char32_t c)
{
    return (c >= 0x0430 && c <= 0x044F) || c == 0x0451 || c == 0x0454 || c == 0x0456 || c == 0x0457 || c == 0x045E ||
           c == 0x0491;
}

bool isCyrillicUpper(char32_t c)
{
    return (c >= 0x0410 && c <= 0x042F) || c == 0x0401 || c == 0x0404 || c == 0x0406 || c == 0x0407 || c == 0x040E ||
           c == 0x0490;
}

// The fifteen letters that make up most of Russian text: о е а и н т с р в л к м д п у.
bool isCommonLetter(char32_t c)
{
    constexpr char32_t Common[] = {0x043E, 0x0435, 0x0430, 0x0438, 0x043D, 0x0442, 0x0441, 0x0440,
                                   0x0432, 0x043B, 0x043A, 0x043C, 0x0434, 0x043F, 0x0443};
    return std::ranges::find(Common, c) != std::end(Common);
}

// Punctuation a Russian text uses: no sign of a wrong code page, nor of a right one.
bool isTextPunctuation(char32_t c)
{
    constexpr char32_t Punctuation[] = {0x00AB, 0x00BB, 0x2014, 0x2013, 0x2116, 0x201C, 0x201D, 0x201E, 0x2026, 0x2018,
                                        0x2019, 0x2022, 0x00A0, 0x00B0, 0x00B7, 0x00A9, 0x00B1, 0x00A7, 0x00AD};
    return std::ranges::find(Punctuation, c) != std::end(Punctuation);
}

} // namespace

std::string_view codePageName(CodePage page)
{
    switch (page) {
    case CodePage::Windows1251:
        return "Windows-1251";
    case CodePage::Koi8R:
        return "KOI8-R";
    case CodePage::Cp866:
        return "CP866";
    case CodePage::Iso8859_5:
        return "ISO-8859-5";
    }
    return {};
}

std::string codePageToUtf8(std::string_view text, CodePage page)
{
    if (page == CodePage::Windows1251) {
        return windows1251ToUtf8(text);
    }
    std::string out;
    out.reserve(text.size() * 2);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            appendUtf8(upperHalfCharacter(byte, page), out);
        }
    }
    return out;
}

int codePageByteOf(char32_t c, CodePage page)
{
    if (page == CodePage::Windows1251 || c < 0x80) {
        return windows1251ByteOf(c);
    }
    // The letters, most of a Russian text, by a table made once; anything else by a look through.
    static const auto letters = [] {
        std::array<std::array<unsigned char, 0x60>, 4> made{};
        for (int at = 1; at < 4; ++at) {
            for (int byte = 0x80; byte < 0x100; ++byte) {
                const char32_t letter = upperHalfCharacter(static_cast<unsigned char>(byte), AllCodePages[at]);
                if (letter >= 0x0400 && letter < 0x0460) {
                    made[at][letter - 0x0400] = static_cast<unsigned char>(byte);
                }
            }
        }
        return made;
    }();
    if (c >= 0x0400 && c < 0x0460) {
        const unsigned char byte = letters[static_cast<std::size_t>(page)][c - 0x0400];
        return byte != 0 ? byte : -1;
    }
    for (int byte = 0x80; byte < 0x100; ++byte) {
        if (upperHalfCharacter(static_cast<unsigned char>(byte), page) == c) {
            return byte;
        }
    }
    return -1;
}

namespace {

// What each upper-half byte is in each code page, worked out once: the guess looks at every byte.
enum class ByteClass : unsigned char { Common, Lower, CommonUpper, Upper, Punctuation, Other };

struct ByteClasses
{
    ByteClass of[4][128];
};

const ByteClasses& byteClasses()
{
    static const ByteClasses classes = [] {
        ByteClasses made{};
        for (int page = 0; page < 4; ++page) {
            for (int byte = 0x80; byte < 0x100; ++byte) {
                const char32_t c = upperHalfCharacter(static_cast<unsigned char>(byte), AllCodePages[page]);
                made.of[page][byte - 0x80] =
                    isCyrillicLower(c) ? (isCommonLetter(c) ? ByteClass::Common : ByteClass::Lower)
                    : isCyrillicUpper(c)
                        ? (isCommonLetter(c >= 0x0410 && c <= 0x042F ? c + 0x20 : c) ? ByteClass::CommonUpper
                                                                                     : ByteClass::Upper)
                    : isTextPunctuation(c) ? ByteClass::Punctuation
                                           : ByteClass::Other;
            }
        }
        return made;
    }();
    return classes;
}

} // namespace

void CodePageGuess::feed(std::string_view bytes)
{
    const ByteClasses& classes = byteClasses();
    const char* p = bytes.data();
    const char* const last = p + bytes.size();
    while (p != last) {
        // A run of ASCII counts only by its last byte: whether a letter, and a lower-case one, came
        // before the next byte above 127.
        const char* high = findHighByte(p, last);
        if (high != p) {
            m_afterUtf8Lead = false;
            const auto before = static_cast<unsigned char>(high[-1]);
            const bool letter = (before | 0x20) >= 'a' && (before | 0x20) <= 'z';
            for (int i = 0; i < Pages; ++i) {
                m_afterLetter[i] = letter;
                m_afterLower[i] = letter && before >= 'a';
            }
        }
        if (high == last) {
            break;
        }
        const auto byte = static_cast<unsigned char>(*high);
        p = high + 1;
        ++m_highBytes;
        // A Cyrillic letter in UTF-8 (0xD0 or 0xD1, then 0x80 to 0xBF) is rare in each code page.
        if (m_afterUtf8Lead && byte <= 0xBF) {
            ++m_utf8Letters;
        }
        m_afterUtf8Lead = byte == 0xD0 || byte == 0xD1;
        for (int i = 0; i < Pages; ++i) {
            const ByteClass kind = classes.of[i][byte - 0x80];
            switch (kind) {
            case ByteClass::Common:
                m_score[i] += 3;
                break;
            case ByteClass::Lower:
                m_score[i] += 1;
                break;
            case ByteClass::CommonUpper:
            case ByteClass::Upper:
                // A capital inside a word is what a wrong code page makes of a lower-case letter; a
                // text in capitals still has the common letters where the right code page reads it.
                m_score[i] +=
                    m_afterLower[i] ? -3 : (kind == ByteClass::CommonUpper ? 3 : 1) + (m_afterLetter[i] ? 0 : 1);
                break;
            case ByteClass::Punctuation:
                break;
            case ByteClass::Other:
                m_score[i] -= 4; // box drawing, controls, letters of other languages
                break;
            }
            m_afterLetter[i] = kind != ByteClass::Punctuation && kind != ByteClass::Other;
            m_afterLower[i] = kind == ByteClass::Common || kind == ByteClass::Lower;
        }
    }
}

CodePage CodePageGuess::guess() const
{
    int best = 0;
    for (int i = 1; i < Pages; ++i) {
        if (m_score[i] > m_score[best]) {
            best = i;
        }
    }
    // A few letters tell nothing for sure (a word or so reads in any of them); Windows-1251 is what
    // the window has always read.
    constexpr long Margin = 8;
    constexpr long Least = 20;
    // Text reads as letters, most of them common ones: 1.8 points a byte on average at least (2.5
    // to 2.7 in Russian sentences), which bytes of no text (a binary file, random letters: 1.3 to
    // 1.5) reach in no code page.
    const bool text = 5 * m_score[best] >= 9 * static_cast<long>(m_highBytes);
    // A file partly in UTF-8 reads as no one code page: it is left as the window has always read it.
    const bool mixed = m_utf8Letters * 20 > m_highBytes;
    return best != 0 && text && !mixed && m_score[best] >= Least && m_score[best] > m_score[0] + Margin
               ? AllCodePages[best]
               : CodePage::Windows1251;
}

} // namespace orbelin
