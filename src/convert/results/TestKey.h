#pragma once

// What marking a class's codes needs of a question file: every question's kind and right answers
// as the modern page scores them, short plain texts to name questions and answers in the report,
// and the score bands.

#include "convert/read/FileFacts.h"
#include "convert/read/QuestionKind.h"
#include "convert/read/QuestionModel.h"
#include "convert/read/QuestionPass.h"
#include "convert/read/Sections.h"
#include "convert/results/ResultCode.h"

#include <optional>
#include <string>
#include <vector>

namespace orbelin {

struct KeyAnswer
{
    std::uint64_t number = 0; // as the page numbers it: from 1 in each question
    bool correct = false;
    std::string text; // tags left out, cut short
};

struct KeyQuestion
{
    std::uint64_t number = 0;
    QuestionKind kind = QuestionKind::Choice;
    std::string text; // tags left out, cut short
    std::vector<KeyAnswer> answers;
    std::vector<std::string> variants; // a typed answer's, folded
    std::optional<NumberAnswer> range; // a number answer's
    std::uint32_t wording = 0;         // its text's WordingHash, for the test's identity
    std::uint32_t pool = 0;            // the pool it is drawn from, from 1; 0 for none

    AnswerSlot slot() const;
    // It counts towards the score: something to answer, and a right answer.
    bool scores() const;
};

struct KeyBand
{
    ScoreRange range;
    std::string text; // after the band's colon, tags left out
};

struct TestKey
{
    std::string title;
    CodeTest test;                      // how its codes know it
    std::vector<KeyQuestion> questions; // by number, from the answers above the first question (0)
    std::vector<KeyBand> bands;

    std::vector<AnswerSlot> slots() const;
    std::vector<QuestionPrint> prints() const;
};

// The test a code of these questions belongs to, and its key's print.
CodeTest codeTestOf(const std::vector<KeyQuestion>& questions);

// The second pass over a question file, after FactsReader's first.
class TestKeyReader : public LineConsumer
{
public:
    explicit TestKeyReader(const FileFacts& facts);

    void title() override;
    void line(const QuestionLine& line) override;
    void text(std::string_view piece) override;
    void lineEnd(const LineFacts& facts) override;
    void fileEnd(const ByteFacts& facts) override;

    // Complete after the pass.
    const TestKey& key() const { return m_key; }

private:
    enum class Reading { Nothing, Title, Question, Answer, Band };
    void endQuestion();
    void keep(std::string_view piece, std::string& into);

    TestKey m_key;
    Utf8Text m_convert;
    TagSkipper m_tags;
    Reading m_reading = Reading::Nothing;
    QuestionShapeReader m_shape;
    SectionList m_sections;
    KeyQuestion m_question;
    std::optional<WordingHash> m_wording;
    // A first answer's variants, folded as they come: kept when the question turns out typed.
    struct Variants : FoldedVariants
    {
        std::vector<std::string> variants{""};
        void folded(std::string_view bytes) override { variants.back() += bytes; }
        void variantEnd() override { variants.emplace_back(); }
    } m_variants;
    std::optional<TypedAnswerFolder> m_folder;
    ScoreBandReader m_band;
    std::string m_bandText;
    bool m_bandColon = false;
};

} // namespace orbelin
