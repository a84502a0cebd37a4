#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define ORBELIN_SSE2 1
#endif

namespace orbelin {

// A blank: a space or a tab, in a question file's lines as between the words of a command.
constexpr bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The text without the blanks at either end.
constexpr std::string_view trimBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The byte searches of the reading, sixteen or eight bytes at a time: text is mostly bytes that end
// nothing and are plain ASCII, so most of it is passed over a word at a time.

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
// `Limit` (at most 0x80): the word test looks only for bytes below it. `highByte` becomes true when a
// byte above 127 stands before the one found, so a line's search also tells whether it is ASCII.
template <unsigned Limit> const char* findByte(const char* p, const char* last, const ByteSet& stops, bool& highByte)
{
    static_assert(Limit <= 0x80);
#ifdef ORBELIN_SSE2
    // Sixteen bytes at a time where the processor has the instructions for it (every x86-64 does).
    const __m128i limit = _mm_set1_epi8(static_cast<char>(Limit - 1));
    unsigned high = 0;
    while (last - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto low = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, limit), bytes)));
        const auto above = static_cast<unsigned>(_mm_movemask_epi8(bytes));
        if (low == 0) {
            high |= above;
            p += 16;
            continue;
        }
        const int before = std::countr_zero(low);
        high |= above & ((1u << before) - 1);
        const char* first = p + before;
        if (stops[static_cast<unsigned char>(*first)]) {
            highByte = highByte || high != 0;
            return first;
        }
        p = first + 1; // a byte below the limit that stops nothing, such as a tab
    }
    highByte = highByte || high != 0;
#endif
    std::uint64_t seen = 0;
    if constexpr (std::endian::native == std::endian::little) {
        while (last - p >= 8) {
            const std::uint64_t word = bytesearch::load(p);
            const std::uint64_t low = bytesearch::below(word, Limit);
            if (low == 0) {
                seen |= word;
                p += 8;
                continue;
            }
            const int before = std::countr_zero(low) / 8;
            const char* first = p + before;
            seen |= before == 0 ? 0 : word & (~std::uint64_t{0} >> (64 - 8 * before));
            if (stops[static_cast<unsigned char>(*first)]) {
                highByte = highByte || (seen & bytesearch::Highs) != 0;
                return first;
            }
            p = first + 1; // a byte below the limit that stops nothing, such as a tab
        }
    }
    while (p != last && !stops[static_cast<unsigned char>(*p)]) {
        seen |= static_cast<unsigned char>(*p);
        ++p;
    }
    highByte = highByte || (seen & bytesearch::Highs) != 0;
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
