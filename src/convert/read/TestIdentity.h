#pragma once

// How a result code knows its test, whatever the teacher fixed after the pages went out: by the
// test's shape (every question's kind and number of answers, in order) and by a sketch of its
// questions' wording that a few fixed typos leave standing. The wording of answers and bands, the
// title, empty lines and which answers are right are no part of it: a code survives their fixes, and
// is marked with the key the question file holds then (the key's own print says whether it changed).

#include "convert/read/QuestionKind.h"
#include "convert/text/PageHash.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbelin {

// One question as the identity sees it.
struct QuestionPrint
{
    QuestionKind kind = QuestionKind::Choice;
    std::uint64_t answers = 0; // 0: nothing to answer
    std::uint32_t wording = 0; // WordingHash of its text
    std::uint32_t pool = 0;    // the pool it is drawn from, from 1; 0 for none (the shape says it)
};

// A question's wording: the letters and digits a reader sees in its text (tags left out, references
// decoded, capitals folded as typed answers are), so spaces, punctuation and markup may change.
class WordingHash : private FoldedVariants
{
public:
    WordingHash() : m_folder(*this) {}
    void feed(std::string_view utf8) { m_folder.feed(utf8); }
    // Ends the text.
    std::uint32_t value();

private:
    void folded(std::string_view bytes) override;
    void variantEnd() override {}

    TypedAnswerFolder m_folder;
    PageHash m_hash; // streamed: a question's line may be longer than memory
};

// Questions whose wording falls into one group of the sketch: the 1st, 5th, 9th, ... in the first.
constexpr unsigned SketchGroups = 4;
constexpr unsigned SketchGroupBits = 4;

struct TestIdentity
{
    std::uint32_t shape = 0;  // a hash of the shape
    std::uint32_t sketch = 0; // SketchGroups groups of SketchGroupBits, the first group highest
    std::size_t worded = 0;   // questions with a number (the answers above the first have none)

    // The hash of the shape in hexadecimal, which a code's check value is made with.
    std::string shapeText() const;
    // Whether a code's sketch is this test's: every group the same, or all but one when every group
    // has a question, so fixing the wording of questions of one group keeps the codes.
    bool sketchFits(std::uint32_t codeSketch) const;
};

// A test's identity made a question at a time, in order, so that a page need not keep its questions.
class IdentityBuilder
{
public:
    void add(const QuestionPrint& question);
    TestIdentity identity() const;

private:
    PageHash m_shape;
    PageHash m_groups[SketchGroups];
    std::size_t m_questions = 0;
};

TestIdentity identityOf(const std::vector<QuestionPrint>& questions);

// The print of a test's key: which answers are right, its typed variants and its numbers, written as
// text by each question in turn, and hashed as it comes (a variant may be longer than memory).
class KeyPrint
{
public:
    void question(std::uint64_t number) { feed(';' + std::to_string(number) + ':'); }
    void right(std::uint64_t answer) { feed(std::to_string(answer) + ','); }
    void variant(std::string_view folded)
    {
        variantPart(folded);
        variantEnd();
    }
    // A variant a piece at a time, then its end.
    void variantPart(std::string_view folded) { feed(folded); }
    void variantEnd() { feed("|"); }
    void range(const NumberAnswer& number) { feed(decimalText(number.low) + ".." + decimalText(number.high)); }
    std::uint32_t value() const { return m_hash.value(); }

private:
    void feed(std::string_view text) { m_hash.feed(text); }

    PageHash m_hash;
};

} // namespace orbelin
