#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace orbelin {

// The byte searches of the reading, eight bytes at a time: text is mostly bytes that end nothing and
// are plain ASCII, so most words of eight bytes are passed over with one test.

// Bytes a search stops at, by value.
using ByteSet = std::array<bool, 256>;

namespace bytesearch {

constexpr std::uint64_t Ones = 0x0101010101010101;
constexpr std::uint64_t Highs = Ones * 0x80;

inline std::uint64_t load(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The lowest high bit set marks the first byte below `limit` among the eight (higher ones may be set
// by a borrow). `limit` is at most 0x80.
inline std::uint64_t below(std::uint64_t word, unsigned limit)
{
    return (word - Ones * limit) & ~word & Highs;
}

} // namespace bytesearch

// The first byte from `p` on that is in `stops`, or `last`. Every byte in `stops` must be below
// `Limit` (at most 0x80): the word test looks only for bytes below it.
template <unsigned Limit>
const char* findByte(const char* p, const char* last, const ByteSet& stops)
{
    static_assert(Limit <= 0x80);
    if constexpr (std::endian::native == std::endian::little) {
        while (last - p >= 8) {
            const std::uint64_t low = bytesearch::below(bytesearch::load(p), Limit);
            if (low == 0) {
                p += 8;
                continue;
            }
            const char* first = p + std::countr_zero(low) / 8;
            if (stops[static_cast<unsigned char>(*first)]) {
                return first;
            }
            p = first + 1; // a byte below the limit that stops nothing, such as a tab
        }
    }
    while (p != last && !stops[static_cast<unsigned char>(*p)]) {
        ++p;
    }
    return p;
}

// The first byte above 127 from `p` on, or `last`.
inline const char* findHighByte(const char* p, const char* last)
{
    if constexpr (std::endian::native == std::endian::little) {
        while (last - p >= 8) {
            const std::uint64_t high = bytesearch::load(p) & bytesearch::Highs;
            if (high != 0) {
                return p + std::countr_zero(high) / 8;
            }
            p += 8;
        }
    }
    while (p != last && static_cast<unsigned char>(*p) < 0x80) {
        ++p;
    }
    return p;
}

} // namespace orbelin
