// How long a pupil's result code is, over generated tests: choice questions of 2 to 8 answers, typed
// answers right and wrong, numbers, and every kind together. Prints each code's length with its
// dashes and without, against the budget of one character per choice question plus 12.
//   build-tests/bench/orbelin-code-lengths

#include "convert/read/QuestionKind.h"
#include "convert/results/ResultCode.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace orbelin;
using Kind = AnswerSlot::Kind;

struct Generated
{
    const char* name;
    std::vector<AnswerSlot> slots;
    CodedResult result;
    std::size_t budget = 0; // 0: no budget of its own
};

CodedAnswer typedAnswer(const std::string& text, bool right)
{
    CodedAnswer answer;
    answer.given = true;
    answer.typedRight = right;
    answer.typedHash = typedAnswerHash(foldedAnswer(text), right);
    answer.typed = right ? "" : text;
    return answer;
}

Generated choices(const char* name, std::size_t count, std::mt19937& random)
{
    Generated test{name, {}, {1, {}}, count + 12};
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t answers = 2 + random() % 4; // 2 to 5, as teachers write them
        test.slots.push_back({Kind::Choice, answers});
        test.result.answers.push_back({1 + random() % answers, ""});
    }
    return test;
}

Generated typed(const char* name, std::size_t wrong, std::size_t length)
{
    const std::vector<std::string> words = {"Москва", "Париж", "Волга", "фотосинтез", "Пушкин", "H2O", "кислород"};
    Generated test{name, {}, {2, {}}, 60};
    for (std::size_t i = 0; i < 14; ++i) {
        test.slots.push_back({Kind::Typed, 1});
        const std::string text = length ? std::string(length, 'x') : words[i % words.size()];
        test.result.answers.push_back(typedAnswer(text, i >= wrong));
    }
    return test;
}

Generated everyKind(std::mt19937& random)
{
    Generated test{"40 questions of every kind, 4 typed wrong", {}, {3, {}}};
    for (std::size_t i = 0; i < 40; ++i) {
        CodedAnswer answer;
        switch (i % 4) {
        case 0:
            test.slots.push_back({Kind::Choice, 4});
            answer.choice = 1 + random() % 4;
            break;
        case 1:
            test.slots.push_back({Kind::AllThatApply, 5});
            answer.ticks = {true, false, true, false, false};
            break;
        case 2:
            test.slots.push_back({Kind::Typed, 1});
            answer = typedAnswer("Смоленск", i % 20 != 2);
            break;
        default:
            test.slots.push_back({Kind::Number, 1});
            answer.given = true;
            answer.typed = "1812";
        }
        test.result.answers.push_back(answer);
    }
    return test;
}

std::size_t withoutDashes(const std::string& code)
{
    std::size_t count = 0;
    for (const char c : code) {
        count += c != '-' ? 1 : 0;
    }
    return count;
}

} // namespace

int main()
{
    std::mt19937 random(34);
    const CodeTest test{{0x3f9a1c07, 0xd2e4, 40}, 0xb};
    std::vector<Generated> tests;
    tests.push_back(choices("2 choice questions", 2, random));
    tests.push_back(choices("10 choice questions", 10, random));
    tests.push_back(choices("40 choice questions", 40, random));
    tests.push_back(choices("200 choice questions", 200, random));
    tests.push_back(typed("14 typed answers, all right", 0, 0));
    tests.push_back(typed("14 typed answers, 2 wrong", 2, 0));
    tests.push_back(typed("14 typed answers, 4 wrong", 4, 0));
    tests.push_back(typed("14 typed answers, all wrong", 14, 0));
    tests.push_back(typed("14 typed answers of 300 characters, all wrong", 14, 300));
    tests.push_back(everyKind(random));
    std::printf("%-48s %8s %8s %8s\n", "test", "code", "no dash", "budget");
    for (const Generated& t : tests) {
        const std::string code = resultCode(test, "Иванова Мария", t.slots, t.result);
        const std::string budget = t.budget ? std::to_string(t.budget) : "-";
        std::printf("%-48s %8zu %8zu %8s\n", t.name, code.size(), withoutDashes(code), budget.c_str());
    }
    return 0;
}
