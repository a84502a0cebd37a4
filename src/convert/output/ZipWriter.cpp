#include "convert/output/ZipWriter.h"

#include "convert/files/TextFileError.h"

#include <array>

namespace orbelin {

namespace {

constexpr std::uint32_t LocalHeader = 0x04034B50;
constexpr std::uint32_t DataDescriptor = 0x08074B50;
constexpr std::uint32_t CentralHeader = 0x02014B50;
constexpr std::uint32_t EndOfCentral = 0x06054B50;
constexpr std::uint16_t Version = 20;       // 2.0: stored entries, data descriptors
constexpr std::uint16_t Flags = 0x0808;     // sizes after the data; names in UTF-8
constexpr std::uint16_t DosDate = 0x0021;   // 1980-01-01: the same bytes for the same test
constexpr std::uint64_t Limit = 0xFFFFFFFF; // without zip64

void little(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

std::uint32_t checked(std::uint64_t value)
{
    if (value > Limit) {
        throw TextFileError(oscode::FileTooLarge, FileOp::Write);
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace

std::uint32_t crc32(std::uint32_t crc, std::string_view bytes)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (const char b : bytes) {
        crc = table[(crc ^ static_cast<unsigned char>(b)) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

void ZipWriter::put(std::string_view bytes)
{
    m_file.write(bytes);
    m_offset += bytes.size();
}

void ZipWriter::header(std::uint32_t signature, const Entry& entry, bool central)
{
    std::string out;
    little(out, signature, 4);
    if (central) {
        little(out, Version, 2); // made by
    }
    little(out, Version, 2);
    little(out, Flags, 2);
    little(out, 0, 2); // stored
    little(out, 0, 2); // time
    little(out, DosDate, 2);
    little(out, entry.crc, 4);
    little(out, entry.size, 4); // compressed
    little(out, entry.size, 4);
    little(out, entry.name.size(), 2);
    little(out, 0, 2); // extra field
    if (central) {
        little(out, 0, 2); // comment
        little(out, 0, 2); // disk
        little(out, 0, 2); // internal attributes
        little(out, 0, 4); // external attributes
        little(out, entry.offset, 4);
    }
    out += entry.name;
    put(out);
}

void ZipWriter::beginEntry(std::string_view name)
{
    m_entries.push_back({std::string(name), 0, 0, checked(m_offset)});
    m_crc = 0;
    m_size = 0;
    header(LocalHeader, m_entries.back(), false); // its CRC and size follow the data
}

void ZipWriter::write(std::string_view bytes)
{
    m_crc = crc32(m_crc, bytes);
    m_size += bytes.size();
    put(bytes);
}

void ZipWriter::endEntry()
{
    Entry& entry = m_entries.back();
    entry.crc = m_crc;
    entry.size = checked(m_size);
    std::string out;
    little(out, DataDescriptor, 4);
    little(out, entry.crc, 4);
    little(out, entry.size, 4);
    little(out, entry.size, 4);
    put(out);
}

void ZipWriter::finish()
{
    const std::uint32_t start = checked(m_offset);
    for (const Entry& entry : m_entries) {
        header(CentralHeader, entry, true);
    }
    std::string out;
    little(out, EndOfCentral, 4);
    little(out, 0, 2); // this disk
    little(out, 0, 2); // the directory's disk
    little(out, m_entries.size(), 2);
    little(out, m_entries.size(), 2);
    little(out, checked(m_offset) - start, 4);
    little(out, start, 4);
    little(out, 0, 2); // comment
    put(out);
}

} // namespace orbelin
