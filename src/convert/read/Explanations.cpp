#include "convert/read/Explanations.h"

namespace orbelin {

void ExplanationReader::line(const QuestionLine& line)
{
    const bool explanation = line.kind == LineKind::PlainAnswer && line.mark == LineMark::Explanation;
    if (line.kind == LineKind::Question) {
        m_question = line.question;
        m_answers = 0;
    }
    // An explanation goes on with the one above it when nothing else came between; the answer it
    // follows stays the same then.
    m_continues = explanation && m_lastExplained;
    if (countsAsAnswer(line)) {
        m_afterAnswer = ++m_answers;
    } else if (!explanation) {
        m_afterAnswer = 0;
    }
    m_explains = explanation;
    m_lastExplained = explanation;
    m_first = explanation;
    m_blank = true;
}

std::string_view ExplanationReader::text(std::string_view piece)
{
    if (!m_explains) {
        return piece;
    }
    if (m_first) {
        m_first = false;
        piece.remove_prefix(1); // the "!"
    }
    for (const char c : piece) {
        if (c != ' ' && c != '\t') {
            m_blank = false;
        }
    }
    return piece;
}

void ExplanationReader::lineEnd()
{
    m_first = false;
}

} // namespace orbelin
