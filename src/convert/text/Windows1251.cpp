#include "convert/text/Windows1251.h"

#include "convert/text/ByteSearch.h"

#include <cstdint>

namespace orbelin {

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

} // namespace orbelin
