#include "convert/results/ClassMarking.h"

#include <algorithm>
#include <map>

namespace orbelin {

namespace {

// A number as the page writes a pupil's ("-3.14", "42"), to the ninth digit after the point, and
// whether nonzero digits follow there (the page drops trailing zeros). None for any other text, and
// for a number of ten whole digits or more, which lies beyond every range a key can hold.
struct PupilNumber
{
    std::int64_t billionths = 0;
    bool beyond = false;
    bool negative = false;
};

std::optional<PupilNumber> pupilNumber(std::string_view text)
{
    const bool negative = text.starts_with('-');
    std::size_t i = negative ? 1 : 0;
    const std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
    }
    if (i == digits) {
        return std::nullopt;
    }
    std::size_t cut = i;
    bool beyond = false;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fraction = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            beyond = beyond || (i - fraction >= 9 && text[i] != '0');
            ++i;
        }
        if (i == fraction) {
            return std::nullopt;
        }
        cut = std::min(i, fraction + 9);
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    const std::optional<NumberAnswer> number = readNumberAnswer(text.substr(0, cut));
    if (!number || !number->exact()) {
        return std::nullopt;
    }
    return PupilNumber{number->low, beyond, negative};
}

// Whether the pupil's number lies in the range, every digit counted as the page counts them: with
// digits beyond the ninth the number sits just past its cut value, away from zero.
bool inRange(const PupilNumber& number, const NumberAnswer& range)
{
    if (!number.beyond) {
        return number.billionths >= range.low && number.billionths <= range.high;
    }
    if (!number.negative) {
        return number.billionths >= range.low && number.billionths < range.high;
    }
    return number.billionths > range.low && number.billionths <= range.high;
}

bool answered(const KeyQuestion& question, const CodedAnswer& answer)
{
    switch (question.slot().kind) {
    case AnswerSlot::Kind::Typed:
    case AnswerSlot::Kind::Number:
        return answer.given;
    case AnswerSlot::Kind::AllThatApply:
        return std::find(answer.ticks.begin(), answer.ticks.end(), true) != answer.ticks.end();
    case AnswerSlot::Kind::Choice:
    case AnswerSlot::Kind::None:
        break;
    }
    return answer.choice != 0;
}

bool ticked(const CodedAnswer& answer, std::uint64_t number)
{
    return number > 0 && number <= answer.ticks.size() && answer.ticks[number - 1];
}

// A typed answer against the variants of the key as it is now: by its text where the code holds it
// whole, else by the hash it carries.
bool typedRight(const KeyQuestion& question, const CodedAnswer& answer)
{
    const auto& variants = question.variants;
    if (!answer.typedRight && !answer.typedCut) {
        return std::find(variants.begin(), variants.end(), foldedAnswer(answer.typed)) != variants.end();
    }
    return std::any_of(variants.begin(), variants.end(), [&](const std::string& variant) {
        return typedAnswerHash(variant, answer.typedRight) == answer.typedHash;
    });
}

bool isRight(const KeyQuestion& question, const CodedAnswer& answer)
{
    if (!answered(question, answer)) {
        return false;
    }
    switch (question.kind) {
    case QuestionKind::Typed:
        return typedRight(question, answer);
    case QuestionKind::Number: {
        const std::optional<PupilNumber> number = pupilNumber(answer.typed);
        return number && question.range && inRange(*number, *question.range);
    }
    case QuestionKind::AllThatApply:
        return std::all_of(question.answers.begin(), question.answers.end(),
                           [&](const KeyAnswer& key) { return key.correct == ticked(answer, key.number); });
    case QuestionKind::Choice:
        break;
    }
    return std::any_of(question.answers.begin(), question.answers.end(),
                       [&](const KeyAnswer& key) { return key.correct && key.number == answer.choice; });
}

bool chosen(const KeyQuestion& question, const KeyAnswer& key, const CodedAnswer& answer)
{
    return question.kind == QuestionKind::AllThatApply ? ticked(answer, key.number) : key.number == answer.choice;
}

// The answer as the report names it: the chosen answers' texts, or what was typed.
std::string answerText(const KeyQuestion& question, const CodedAnswer& answer)
{
    if (question.slot().kind == AnswerSlot::Kind::Typed || question.slot().kind == AnswerSlot::Kind::Number) {
        return answer.typed + (answer.typedCut ? "…" : "");
    }
    std::string text;
    for (const KeyAnswer& key : question.answers) {
        if (chosen(question, key, answer)) {
            text += text.empty() ? "" : "; ";
            text += key.text;
        }
    }
    return text;
}

// An all-that-apply combination's right answers left unticked: without them a combination of
// right answers only would read as a right answer.
std::string leftOut(const KeyQuestion& question, const CodedAnswer& answer)
{
    std::string text;
    if (question.kind != QuestionKind::AllThatApply) {
        return text;
    }
    for (const KeyAnswer& key : question.answers) {
        if (key.correct && !ticked(answer, key.number)) {
            text += text.empty() ? "" : "; ";
            text += key.text;
        }
    }
    return text;
}

std::string bandOf(const TestKey& key, std::uint64_t right)
{
    for (const KeyBand& band : key.bands) {
        if (right >= band.range.low && right <= band.range.high) {
            return band.text;
        }
    }
    return {};
}

// The wrong answers given to one question, counted, in the order first given: typed answers that
// compare alike count as one, shown as first typed.
struct WrongAnswers
{
    struct Answer
    {
        std::string key;
        std::string shown;
        std::string leftOut;
        std::uint64_t count = 0;
    };
    std::vector<Answer> counts;
    void add(const KeyQuestion& question, const CodedAnswer& answer)
    {
        const std::string shown = answerText(question, answer);
        const std::string key = question.kind == QuestionKind::Typed ? foldedAnswer(shown) : shown;
        const auto found = std::find_if(counts.begin(), counts.end(), [&](const Answer& a) { return a.key == key; });
        if (found == counts.end()) {
            counts.push_back({key, shown, leftOut(question, answer), 1});
        } else {
            ++found->count;
        }
    }
};

AnswerSlot slotOf(const QuestionPrint& print)
{
    if (print.answers == 0) {
        return {};
    }
    switch (print.kind) {
    case QuestionKind::Typed:
        return {AnswerSlot::Kind::Typed, 1};
    case QuestionKind::Number:
        return {AnswerSlot::Kind::Number, 1};
    case QuestionKind::AllThatApply:
        return {AnswerSlot::Kind::AllThatApply, print.answers};
    case QuestionKind::Choice:
        break;
    }
    return {AnswerSlot::Kind::Choice, print.answers};
}

// The shapes a page may have had, one change away from the question file's, each with the change
// that leads from it to the file. A question the teacher removed had a wording nobody knows now: its
// group of the sketch differs, which the sketch forgives once.
class ShapeSearch
{
public:
    ShapeSearch(const TestKey& key, std::string_view code, std::string_view pupil)
        : m_now(key.prints()), m_code(code), m_pupil(pupil), m_key(key.test.key)
    {
        m_shape = codeShapeBits(code);
    }

    ShapeChange run();

private:
    bool fits(const std::vector<QuestionPrint>& page);

    std::vector<QuestionPrint> m_now;
    std::string_view m_code;
    std::string_view m_pupil;
    std::uint32_t m_key;
    std::optional<std::uint32_t> m_shape;
};

bool ShapeSearch::fits(const std::vector<QuestionPrint>& page)
{
    const TestIdentity identity = identityOf(page);
    if (!m_shape || (identity.shape & ((1u << ShapeBits) - 1)) != *m_shape) {
        return false;
    }
    std::vector<AnswerSlot> slots;
    for (const QuestionPrint& print : page) {
        slots.push_back(slotOf(print));
    }
    return readResultCode(m_code, {identity, m_key}, m_pupil, slots).problem == CodeProblem::None;
}

ShapeChange ShapeSearch::run()
{
    using Kind = ShapeChange::Kind;
    const std::size_t count = m_now.size();
    for (std::size_t i = 1; i < count; ++i) {
        std::vector<QuestionPrint> page = m_now;
        page.erase(page.begin() + static_cast<std::ptrdiff_t>(i));
        if (fits(page)) {
            return {Kind::Added, i, 0, 0};
        }
    }
    for (std::size_t i = 1; i < count; ++i) {
        const QuestionPrint now = m_now[i];
        std::vector<QuestionPrint> page = m_now;
        for (const QuestionKind kind : {QuestionKind::Choice, QuestionKind::AllThatApply}) {
            for (std::uint64_t answers = 1; answers <= now.answers + 3; ++answers) {
                page[i] = {kind, answers, now.wording};
                if ((kind != now.kind || answers != now.answers) && fits(page)) {
                    return kind == now.kind ? ShapeChange{Kind::Answers, i, answers, now.answers}
                                            : ShapeChange{Kind::OtherKind, i, 0, 0};
                }
            }
        }
        for (const QuestionKind kind : {QuestionKind::Typed, QuestionKind::Number}) {
            page[i] = {kind, 1, now.wording};
            if (kind != now.kind && fits(page)) {
                return {Kind::OtherKind, i, 0, 0};
            }
        }
    }
    for (std::size_t i = 1; i <= count; ++i) {
        for (const QuestionKind kind :
             {QuestionKind::Choice, QuestionKind::AllThatApply, QuestionKind::Typed, QuestionKind::Number}) {
            const bool typed = kind == QuestionKind::Typed || kind == QuestionKind::Number;
            for (std::uint64_t answers = typed ? 1 : 2; answers <= (typed ? 1 : 8); ++answers) {
                std::vector<QuestionPrint> page = m_now;
                page.insert(page.begin() + static_cast<std::ptrdiff_t>(i), QuestionPrint{kind, answers, 0});
                if (fits(page)) {
                    return {Kind::Removed, i, 0, 0};
                }
            }
        }
    }
    // A question moved: a search over every pair, for tests of a size where that stays quick.
    for (std::size_t from = 1; count <= 120 && from < count; ++from) {
        for (std::size_t to = 1; to < count; ++to) {
            if (to == from) {
                continue;
            }
            std::vector<QuestionPrint> page = m_now;
            const QuestionPrint moved = page[to];
            page.erase(page.begin() + static_cast<std::ptrdiff_t>(to));
            page.insert(page.begin() + static_cast<std::ptrdiff_t>(from), moved);
            if (fits(page)) {
                return {Kind::Moved, to, from, 0};
            }
        }
    }
    return {};
}

} // namespace

ShapeChange findShapeChange(const TestKey& key, std::string_view code, std::string_view pupil)
{
    return ShapeSearch(key, code, pupil).run();
}

namespace {

// A code of another shape may be this test's before a question was added, removed or moved, which
// moves the later questions' wording to other groups of the sketch: the search says.
RefusedCode refusal(const TestKey& key, const PupilCode& pupil, CodeProblem problem)
{
    RefusedCode refused{pupil.line, pupil.name, problem, {}};
    const std::optional<std::uint32_t> shape = codeShapeBits(pupil.code);
    if (problem != CodeProblem::ShapeChanged && problem != CodeProblem::AnotherTest) {
        return refused;
    }
    if (!shape || *shape == (key.test.identity.shape & ((1u << ShapeBits) - 1))) {
        return refused;
    }
    refused.change = findShapeChange(key, pupil.code, pupil.name);
    if (refused.change.kind != ShapeChange::Kind::Unknown) {
        refused.problem = CodeProblem::ShapeChanged;
    }
    return refused;
}

} // namespace

MarkedClass markClass(const TestKey& key, const ClassCodes& codes)
{
    MarkedClass marked;
    ClassResults& results = marked.results;
    results.title = key.title;
    const std::vector<AnswerSlot> slots = key.slots();
    std::vector<WrongAnswers> wrong(key.questions.size());
    for (const KeyQuestion& question : key.questions) {
        if (question.slot().kind != AnswerSlot::Kind::None) {
            results.questions.push_back({question.number, question.text, question.scores(), 0, 0, {}, 0, {}, 0});
        }
    }
    for (const PupilCode& pupil : codes.pupils) {
        const ReadCode read = readResultCode(pupil.code, key.test, pupil.name, slots);
        if (read.problem != CodeProblem::None) {
            marked.refused.push_back(refusal(key, pupil, read.problem));
            continue;
        }
        results.markedWithNewKey += read.keyChanged ? 1 : 0;
        PupilResult result{pupil.name, 0, 0, {}, read.result.attempt};
        std::size_t row = 0;
        for (std::size_t i = 0; i < key.questions.size(); ++i) {
            const KeyQuestion& question = key.questions[i];
            if (question.slot().kind == AnswerSlot::Kind::None) {
                continue;
            }
            QuestionResult& summary = results.questions[row++];
            if (!read.result.asked(i)) {
                continue; // not drawn for this pupil: no part of the score, nor of the question's figures
            }
            ++summary.asked;
            const CodedAnswer& answer = read.result.answers[i];
            const bool right = question.scores() && isRight(question, answer);
            result.total += question.scores() ? 1 : 0;
            result.right += right ? 1 : 0;
            summary.answered += answered(question, answer) ? 1 : 0;
            summary.right += right ? 1 : 0;
            if (question.scores() && !right && answered(question, answer)) {
                wrong[i].add(question, answer);
            }
        }
        result.band = bandOf(key, result.right);
        results.pupils.push_back(std::move(result));
    }
    std::size_t row = 0;
    for (std::size_t i = 0; i < key.questions.size(); ++i) {
        if (key.questions[i].slot().kind == AnswerSlot::Kind::None) {
            continue;
        }
        QuestionResult& summary = results.questions[row++];
        for (const WrongAnswers::Answer& answer : wrong[i].counts) {
            if (answer.count > summary.commonWrongCount) {
                summary.commonWrong = answer.shown;
                summary.commonWrongLeftOut = answer.leftOut;
                summary.commonWrongCount = answer.count;
            }
        }
    }
    // A name given again keeps its first place in the table, but its refusal belongs to its own line.
    std::sort(marked.refused.begin(), marked.refused.end(),
              [](const RefusedCode& a, const RefusedCode& b) { return a.line < b.line; });
    results.refused = marked.refused.size();
    return marked;
}

} // namespace orbelin
