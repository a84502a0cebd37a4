#pragma once

#include "convert/files/TextFile.h"
#include "convert/text/Encoding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace orbelin {

// What a line after the title line is, by its length and its first byte.
enum class LineKind {
    Separator,     // 0 or 1 bytes: restarts the answer numbering
    Question,      // "?..."
    CorrectAnswer, // "+..."
    Score,         // "=..."
    PlainAnswer,   // anything else
};

// The kind of a line, from its first two bytes (or all of it, when shorter).
LineKind classify(std::string_view line);

// The text a line hands on to the page: the line without its marker, the whole line for a plain
// answer, nothing for a separator.
std::string_view handedText(LineKind kind, std::string_view line);

// What a plain answer's line means beyond the classic page, which shows it as an answer all the
// same: its first byte marks it for the modern page and the exports.
enum class LineMark {
    None,
    Explanation, // "!...": explains the question or the answer above it, shown once scored
    Section,     // "*...": opens a group of questions kept together, or a pool ("*5": each pupil gets 5)
};

// The mark of a line of the given kind, from its first two bytes (or all of it, when shorter). A
// marked line's text, as the pass hands it on, still begins with the mark's byte.
LineMark markOf(LineKind kind, std::string_view line);

inline bool isAnswer(LineKind kind)
{
    return kind == LineKind::CorrectAnswer || kind == LineKind::PlainAnswer;
}

struct QuestionLine;
// An answer on the modern page and in every export: a marked line is none there (the classic page
// alone shows it as an answer, numbered as one).
bool countsAsAnswer(const QuestionLine& line);

// One classified line, with the numbers as they stand after it has been counted. Its text follows
// in pieces (LineConsumer::text).
struct QuestionLine
{
    LineKind kind = LineKind::Separator;
    LineMark mark = LineMark::None; // of a plain answer's line
    // The bytes of the line its text leaves out: "?", "+" or "=", a separator line's 0 or 1 byte,
    // nothing for a plain answer. The line is this and then its text. Valid during
    // LineConsumer::line() only.
    std::string_view marker;
    std::uint64_t lineNumber = 0; // 1 is the title line
    std::uint64_t question = 0;   // questions so far, so the current question's number
    std::uint64_t answer = 0;     // answers since the last separator line
};

inline bool countsAsAnswer(const QuestionLine& line)
{
    return isAnswer(line.kind) && line.mark == LineMark::None;
}

// What one line's bytes were, and what ended it.
struct LineFacts
{
    LineBreak lineBreak = LineBreak::None;
    bool utf8Valid = true; // the whole line, marker included; plain ASCII is valid
    bool highByte = false; // a byte above 127
};

// A byte-order mark at the start of the file.
enum class ByteOrderMark { None, Utf8, Utf16LittleEndian, Utf16BigEndian };

// What a file's bytes hold beyond its lines. The line ends are counted as the file was read; NUL and Ctrl-Z bytes, and
// the line ends after them, only when the pass reads the whole file (ReadTo::FileEnd).
struct ByteFacts
{
    ByteOrderMark byteOrderMark = ByteOrderMark::None;
    bool unmarkedUtf16 = false; // UTF-16 all the same, told by its first bytes' zero bytes
    bool utf8 = false;          // every line valid UTF-8, and at least one byte above 127
    std::uint64_t loneCr = 0;
    std::uint64_t firstLoneCrLine = 0;
    std::uint64_t loneLf = 0;
    std::uint64_t firstLoneLfLine = 0;
    std::uint64_t nuls = 0;
    std::uint64_t firstNulLine = 0;
    std::uint64_t ctrlZLine = 0; // of the first Ctrl-Z; 0 for none
    bool bytesAfterCtrlZ = false;
};

// Sees a reading pass as it goes, the way a renderer sees a streaming parser's events: the title line,
// then every later line, each as its start, its text in pieces and its end; then the byte facts.
// No line is ever held whole.
class LineConsumer
{
public:
    virtual ~LineConsumer() = default;
    // The title line begins; its text (the whole line) follows.
    virtual void title() {}
    // A later line begins, classified and counted.
    virtual void line(const QuestionLine& line) { (void)line; }
    // A piece of the current line's text, never empty; valid during the call only.
    virtual void text(std::string_view piece) { (void)piece; }
    virtual void lineEnd(const LineFacts& facts) { (void)facts; }
    // After the last line.
    virtual void fileEnd(const ByteFacts& facts) { (void)facts; }
};

// How far a pass reads.
enum class ReadTo {
    InputEnd, // the lines: up to the end of input (Ctrl-Z, NUL, the file's end)
    FileEnd,  // and on to the file's end, for the byte facts beyond the end of input
};

// A running hash of what a pass reads (64-bit FNV-1a over the lines and what ends each), the same
// whatever the size of the pieces the bytes came in: two passes over a file that did not change
// between them give the same value.
class PassDigest
{
public:
    void feed(std::string_view bytes)
    {
        for (const char c : bytes) {
            m_hash = (m_hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
        }
    }
    std::uint64_t value() const { return m_hash; }

private:
    std::uint64_t m_hash = 0xCBF29CE484222325ULL;
};

// One reading pass over a question file: opens it, reads the title line, then the later lines
// classified and counted, handing everything to its consumers in file order. Both numbers start
// from 0 with every pass.
class QuestionPass
{
public:
    QuestionPass(const std::string& path, FileSystem& fs, ReadTo readTo = ReadTo::InputEnd);

    void add(LineConsumer& consumer) { m_consumers.push_back(&consumer); }

    // Reads the title line; once, first.
    void readTitle();
    // Reads every later line, then tells the consumers the byte facts.
    void readLines();
    // Reads the next later line, or once there is none tells the consumers the byte facts and
    // returns false: for a pass kept in step with another.
    bool readNextLine();
    // Questions read so far, and whether the byte facts have been told.
    std::uint64_t question() const { return m_state.question; }
    bool ended() const { return m_ended; }
    void run()
    {
        readTitle();
        readLines();
    }
    // Complete once readLines() has returned; the byte-order mark is known after readTitle().
    const ByteFacts& facts() const { return m_facts; }
    // What the pass has read (TextFile::digest): the title line alone, and every line up to the end
    // of input, once read.
    std::uint64_t titleDigest() const { return m_titleDigest; }
    std::uint64_t digest() const { return m_digest; }
    void close() { m_file.close(); }

private:
    void readLine(bool title);
    void countLineBreak(LineBreak lineBreak, std::uint64_t lineNumber);
    void readPastInputEnd();
    void hand(std::string_view text); // to the consumers only
    void deliver(const LinePiece& piece);

    TextFile m_file;
    ReadTo m_readTo;
    std::vector<LineConsumer*> m_consumers;
    std::array<char, 3> m_head{}; // the first bytes of the current line, for its kind
    Utf8Detector m_line;          // the current line's bytes
    bool m_valid = true;          // every line so far
    bool m_sawHighByte = false;
    LineBreak m_lastBreak = LineBreak::None;
    ByteFacts m_facts;
    QuestionLine m_state;
    std::uint64_t m_digest = 0;
    std::uint64_t m_titleDigest = 0;
    bool m_ended = false;
};

} // namespace orbelin
