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

// A typed answer as it is compared; the page folds it the same way before it writes the code.
std::string folded(std::string_view typed)
{
    std::string text;
    for (const std::string& piece : foldedVariants(typed)) {
        text += text.empty() ? "" : "|";
        text += piece;
    }
    return text;
}

bool answered(const KeyQuestion& question, const CodedAnswer& answer)
{
    return question.slot().kind == AnswerSlot::Kind::Typed ? !answer.typed.empty() : answer.choice != 0;
}

bool isRight(const KeyQuestion& question, const CodedAnswer& answer)
{
    if (!answered(question, answer)) {
        return false;
    }
    switch (question.kind) {
    case QuestionKind::Typed:
        return std::find(question.variants.begin(), question.variants.end(), folded(answer.typed)) !=
               question.variants.end();
    case QuestionKind::Number: {
        const std::optional<PupilNumber> number = pupilNumber(answer.typed);
        return number && question.range && inRange(*number, *question.range);
    }
    case QuestionKind::AllThatApply: {
        std::uint64_t right = 0;
        for (const KeyAnswer& key : question.answers) {
            right |= key.correct ? std::uint64_t{1} << (key.number - 1) : 0;
        }
        return answer.choice == right;
    }
    case QuestionKind::Choice:
        break;
    }
    return std::any_of(question.answers.begin(), question.answers.end(),
                       [&](const KeyAnswer& key) { return key.correct && key.number == answer.choice; });
}

bool ticked(const KeyQuestion& question, const KeyAnswer& key, const CodedAnswer& answer)
{
    return question.kind == QuestionKind::AllThatApply
               ? key.number > 0 && key.number <= 64 && ((answer.choice >> (key.number - 1)) & 1)
               : key.number == answer.choice;
}

// The answer as the report names it: the chosen answers' texts, or what was typed.
std::string answerText(const KeyQuestion& question, const CodedAnswer& answer)
{
    if (question.slot().kind == AnswerSlot::Kind::Typed) {
        return answer.typed;
    }
    std::string text;
    for (const KeyAnswer& key : question.answers) {
        if (ticked(question, key, answer)) {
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
        if (key.correct && !ticked(question, key, answer)) {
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
        const std::string key = question.kind == QuestionKind::Typed ? folded(shown) : shown;
        const auto found = std::find_if(counts.begin(), counts.end(), [&](const Answer& a) { return a.key == key; });
        if (found == counts.end()) {
            counts.push_back({key, shown, leftOut(question, answer), 1});
        } else {
            ++found->count;
        }
    }
};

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
            results.questions.push_back({question.number, question.text, question.scores(), 0, 0, {}, 0, {}});
        }
    }
    for (const PupilCode& pupil : codes.pupils) {
        const ReadCode read = readResultCode(pupil.code, key.salt, pupil.name, slots);
        if (read.problem != CodeProblem::None) {
            marked.refused.push_back({pupil.line, pupil.name, read.problem});
            continue;
        }
        PupilResult result{pupil.name, 0, 0, {}, read.result.attempt};
        std::size_t row = 0;
        for (std::size_t i = 0; i < key.questions.size(); ++i) {
            const KeyQuestion& question = key.questions[i];
            if (question.slot().kind == AnswerSlot::Kind::None) {
                continue;
            }
            QuestionResult& summary = results.questions[row++];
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
