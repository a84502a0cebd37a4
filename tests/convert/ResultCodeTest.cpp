#include "convert/results/ResultCode.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orbelin {
namespace {

using Kind = AnswerSlot::Kind;

const std::string Salt = "3f9a1c07d2e4b865";
const std::vector<AnswerSlot> Slots = {
    {Kind::Choice, 3}, {Kind::None, 0}, {Kind::AllThatApply, 4}, {Kind::Typed, 1}, {Kind::Choice, 12},
};

CodedResult sampleResult()
{
    return {2, {{2, ""}, {}, {0b1010, ""}, {0, "париж"}, {12, ""}}};
}

TEST(ResultCode, ReadsBackWhatItCarries)
{
    const struct
    {
        const char* name;
        CodedResult result;
    } cases[] = {
        {"every kind answered", sampleResult()},
        {"nothing answered, first attempt", {1, {{}, {}, {}, {}, {}}}},
        {"a long typed answer and many attempts",
         {70000, {{3, ""}, {}, {0b1111, ""}, {0, std::string(300, 'x')}, {1, ""}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string code = resultCode(Salt, "Иванова Мария", Slots, c.result);
        const ReadCode read = readResultCode(code, Salt, "Иванова Мария", Slots);
        EXPECT_EQ(read.problem, CodeProblem::None) << code;
        EXPECT_EQ(read.result, c.result) << code;
    }
}

TEST(ResultCode, IsShortGroupedAndFreeOfLookAlikes)
{
    const std::vector<AnswerSlot> forty(40, {Kind::Choice, 4});
    CodedResult result{1, std::vector<CodedAnswer>(40, {3, ""})};
    const std::string code = resultCode(Salt, "Петров", forty, result);
    // 3 + 20 + 4 + 40 x 3 + 30 bits: 36 characters in nine groups.
    EXPECT_EQ(code.size(), 36u + 8u) << code;
    for (std::size_t at = 4; at < code.size(); at += 5) {
        EXPECT_EQ(code[at], '-') << code;
    }
    EXPECT_EQ(code.find_first_of("ILOU"), std::string::npos) << code;
}

TEST(ResultCode, ForgivesWhatATypingPupilChanges)
{
    const std::string code = resultCode(Salt, "Иванова  Мария ", Slots, sampleResult());
    std::string typed;
    for (const char c : code) {
        typed += c == '-' ? ' ' : c == '0' ? 'o' : c == '1' ? 'l' : static_cast<char>(std::tolower(c));
    }
    const ReadCode read = readResultCode(typed, Salt, " Иванова Мария", Slots);
    EXPECT_EQ(read.problem, CodeProblem::None) << typed;
    EXPECT_EQ(read.result, sampleResult());
}

TEST(ResultCode, RefusesChangedCodesOtherNamesAndOtherTests)
{
    const std::string code = resultCode(Salt, "Иванова Мария", Slots, sampleResult());
    std::string changed = code;
    changed[12] = changed[12] == '7' ? '8' : '7';
    const std::string swapped = code.substr(5, 5) + code.substr(0, 5) + code.substr(10);
    const struct
    {
        const char* name;
        std::string code;
        std::string salt;
        std::string pupil;
        CodeProblem problem;
    } cases[] = {
        {"one character changed", changed, Salt, "Иванова Мария", CodeProblem::Mistyped},
        {"two groups swapped", swapped, Salt, "Иванова Мария", CodeProblem::AnotherTest},
        {"another pupil's name", code, Salt, "Иванов Марк", CodeProblem::Mistyped},
        {"another test", code, "77aa1c07d2e4b865", "Иванова Мария", CodeProblem::AnotherTest},
        {"cut short", code.substr(0, 20), Salt, "Иванова Мария", CodeProblem::Mistyped},
        {"a character no code has", code + "!", Salt, "Иванова Мария", CodeProblem::Unreadable},
        {"empty", "", Salt, "Иванова Мария", CodeProblem::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readResultCode(c.code, c.salt, c.pupil, Slots).problem, c.problem) << c.code;
    }
}

} // namespace
} // namespace orbelin
