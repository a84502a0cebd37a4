#include "convert/files/TextFile.h"

#include "convert/text/ByteSearch.h"
#include "convert/text/Encoding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace orbelin {

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char CtrlZ = '\x1a';
constexpr char NUL = '\0';

// Large enough that a 100 MiB question file costs few system calls; a line may span any number of fills.
constexpr std::size_t BufferSize = 64 * 1024;

constexpr ByteSet lineStops()
{
    ByteSet stops{};
    for (const char c : {CR, LF, CtrlZ, NUL}) {
        stops[static_cast<unsigned char>(c)] = true;
    }
    return stops;
}

constexpr ByteSet LineStops = lineStops();

// Every byte that can end a line or the input (CR, LF, NUL, Ctrl-Z) is below 0x1B.
constexpr unsigned StopLimit = 0x1B;

// The hash behind digest(): four lanes of eight bytes each, taken 32 bytes at a time over whole
// buffers, so the hash costs a fraction of a cycle a byte and no call per line.
class ByteDigest
{
public:
    void feed(const char* bytes, std::size_t size)
    {
        m_length += size;
        if (m_held != 0) {
            const std::size_t more = std::min(Block - m_held, size);
            std::memcpy(m_carry.data() + m_held, bytes, more);
            m_held += more;
            bytes += more;
            size -= more;
            if (m_held < Block) {
                return;
            }
            block(m_carry.data());
            m_held = 0;
        }
        std::array<std::uint64_t, 4> lanes = m_lanes; // in registers, apart from the bytes
        for (; size >= Block; bytes += Block, size -= Block) {
            for (std::size_t i = 0; i < lanes.size(); ++i) {
                lanes[i] = mix(lanes[i], word(bytes + 8 * i));
            }
        }
        m_lanes = lanes;
        if (size != 0) {
            std::memcpy(m_carry.data(), bytes, size);
        }
        m_held = size;
    }

    std::uint64_t value() const
    {
        std::array<std::uint64_t, 4> lanes = m_lanes;
        std::array<char, Block> last{};
        std::memcpy(last.data(), m_carry.data(), m_held);
        for (std::size_t i = 0; 8 * i < m_held; ++i) {
            lanes[i] = mix(lanes[i], word(last.data() + 8 * i));
        }
        std::uint64_t hash = 0x27D4EB2F165667C5ULL;
        for (const std::uint64_t lane : lanes) {
            hash = mix(hash, lane);
        }
        return mix(hash, m_length);
    }

private:
    static constexpr std::size_t Block = 32;

    void block(const char* bytes)
    {
        for (std::size_t i = 0; i < m_lanes.size(); ++i) {
            m_lanes[i] = mix(m_lanes[i], word(bytes + 8 * i));
        }
    }
    static std::uint64_t word(const char* bytes)
    {
        std::uint64_t w;
        std::memcpy(&w, bytes, 8);
        return w;
    }
    // One multiply a word: each lane's chain is short, and the four run side by side.
    static std::uint64_t mix(std::uint64_t hash, std::uint64_t w)
    {
        return std::rotl(hash ^ w, 29) * 0x9E3779B97F4A7C15ULL;
    }

    std::array<std::uint64_t, 4> m_lanes{0x27D4EB2F165667C5ULL, 0x165667B19E3779F9ULL, 0x85EBCA77C2B2AE63ULL,
                                         0x9E3779B97F4A7C15ULL};
    std::uint64_t m_length = 0;
    std::array<char, Block> m_carry{}; // the bytes after the last whole block
    std::size_t m_held = 0;
};

} // namespace

struct TextFile::State
{
    FileSystem& fs;
    FileSystem::Handle handle;
    bool writing = false;
    bool pastInputEnd = false; // NUL and Ctrl-Z are line breaks of their own
    // Left uninitialised: only bytes read or written are ever looked at.
    std::array<char, BufferSize> buffer;
    std::size_t pos = 0; // next unread byte (output goes through TextFile::m_put)
    std::size_t end = 0; // end of buffered input
    bool atEnd = false;  // the file has no bytes left beyond the buffer
    bool filled = false; // once: the first bytes are looked at for UTF-16 without a byte-order mark
    bool unmarkedUtf16 = false;
    std::size_t hashedTo = 0; // the buffer's bytes before it are in the digest
    ByteDigest digest;

    // Takes the bytes read since the last time into the digest.
    void hashRead()
    {
        digest.feed(buffer.data() + hashedTo, pos - hashedTo);
        hashedTo = pos;
    }

    State(FileSystem& fileSystem, FileSystem::Handle file) : fs(fileSystem), handle(file) {}
};

TextFile::TextFile(std::unique_ptr<State> state) : m_state(std::move(state)) {}

TextFile::TextFile(TextFile&& other) noexcept = default;

TextFile::~TextFile()
{
    if (!m_state) {
        return;
    }
    // Only reached when an error is on its way, or a file was given up: a page started is thrown away.
    m_state->fs.discard(m_state->handle);
}

TextFile TextFile::openRead(const std::string& path, FileSystem& fs)
{
    return TextFile(std::make_unique<State>(fs, fs.openRead(path)));
}

TextFile TextFile::create(const std::string& path, FileSystem& fs, ReplaceMode mode, std::uint64_t sizeHint)
{
    auto state = std::make_unique<State>(fs, fs.openReplacement(path, mode, sizeHint));
    state->writing = true;
    TextFile file(std::move(state));
    file.m_put = file.m_state->buffer.data();
    file.m_limit = file.m_put + file.m_state->buffer.size();
    return file;
}

bool TextFile::fill()
{
    State& s = *m_state;
    if (s.atEnd) {
        return false;
    }
    if (!s.writing) {
        s.hashRead();
        s.hashedTo = 0;
    }
    s.pos = 0;
    s.end = s.fs.read(s.handle, s.buffer.data(), s.buffer.size());
    s.atEnd = s.end == 0;
    if (!s.filled) {
        s.filled = true;
        s.unmarkedUtf16 = unmarkedUtf16Order({s.buffer.data(), s.end - s.end % 2}) != Utf16Order::None;
    }
    return !s.atEnd;
}

bool TextFile::unmarkedUtf16() const
{
    return m_state->unmarkedUtf16;
}

bool TextFile::eof()
{
    State& s = *m_state;
    if (s.pos == s.end && !fill()) {
        return true;
    }
    const char next = s.buffer[s.pos];
    return next == CtrlZ || next == NUL;
}

void TextFile::readLine(std::string& line)
{
    line.clear();
    LinePiece piece;
    do {
        piece = readPiece();
        line += piece.text;
    } while (!piece.ended);
}

LinePiece TextFile::readPiece()
{
    State& s = *m_state;
    LinePiece piece;
    piece.ended = true;
    if (s.pos == s.end && !fill()) {
        return piece;
    }
    const char* begin = s.buffer.data() + s.pos;
    const char* last = s.buffer.data() + s.end;
    const char* stop = findByte<StopLimit>(begin, last, LineStops, piece.highByte);
    piece.text = std::string_view(begin, static_cast<std::size_t>(stop - begin));
    s.pos += piece.text.size();
    if (stop == last) {
        piece.ended = false;
        return piece;
    }
    switch (*stop) {
    case CR:
        if (stop + 1 == last && !piece.text.empty()) {
            piece.ended = false; // whether LF follows takes a read, which would overwrite the piece
            return piece;
        }
        ++s.pos;
        if ((s.pos < s.end || fill()) && s.buffer[s.pos] == LF) {
            ++s.pos;
            piece.lineBreak = LineBreak::CrLf;
        } else {
            piece.lineBreak = LineBreak::Cr;
        }
        return piece;
    case LF:
        ++s.pos;
        piece.lineBreak = LineBreak::Lf;
        return piece;
    default: // NUL or Ctrl-Z: the input is over for good, the byte stays the next one
        piece.lineBreak = *stop == NUL ? LineBreak::Nul : LineBreak::CtrlZ;
        if (s.pastInputEnd) {
            ++s.pos;
        }
        return piece;
    }
}

std::uint64_t TextFile::digest()
{
    m_state->hashRead();
    return m_state->digest.value();
}

void TextFile::readPastInputEnd()
{
    m_state->pastInputEnd = true;
}

bool TextFile::readAll(std::string& bytes, std::size_t limit)
{
    State& s = *m_state;
    while (s.pos < s.end || fill()) {
        bytes.append(s.buffer.data() + s.pos, s.end - s.pos);
        s.pos = s.end;
        if (bytes.size() > limit) {
            return false;
        }
    }
    return true;
}

void TextFile::writeSlow(std::string_view text)
{
    while (text.size() > static_cast<std::size_t>(m_limit - m_put)) { // the text fills the buffer
        const auto n = static_cast<std::size_t>(m_limit - m_put);
        std::memcpy(m_put, text.data(), n);
        m_put += n;
        text.remove_prefix(n);
        flush();
    }
    if (!text.empty()) {
        std::memcpy(m_put, text.data(), text.size());
        m_put += text.size();
    }
}

void TextFile::writeLineSlow(std::string_view text)
{
    write(text);
    write("\r\n");
}

void TextFile::flush()
{
    State& s = *m_state;
    char* const start = s.buffer.data();
    if (m_put != start) {
        const auto n = static_cast<std::size_t>(m_put - start);
        m_put = start;
        s.fs.write(s.handle, start, n);
    }
}

void TextFile::close()
{
    if (!m_state) {
        return;
    }
    // The handle goes with the state whether or not the last write or the close succeeds.
    std::unique_ptr<State> state = std::move(m_state);
    char* const put = std::exchange(m_put, nullptr);
    m_limit = nullptr;
    try {
        const auto buffered = state->writing ? static_cast<std::size_t>(put - state->buffer.data()) : 0;
        if (buffered > 0) {
            state->fs.write(state->handle, state->buffer.data(), buffered);
        }
    } catch (...) {
        state->fs.discard(state->handle);
        throw;
    }
    state->fs.close(state->handle);
}

} // namespace orbelin
