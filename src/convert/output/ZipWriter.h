#pragma once

#include "convert/files/TextFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orbelin {

// A zip archive written as it goes, its entries compressed with zlib's deflate as they come and each
// followed by its CRC-32 and sizes, so that no entry is ever held whole. Writes through the file
// layer like every other output. Entries and the archive stay below 4 GiB (no zip64): a larger one
// throws.
class ZipWriter
{
public:
    explicit ZipWriter(TextFile& file);
    ~ZipWriter();

    void beginEntry(std::string_view name);
    void write(std::string_view bytes);
    void writeLine(std::string_view line)
    {
        write(line);
        write("\r\n");
    }
    void endEntry();
    // The central directory, after the last entry.
    void finish();

private:
    struct Entry
    {
        std::string name;
        std::uint32_t crc = 0;
        std::uint32_t size = 0;
        std::uint32_t compressed = 0;
        std::uint32_t offset = 0;
    };
    class Deflater; // zlib's stream, ended on every path

    void put(std::string_view bytes);
    void header(std::uint32_t signature, const Entry& entry, bool central);

    TextFile& m_file;
    std::unique_ptr<Deflater> m_deflater;
    std::vector<Entry> m_entries;
    std::uint64_t m_offset = 0;
    std::uint64_t m_entryStart = 0; // where the open entry's data begins
    std::uint64_t m_size = 0;
    std::uint32_t m_crc = 0;
};

// The CRC-32 of zip (and PNG, gzip): polynomial 0xEDB88320, continued from `crc` over `bytes`.
std::uint32_t crc32(std::uint32_t crc, std::string_view bytes);

} // namespace orbelin
