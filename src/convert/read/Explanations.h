#pragma once

// Which explanation a "!" line gives, decided here once for the modern page, the exports and the
// checker: the page shows an explanation once it has scored the question, the exports carry it as
// their platform's feedback. The classic page shows such a line as an answer, as it always has.

#include "convert/read/QuestionKind.h"
#include "convert/read/QuestionPass.h"

#include <cstdint>
#include <string_view>

namespace orbelin {

// Where an explanation belongs: its question (by number, 0 for the answers above the first
// question), and the answer it explains, numbered as the modern page numbers them (from 1, marked
// lines left out); 0 for the question's own explanation.
struct ExplanationPlace
{
    std::uint64_t question = 0;
    std::uint64_t answer = 0;

    bool operator==(const ExplanationPlace&) const = default;
};

// Whether an answer of a question of this kind can have an explanation of its own: a choice, of one
// answer or of all that apply. A typed or number question's answer is its key, which the pupil never
// sees, so a "!" line under it explains the question.
inline bool explainsAnswers(QuestionKind kind)
{
    return kind == QuestionKind::Choice || kind == QuestionKind::AllThatApply;
}

// Follows a pass's lines and says where each "!" line belongs. Directly under an answer, or under
// further "!" lines below one, it explains that answer (when its question's kind lets it); anywhere
// else in a question (under the question line, after an empty line, under a score line) it explains
// the question. All the lines of one place are the paragraphs of one explanation.
class ExplanationReader
{
public:
    // A line begins, classified and counted.
    void line(const QuestionLine& line);
    // A piece of the current line's text; for an explanation line, what it shows: the first piece
    // without the "!" (and then possibly empty).
    std::string_view text(std::string_view piece);
    void lineEnd();

    // Whether the current line is an explanation.
    bool explains() const { return m_explains; }
    // Where the current explanation line belongs, given its question's shape.
    ExplanationPlace place(const QuestionShape& shape) const
    {
        return {m_question, explainsAnswers(shape.kind()) ? m_afterAnswer : 0};
    }
    // Once the current explanation line has ended: it shows nothing but blanks.
    bool blank() const { return m_blank; }
    // The current explanation line follows another of the same place directly.
    bool continues() const { return m_continues; }

private:
    std::uint64_t m_question = 0;
    std::uint64_t m_answers = 0;     // the question's answers so far, marked lines left out
    std::uint64_t m_afterAnswer = 0; // the answer the lines since it follow; 0 for none
    bool m_explains = false;
    bool m_lastExplained = false; // the line before was an explanation
    bool m_continues = false;
    bool m_first = false; // the current line's first piece is still to come
    bool m_blank = true;
};

} // namespace orbelin
