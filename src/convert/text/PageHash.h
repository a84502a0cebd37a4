#pragma once

// The hash of the modern page's answer keys and of the result codes' check value: 32-bit FNV-1a over
// UTF-8 bytes, then a mixing step. The page's script (hash in output/modern/pure.js) hashes the same
// bytes the same way.

#include <cstdint>
#include <string_view>

namespace orbelin {

class PageHash
{
public:
    void feed(std::string_view bytes)
    {
        for (const char c : bytes) {
            m_h ^= static_cast<unsigned char>(c);
            m_h *= 0x01000193u;
        }
    }
    std::uint32_t value() const
    {
        std::uint32_t h = m_h;
        h ^= h >> 16;
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
        h *= 0xC2B2AE35u;
        h ^= h >> 16;
        return h;
    }

private:
    std::uint32_t m_h = 0x811C9DC5u;
};

inline std::uint32_t pageHash(std::string_view bytes)
{
    PageHash hash;
    hash.feed(bytes);
    return hash.value();
}

} // namespace orbelin
