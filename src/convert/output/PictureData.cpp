/*
 * Appends bytes as base64 text, three bytes to four digits, and builds on that the data URI that
 * carries a picture inside a page; both add to the end of the caller's string and leave what it
 * held.
 */
#include "convert/output/PictureData.h"

#include <cstdint>

namespace orbelin {

void appendBase64(std::string_view b, std::string& out)
{
    static constexpr std::string_view Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    out.reserve(out.size() + (b.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= b.size(); i += 3) {
        const std::uint32_t v = static_cast<unsigned char>(b[i]) << 16 | static_cast<unsigned char>(b[i + 1]) << 8 |
                                static_cast<unsigned char>(b[i + 2]);
        out += Digits[v >> 18 & 63];
        out += Digits[v >> 12 & 63];
        out += Digits[v >> 6 & 63];
        out += Digits[v & 63];
    }
    if (i < b.size()) {
        const bool two = i + 1 < b.size();
        // One or two bytes are left: missing bits count as zero and "=" fills the group to four,
        // so "M" gives "TQ==" and "Ma" gives "TWE=".
        const std::uint32_t v =
            static_cast<unsigned char>(b[i]) << 16 | (two ? static_cast<unsigned char>(b[i + 1]) << 8 : 0);
        out += Digits[v >> 18 & 63];
        out += Digits[v >> 12 & 63];
        out += two ? Digits[v >> 6 & 63] : '=';
        out += '=';
    }
}

void appendDataUri(const Picture& picture, std::string& out)
{
    out += "data:";
    out += picture.type;
    out += ";base64,";
    appendBase64(picture.bytes, out);
}

} // namespace orbelin
