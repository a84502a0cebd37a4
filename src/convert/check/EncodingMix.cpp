#include "convert/check/EncodingMix.h"

namespace orbelin::check {

std::optional<Finding> EncodingMix::take(Number line, const LineFacts& facts)
{
    if (m_reported || !facts.highByte) {
        return std::nullopt;
    }
    const bool utf8 = facts.utf8Valid;
    if (m_firstLine == 0) {
        m_firstLine = line;
        m_firstIsUtf8 = utf8;
        return std::nullopt;
    }
    if (utf8 == m_firstIsUtf8) {
        return std::nullopt;
    }
    m_reported = true;
    const std::string first = str(m_firstLine);
    if (m_language == Language::Russian) {
        const std::string what =
            utf8 ? "эта строка записана в UTF-8, а строка " + first + " — в другой кодировке (вероятно, Windows-1251)"
                 : "эта строка записана не в UTF-8, а строка " + first + " — в UTF-8";
        return Finding{line, Severity::Note,
                       what + ": в одном файле смешаны две кодировки, и на странице часть текста будет искажена; "
                              "сохраните весь файл в одной кодировке"};
    }
    const std::string what =
        utf8 ? "this line is in UTF-8, but line " + first + " is in another encoding (probably Windows-1251)"
             : "this line is not in UTF-8, but line " + first + " is";
    return Finding{line, Severity::Note,
                   what + ": the file mixes two encodings, and part of the text will be garbled on the page; save "
                          "the whole file in one encoding"};
}

} // namespace orbelin::check
