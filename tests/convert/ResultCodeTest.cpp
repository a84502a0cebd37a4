/*
 * Checks the round trip from a pupil's answers to a typed code and back, the reading of a list of
 * names and codes, and the table and report written for a class. The code tests share one salt,
 * slot list and sample result, so a case that changes a single input shows which problem that
 * input produces. A code from resultCode goes to readResultCode with its salt, name and slots, and
 * the tests compare the problem or the answers that come back.
 */
#include "convert/results/ResultCode.h"

#include "TestSupport.h"
#include "convert/results/ClassCodes.h"
#include "convert/results/ClassResults.h"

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
    // Attempt 2, then the answers in slot order: choice 2 of 3, nothing, a bit mask with two of
    // four boxes ticked, typed text, and choice 12, the top of its range.
    return {2, {{2, ""}, {}, {0b1010, ""}, {0, "париж"}, {12, ""}}};
}

TEST(ResultCode, ReadsBackWhatItCarries)
{
    // The last case goes past what small fields hold: 70000 attempts need 17 bits, and a length of
    // 300 does not fit in one byte.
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
    // No answer and choices 1 to 4 make five values, hence 3 bits a question.
    const std::vector<AnswerSlot> forty(40, {Kind::Choice, 4});
    CodedResult result{1, std::vector<CodedAnswer>(40, {3, ""})};
    const std::string code = resultCode(Salt, "Петров", forty, result);
    // 3 + 20 + 4 + 40 x 3 + 30 bits: 36 characters in nine groups.
    EXPECT_EQ(code.size(), 36u + 8u) << code;
    // The sum is 177 bits, which takes 36 characters at 5 bits apiece. With groups of four,
    // hyphens stand at 4, 9, 14 and so on up to 39.
    for (std::size_t at = 4; at < code.size(); at += 5) {
        EXPECT_EQ(code[at], '-') << code;
    }
    EXPECT_EQ(code.find_first_of("ILOU"), std::string::npos) << code;
}

TEST(ResultCode, ForgivesWhatATypingPupilChanges)
{
    // The name is spaced one way here and another way in the read below. Both must count as the
    // same name, or the read would report Mistyped.
    const std::string code = resultCode(Salt, "Иванова  Мария ", Slots, sampleResult());
    std::string typed;
    for (const char c : code) {
        // Turning 0 into o and 1 into l stays unambiguous, because a code has no O or L of its
        // own.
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
    // Index 12 is inside the third group, not a hyphen. Choosing between 7 and 8 makes sure the
    // character really changes.
    changed[12] = changed[12] == '7' ? '8' : '7';
    // Five characters are a group with its hyphen, so this exchanges the first two groups and
    // keeps the grouping. The expected problem is the one a wrong salt gives.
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

TEST(ClassCodes, ReadsNamesAndCodesAsTeachersCollectThem)
{
    const ClassCodes codes = readClassCodes("\xEF\xBB\xBFИванова Мария: 7KQ4-M2XD\r\n"
                                            "\r\n"
                                            "Petrov, Ivan\t  AB12-CD34\n"
                                            "Группа 7Б: Сидоров: ZZ99\r"
                                            "без кода\n"
                                            ": AAAA\n"
                                            "Петров: \n"
                                            "Иванова Мария:NEWC-ODE1");
    ASSERT_EQ(codes.pupils.size(), 3u);
    EXPECT_EQ(codes.pupils[0].name, "Иванова Мария");
    // A repeated name keeps its first place in the list but takes the later code and line number.
    EXPECT_EQ(codes.pupils[0].code, "NEWC-ODE1");
    EXPECT_EQ(codes.pupils[0].line, 8u);
    EXPECT_EQ(codes.pupils[1].name, "Petrov, Ivan");
    EXPECT_EQ(codes.pupils[1].code, "AB12-CD34");
    EXPECT_EQ(codes.pupils[2].name, "Группа 7Б: Сидоров");
    EXPECT_EQ(codes.pupils[2].line, 4u);
    using Kind = CodesLineProblem::Kind;
    const std::vector<std::pair<std::uint64_t, Kind>> problems = {
        {5, Kind::NoCode}, {6, Kind::NoName}, {7, Kind::NoCode}, {8, Kind::SameNameAgain}};
    ASSERT_EQ(codes.problems.size(), problems.size());
    for (std::size_t i = 0; i < problems.size(); ++i) {
        EXPECT_EQ(codes.problems[i].line, problems[i].first) << i;
        EXPECT_EQ(codes.problems[i].kind, problems[i].second) << i;
    }
    EXPECT_EQ(codes.problems[3].earlierLine, 1u);
}

TEST(ClassCodes, ReadsAWindowsEditorsAnsiText)
{
    // 0xC8 opens a two-byte UTF-8 character and 0xE2 cannot continue it, so these bytes must be
    // read in a Windows code page.
    const ClassCodes codes = readClassCodes("\xC8\xE2\xE0\xED\xEE\xE2\t7KQ4\r\n");
    ASSERT_EQ(codes.pupils.size(), 1u);
    EXPECT_EQ(codes.pupils[0].name, "Иванов");
}

ClassResults smallClass()
{
    ClassResults results;
    results.title = "Столицы & реки";
    results.pupils = {
        {"Иванова Мария", 2, 3, "Хорошо", 1}, {"=HYPERLINK(\"x\")", 0, 3, "", 2}, {"Ann \"Nan\" <b>", 3, 3, "", 1}};
    results.questions = {{1, "Столица <Франции>?", true, 2, 3, "Лион", 1}, {2, "Без ответа", false, 0, 0, "", 0}};
    return results;
}

TEST(ClassResults, TheTableOpensInSpreadsheetsAndRunsNoFormula)
{
    test::TempDir dir;
    TextFile out = TextFile::create(dir.path("quiz-results.csv"));
    writeResultsTable(out, smallClass(), Language::Russian);
    out.close();
    // 2 of 3 is 66.7 and is written as 67. The name starting with = gets an apostrophe in front,
    // so a spreadsheet takes it as text, and quotes within a field are doubled.
    EXPECT_EQ(test::readBytes(dir.path("quiz-results.csv")),
              "\xEF\xBB\xBF\"Имя\",\"Баллы\",\"Из\",\"%\",\"Оценка\",\"Попытка\"\r\n"
              "\"Иванова Мария\",2,3,67,\"Хорошо\",1\r\n"
              "\"'=HYPERLINK(\"\"x\"\")\",0,3,0,\"\",2\r\n"
              "\"Ann \"\"Nan\"\" <b>\",3,3,100,\"\",1\r\n");
}

TEST(ClassResults, TheReportEscapesEveryTextItShows)
{
    test::TempDir dir;
    TextFile out = TextFile::create(dir.path("quiz-results.htm"));
    writeResultsReport(out, smallClass(), Language::English);
    out.close();
    const std::string report = test::readBytes(dir.path("quiz-results.htm"));
    EXPECT_NE(report.find("<h1>Class results: Столицы &amp; реки</h1>"), std::string::npos);
    EXPECT_NE(report.find("Ann &quot;Nan&quot; &lt;b&gt;"), std::string::npos);
    EXPECT_NE(report.find("Столица &lt;Франции&gt;?"), std::string::npos);
    EXPECT_NE(report.find("2 of 3 (67 %)"), std::string::npos);
    EXPECT_EQ(report.find("<script"), std::string::npos);
}

} // namespace
} // namespace orbelin
