#pragma once

// Which kind of question a question is on the modern page, decided here once for the checker and
// every writer: the shape of its lines says it, and the classic page keeps reading them as it always
// has (a "??" line is a question whose text begins with "?", a lone "+" answer a group of one).

#include "convert/read/QuestionModel.h"
#include "convert/read/QuestionPass.h"
#include "convert/text/ShownText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbelin {

enum class QuestionKind {
    Choice,       // one of its answers, the answers marked "+" right
    AllThatApply, // its line begins "??": exactly the answers marked "+"
    Typed,        // its only answer is marked "+": the pupil types it, variants between "|"
    Number,       // the same, when that answer is a number, a number with a tolerance, or a range
};

// The numbers a number answer accepts, both ends included, in billionths: a number has at most nine
// digits before its separator and nine after it, so every sum is exact.
struct NumberAnswer
{
    std::int64_t low = 0;
    std::int64_t high = 0;
    // Written "1825..1820": read the right way round, as score bands are.
    bool backwards = false;
    // Written as a number and a tolerance, "3,14 ± 0,01", rather than as a range: formats that have
    // both keep the teacher's form.
    bool tolerance = false;

    bool exact() const { return low == high; }
};

constexpr std::int64_t Billion = 1'000'000'000;

// Reads an answer's text as a number answer: "42", "-3,5" or "-3.5", "3,14 ± 0,01" (or "+-"; "±" in
// UTF-8 or Windows-1251), "1820..1825", blanks allowed around each part. None for any other text.
std::optional<NumberAnswer> readNumberAnswer(std::string_view text);

// A number in billionths, written as the page compares numbers: "3.14", "-5", "0".
std::string decimalText(std::int64_t billionths);

// A question as its lines have shaped it so far.
struct QuestionShape
{
    bool allThatApply = false; // its line begins "??"
    QuestionTally tally;
    std::optional<NumberAnswer> number; // its first answer read as a number answer
    bool emptyVariant = false;          // its first answer has a variant showing blanks only between "|"
    bool anyVariant = false;            // its first answer shows a character besides blanks and "|"

    QuestionKind kind() const;
};

// Follows a pass's lines and keeps the current question's shape: the answers above the first question
// form a question of their own, as on the page.
class QuestionShapeReader
{
public:
    void line(const QuestionLine& line);
    void text(std::string_view piece);
    void lineEnd();
    // Complete once the question's last line has ended.
    const QuestionShape& shape() const { return m_shape; }

private:
    // A number answer is short: a longer text is kept no further, and is no number.
    static constexpr std::size_t MaxNumberText = 64;

    QuestionShape m_shape;
    enum class Reading { Nothing, QuestionStart, FirstAnswer } m_reading = Reading::Nothing;
    std::string m_text;
    bool m_long = false;
    bool m_variantHasText = false;
    bool m_inTag = false;     // within a tag of the first answer's text
    bool m_afterLess = false; // after a "<" that may start one
};

// Each question's shape once its last line has been read, for a pass kept one question in front of a
// writer's (OutputPass::ahead), so that a question's first line can show its kind and no list of
// shapes grows with the file. The last two are kept: the question a writer closes and the one it opens.
class QuestionShapesAhead : public LineConsumer
{
public:
    void line(const QuestionLine& line) override;
    void text(std::string_view piece) override { m_reader.text(piece); }
    void lineEnd(const LineFacts&) override { m_reader.lineEnd(); }
    void fileEnd(const ByteFacts&) override { completeOne(); }
    // Questions whose shape is complete, from question 0 (the answers above the first question) on.
    std::uint64_t complete() const { return m_complete; }
    // The shape of question `number` while it is kept; the shape of a question without lines otherwise.
    const QuestionShape& shape(std::uint64_t number) const;

private:
    void completeOne();

    QuestionShapeReader m_reader;
    QuestionShape m_kept[2]; // by question number, modulo 2
    std::uint64_t m_complete = 0;
};

// Receives a typed answer's variants, folded.
class FoldedVariants
{
public:
    virtual ~FoldedVariants() = default;
    // The next bytes of the current variant (UTF-8).
    virtual void folded(std::string_view bytes) = 0;
    // A "|" or the end of the text ends a variant.
    virtual void variantEnd() = 0;
};

// What a folder changes besides the blanks.
enum class Folding {
    BlanksAndLetters, // the page's comparison
    BlanksOnly,       // the teacher's letters kept, for a platform that compares answers its own way
};

// Where the text comes from.
enum class Written {
    Html,  // a "+" line: variants between "|", the teacher's tags left out and references decoded
    Plain, // what a pupil typed: one answer, every character as typed
};

// Puts a typed answer's text (UTF-8, fed in pieces) into the form a pupil's answer is compared in,
// as a reader sees it: tags left out and character references decoded (a "+" line's HTML), Unicode's
// composed form (NFC); blanks (space, tab, line ends, the no-break and thin spaces and the other
// Unicode spaces) trimmed and collapsed to one space, soft hyphens and zero-width spaces left out;
// Latin, Latin-1, Greek and Cyrillic capitals in lower case; "ё" as "е". The page's script folds the
// pupil's answer by exactly these rules (tests/vectors/folding.json holds both to them).
class TypedAnswerFolder
{
public:
    explicit TypedAnswerFolder(FoldedVariants& out, Folding folding = Folding::BlanksAndLetters,
                               Written written = Written::Html);
    TypedAnswerFolder(const TypedAnswerFolder&) = delete;
    TypedAnswerFolder& operator=(const TypedAnswerFolder&) = delete;
    void feed(std::string_view utf8);
    void end();

private:
    struct Shown : CodePointSink
    {
        explicit Shown(TypedAnswerFolder& owner) : folder(owner) {}
        void codePoint(char32_t c) override { folder.m_composer.feed(c); }
        TypedAnswerFolder& folder;
    };
    struct Composed : CodePointSink
    {
        explicit Composed(TypedAnswerFolder& owner) : folder(owner) {}
        void codePoint(char32_t c) override { folder.take(c, {}); }
        TypedAnswerFolder& folder;
    };
    void character(char32_t c);
    void endVariant();
    void take(char32_t c, std::string_view bytes);

    FoldedVariants& m_out;
    bool m_letters;
    bool m_html;
    Composed m_composed{*this};
    Composer m_composer{m_composed};
    Shown m_shown{*this};
    HtmlTextDecoder m_decoder{m_shown};
    std::string m_sequence; // an incomplete UTF-8 sequence
    std::size_t m_sequenceLength = 0;
    bool m_started = false;
    bool m_space = false;
};

// A pupil's typed answer folded by the same rules.
std::string foldedAnswer(std::string_view utf8);

// Each variant folded: for tests and short texts.
std::vector<std::string> foldedVariants(std::string_view utf8, Folding folding = Folding::BlanksAndLetters);

} // namespace orbelin
