#pragma once

#include "TextFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orbelin {

// What a line after the title line is, by its length and its first byte.
enum class LineKind {
    Separator,     // 0 or 1 bytes: restarts the answer numbering
    Question,      // "?..."
    CorrectAnswer, // "+..."
    Score,         // "=..."
    PlainAnswer,   // anything else
};

LineKind classify(std::string_view line);

// The text a line hands on to the page: the line without its marker, the whole line for a plain
// answer, nothing for a separator.
std::string_view handedText(LineKind kind, std::string_view line);

inline bool isAnswer(LineKind kind)
{
    return kind == LineKind::CorrectAnswer || kind == LineKind::PlainAnswer;
}

// One classified line, with the numbers as they stand after it has been counted.
struct QuestionLine {
    LineKind kind = LineKind::Separator;
    std::string_view text;       // handed-on text; valid until the next call of next()
    std::uint64_t lineNumber = 0; // 1 is the title line
    std::uint64_t question = 0;   // questions so far, so the current question's number
    std::uint64_t answer = 0;     // answers since the last separator line
};

// Sees the title and every later line of a reading pass as it is read.
class LineObserver
{
public:
    virtual ~LineObserver() = default;
    virtual void title(std::string_view title) = 0;
    // `whole` is the line as read, marker included.
    virtual void line(const QuestionLine& line, std::string_view whole) = 0;
};

// Tracks whether a byte stream is UTF-8 with at least one byte above 127.
class Utf8Detector
{
public:
    void feed(std::string_view bytes);
    bool isUtf8() const { return m_valid && m_sawHighByte; }
    // Valid UTF-8 so far, plain ASCII included.
    bool isValid() const { return m_valid; }

private:
    bool m_valid = true;
    bool m_sawHighByte = false;
};

// One reading pass over a question file: opens it, reads the title line, then hands out the later
// lines classified and counted. Both numbers start from 0 with every pass.
class QuestionPass
{
public:
    QuestionPass(const std::string& path, FileSystem& fs, LineEnds lineEnds);

    const std::string& title() const { return m_title; }
    // Reads and classifies the next line; false at the end of input.
    bool next(QuestionLine& line);
    // The whole line last read by next(), marker included; valid until the next call of next().
    const std::string& line() const { return m_line; }
    // True when everything read so far is UTF-8 holding at least one non-ASCII byte.
    bool isUtf8() const { return m_utf8.isUtf8(); }
    void close() { m_file.close(); }

private:
    TextFile m_file;
    std::string m_title;
    std::string m_line;
    Utf8Detector m_utf8;
    QuestionLine m_state;
};

} // namespace orbelin
