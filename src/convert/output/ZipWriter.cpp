#include "convert/output/ZipWriter.h"

#include "convert/files/TextFileError.h"

#include <array>
#include <new>
#include <zlib.h>

namespace orbelin {

namespace {

constexpr std::uint32_t LocalHeader = 0x04034B50;
constexpr std::uint32_t DataDescriptor = 0x08074B50;
constexpr std::uint32_t CentralHeader = 0x02014B50;
constexpr std::uint32_t EndOfCentral = 0x06054B50;
constexpr std::uint16_t Version = 20; // 2.0: deflated entries, data descriptors
constexpr std::uint16_t Deflated = 8;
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

// One entry's raw deflate stream (no zlib header: zip names the method itself), at zlib's default
// level. The same zlib gives the same bytes for the same text on every system.
class ZipWriter::Deflater
{
public:
    Deflater()
    {
        if (deflateInit2(&m_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            throw std::bad_alloc();
        }
    }
    ~Deflater() { deflateEnd(&m_stream); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Compresses the bytes and hands what comes out to `out`; Z_FINISH ends the entry's stream and
    // readies it for the next.
    template <typename Out> void deflate(std::string_view bytes, int flush, Out&& out)
    {
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        m_stream.avail_in = static_cast<uInt>(bytes.size());
        int status = Z_OK;
        do {
            m_stream.next_out = reinterpret_cast<Bytef*>(m_buffer.data());
            m_stream.avail_out = static_cast<uInt>(m_buffer.size());
            status = ::deflate(&m_stream, flush);
            out(std::string_view(m_buffer.data(), m_buffer.size() - m_stream.avail_out));
        } while (m_stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
        if (flush == Z_FINISH) {
            deflateReset(&m_stream);
        }
    }

private:
    z_stream m_stream{};
    std::array<char, 64 * 1024> m_buffer{};
};

ZipWriter::ZipWriter(TextFile& file) : m_file(file), m_deflater(std::make_unique<Deflater>()) {}

ZipWriter::~ZipWriter() = default;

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
    little(out, Deflated, 2);
    little(out, 0, 2); // time
    little(out, DosDate, 2);
    little(out, entry.crc, 4);
    little(out, entry.compressed, 4);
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
    m_entries.push_back({std::string(name), 0, 0, 0, checked(m_offset)});
    m_crc = 0;
    m_size = 0;
    header(LocalHeader, m_entries.back(), false); // its CRC and sizes follow the data
    m_entryStart = m_offset;
}

void ZipWriter::write(std::string_view bytes)
{
    m_crc = crc32(m_crc, bytes);
    m_size += bytes.size();
    // zlib counts a piece in 32 bits.
    for (std::size_t at = 0; at < bytes.size(); at += 0x40000000) {
        m_deflater->deflate(bytes.substr(at, 0x40000000), Z_NO_FLUSH, [this](std::string_view out) {
            if (!out.empty()) {
                put(out);
            }
        });
    }
}

void ZipWriter::endEntry()
{
    m_deflater->deflate({}, Z_FINISH, [this](std::string_view out) {
        if (!out.empty()) {
            put(out);
        }
    });
    Entry& entry = m_entries.back();
    entry.crc = m_crc;
    entry.size = checked(m_size);
    entry.compressed = checked(m_offset - m_entryStart);
    std::string out;
    little(out, DataDescriptor, 4);
    little(out, entry.crc, 4);
    little(out, entry.compressed, 4);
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
