#pragma once

#include "convert/files/FileSystem.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace orbelin {

// What ended a line.
enum class LineBreak : std::uint8_t {
    CrLf,
    Cr,    // a CR without LF after it
    Lf,    // a LF without CR before it
    Nul,   // the end of input
    CtrlZ, // the end of input
    None,  // the end of the file
};

// A piece of a line, as much of it as the reader's buffer holds.
struct LinePiece
{
    std::string_view text;                 // valid until the next read
    bool ended = false;                    // the line's last piece, which may be empty; no other piece is
    bool highByte = false;                 // a byte above 127 in `text`
    LineBreak lineBreak = LineBreak::None; // what ended the line, once ended
};

// A text file of 8-bit characters, opened either for reading lines or for writing text. Its lines are
// the ones the teacher sees in any editor and in the window's source pane, which is the one reading
// rule of every route (the window, each output, the checker, the results): CR LF, a lone CR and a
// lone LF each end a line; the input ends at the first Ctrl-Z or NUL byte. Every
// operation that fails throws TextFileError; the destructor releases the file quietly, so a file is
// released on every path. A file written takes the place of the old one of its name only when
// closed: one given up on the way (an error, a signal) leaves the old one as it was.
class TextFile
{
public:
    static TextFile openRead(const std::string& path, FileSystem& fs = FileSystem::system());
    // Starts the file that replaces `path` when closed (see ReplaceMode).
    static TextFile create(const std::string& path, FileSystem& fs = FileSystem::system(),
                           ReplaceMode mode = ReplaceMode::Name, std::uint64_t sizeHint = 0);

    TextFile(TextFile&& other) noexcept;
    TextFile& operator=(TextFile&&) = delete;
    ~TextFile();

    // True when no byte is left, or the next byte is Ctrl-Z or NUL.
    bool eof();
    // Whether the first bytes read look like UTF-16 saved without a byte-order mark
    // (unmarkedUtf16Order), which no 8-bit reading makes sense of.
    bool unmarkedUtf16() const;
    // Reads the next line into `line`, without its terminator. At the end of input the line is empty.
    void readLine(std::string& line);
    // Hands out the next line a piece at a time, without holding it whole; after its last piece the
    // next call begins the next line.
    LinePiece readPiece();
    // From now on NUL and Ctrl-Z end no input: each is handed out as a line break of its own, for a
    // reader that wants to know what the file holds after the end of its input.
    void readPastInputEnd();

    // A 64-bit hash of every byte read so far, the same however the reads came: two readings of a
    // file that did not change in between give the same value. Each step is one to one in the hash
    // so far and in the word, so two readings of the same length that differ in a single word never
    // give the same value. A conversion compares its passes by it; it never leaves the run.
    std::uint64_t digest();

    // Appends the rest of the file's bytes, as they are stored, to `bytes`. False as soon as they
    // come to more than `limit`: then no more than one buffer beyond it has been read.
    bool readAll(std::string& bytes, std::size_t limit = std::string::npos);

    void write(std::string_view text)
    {
        if (text.size() > static_cast<std::size_t>(m_limit - m_put)) {
            writeSlow(text);
        } else if (!text.empty()) {
            std::memcpy(m_put, text.data(), text.size());
            m_put += text.size();
        }
    }
    // Writes `text` and CR LF.
    void writeLine(std::string_view text)
    {
        if (text.size() + 2 > static_cast<std::size_t>(m_limit - m_put)) {
            writeLineSlow(text);
            return;
        }
        if (!text.empty()) {
            std::memcpy(m_put, text.data(), text.size());
        }
        m_put[text.size()] = '\r';
        m_put[text.size() + 1] = '\n';
        m_put += text.size() + 2;
    }

    // Writes what is still buffered and closes the file; after it the object holds nothing.
    void close();

private:
    struct State;
    explicit TextFile(std::unique_ptr<State> state);

    bool fill();
    void flush();
    void writeSlow(std::string_view text);
    void writeLineSlow(std::string_view text);

    std::unique_ptr<State> m_state;
    // The written text's place in the buffer, kept here so that a write is a copy and no call.
    char* m_put = nullptr;
    char* m_limit = nullptr;
};

} // namespace orbelin
