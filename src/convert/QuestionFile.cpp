#include "QuestionFile.h"

#include <cstdint>
#include <cstring>

namespace orbelin {

namespace {

// True when none of the eight bytes at `p` is above 127.
bool isAsciiWord(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return (word & 0x8080808080808080) == 0;
}

} // namespace

LineKind classify(std::string_view line)
{
    if (line.size() < 2) {
        return LineKind::Separator;
    }
    switch (line.front()) {
    case '?':
        return LineKind::Question;
    case '+':
        return LineKind::CorrectAnswer;
    case '=':
        return LineKind::Score;
    default:
        return LineKind::PlainAnswer;
    }
}

std::string_view handedText(LineKind kind, std::string_view line)
{
    switch (kind) {
    case LineKind::Separator:
        return {};
    case LineKind::PlainAnswer:
        return line;
    default:
        return line.substr(1);
    }
}

void Utf8Detector::feed(std::string_view bytes)
{
    // Checked a line at a time: a line break can never stand inside a valid multi-byte sequence.
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (m_valid && i < n) {
        // Plain ASCII, most of most files, is passed over eight bytes at a time; fewer than eight
        // left are tested as the line's last eight bytes, overlapping bytes already passed.
        while (n - i >= 8 && isAsciiWord(bytes.data() + i)) {
            i += 8;
        }
        if (i == n || (n - i < 8 && n >= 8 && isAsciiWord(bytes.data() + n - 8))) {
            break;
        }
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        m_sawHighByte = true;
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80; // no overlong forms
            high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF; // nothing beyond U+10FFFF
        } else {
            m_valid = false;
            break;
        }
        if (i + length > n) {
            m_valid = false;
            break;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            const bool ok = k == 1 ? (c >= low && c <= high) : (c >= 0x80 && c <= 0xBF);
            if (!ok) {
                m_valid = false;
                break;
            }
        }
        i += length;
    }
}

QuestionPass::QuestionPass(const std::string& path, FileSystem& fs, LineEnds lineEnds)
    : m_file(TextFile::openRead(path, fs, lineEnds))
{
    m_file.readLine(m_title);
    m_utf8.feed(m_title);
    m_state.lineNumber = 1;
}

bool QuestionPass::next(QuestionLine& line)
{
    if (m_file.eof()) {
        return false;
    }
    m_file.readLine(m_line);
    m_utf8.feed(m_line);

    const LineKind kind = classify(m_line);
    std::uint64_t question = m_state.question;
    std::uint64_t answer = m_state.answer;
    if (kind == LineKind::Separator) {
        answer = 0;
    } else if (kind == LineKind::Question) {
        ++question;
    } else if (isAnswer(kind)) {
        ++answer;
    }
    const std::string_view text = handedText(kind, m_line);
    const std::uint64_t lineNumber = m_state.lineNumber + 1;
    // Both copies are stored field by field from the values at hand. Copying one struct into the
    // other reads fields back right after they were stored, in wider pieces than they were
    // written, and that stalls the processor on every line.
    for (QuestionLine* counted : {&m_state, &line}) {
        counted->kind = kind;
        counted->text = text;
        counted->lineNumber = lineNumber;
        counted->question = question;
        counted->answer = answer;
    }
    return true;
}

} // namespace orbelin
