#include "QuestionFile.h"

namespace orbelin {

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

    QuestionLine& s = m_state;
    ++s.lineNumber;
    s.kind = classify(m_line);
    s.text = handedText(s.kind, m_line);
    if (s.kind == LineKind::Separator) {
        s.answer = 0;
    } else if (s.kind == LineKind::Question) {
        ++s.question;
    } else if (isAnswer(s.kind)) {
        ++s.answer;
    }
    line = s;
    return true;
}

} // namespace orbelin
