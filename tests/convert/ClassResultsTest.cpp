#include "convert/results/ClassResults.h"

#include "TestSupport.h"
#include "convert/Conversion.h"
#include "convert/results/ClassCodes.h"
#include "convert/results/ClassMarking.h"
#include "convert/results/ResultCode.h"
#include "convert/results/ResultsOutput.h"
#include "convert/results/TestKey.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace orbelin {
namespace {

using Kind = AnswerSlot::Kind;

const CodeTest SampleTest{{0x3f9a1c07, 0xd2e4, 8}, 0xb};
const std::vector<AnswerSlot> Slots = {
    {Kind::Choice, 3}, {Kind::None, 0},    {Kind::AllThatApply, 4},
    {Kind::Typed, 1},  {Kind::Choice, 12}, {Kind::Number, 1},
};

CodedAnswer ticks(std::vector<bool> ticked)
{
    CodedAnswer answer;
    answer.ticks = std::move(ticked);
    return answer;
}

// A typed answer as the code carries it back: the first bytes of a wrong one, the hash alone of a
// right one.
CodedAnswer typed(std::string text, bool right = false)
{
    CodedAnswer answer;
    answer.given = true;
    answer.typedRight = right;
    answer.typedHash = typedAnswerHash(foldedAnswer(text), right);
    if (!right) {
        answer.typed = foldedAnswer(text);
        answer.typedCut = answer.typed.size() > KeptTypedCharacters; // Latin only: a byte each
        answer.typed.resize(std::min(answer.typed.size(), KeptTypedCharacters));
        answer.typedHash = answer.typedCut ? typedAnswerHash(foldedAnswer(text), false) : 0;
    }
    return answer;
}

CodedAnswer number(std::string text)
{
    CodedAnswer answer;
    answer.given = !text.empty();
    answer.typed = std::move(text);
    return answer;
}

CodedResult sampleResult()
{
    return {2, {{2, ""}, {}, ticks({false, true, false, true}), typed("Lyon"), {12, ""}, number("-3.14")}};
}

TEST(ResultCode, ReadsBackWhatItCarries)
{
    const struct
    {
        const char* name;
        CodedResult result;
    } cases[] = {
        {"every kind answered", sampleResult()},
        {"nothing answered, first attempt", {1, {{}, {}, ticks({false, false, false, false}), {}, {}, {}}}},
        {"a right typed answer and many attempts",
         {70000, {{3, ""}, {}, ticks({true, true, true, true}), typed("париж", true), {1, ""}, number("1000000")}}},
        {"a long wrong answer, cut", {1, {{}, {}, ticks({true, false, false, false}), typed("abcdefghijkl"), {}, {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string code = resultCode(SampleTest, "Иванова Мария", Slots, c.result);
        const ReadCode read = readResultCode(code, SampleTest, "Иванова Мария", Slots);
        EXPECT_EQ(read.problem, CodeProblem::None) << code;
        EXPECT_EQ(read.result, c.result) << code;
    }
}

TEST(ResultCode, TakesAnyNumberOfAnswers)
{
    const std::vector<AnswerSlot> many = {{Kind::AllThatApply, 70}, {Kind::Choice, 300}};
    std::vector<bool> ticked(70, false);
    ticked[0] = ticked[64] = ticked[69] = true;
    const CodedResult result{1, {ticks(ticked), {300, ""}}};
    const ReadCode read = readResultCode(resultCode(SampleTest, "Ann", many, result), SampleTest, "Ann", many);
    EXPECT_EQ(read.problem, CodeProblem::None);
    EXPECT_EQ(read.result, result);
}

TEST(ResultCode, IsShortGroupedAndFreeOfLookAlikes)
{
    const std::vector<AnswerSlot> forty(40, {Kind::Choice, 4});
    CodedResult result{1, std::vector<CodedAnswer>(40, {3, ""})};
    const std::string code = resultCode(SampleTest, "Петров", forty, result);
    // 60 + 40 x 3 bits: 36 characters in nine groups.
    EXPECT_EQ(code.size(), 36u + 8u) << code;
    for (std::size_t at = 4; at < code.size(); at += 5) {
        EXPECT_EQ(code[at], '-') << code;
    }
    EXPECT_EQ(code.find_first_of("ILOU"), std::string::npos) << code;
    // Fourteen typed answers right: 8 bits each.
    const std::vector<AnswerSlot> fourteen(14, {Kind::Typed, 1});
    const std::string typedCode =
        resultCode(SampleTest, "Петров", fourteen, {1, std::vector<CodedAnswer>(14, typed("Москва", true))});
    EXPECT_LE(typedCode.size(), 44u) << typedCode;
}

TEST(ResultCode, ForgivesWhatATypingPupilChanges)
{
    const std::string code = resultCode(SampleTest, "Иванова  Мария ", Slots, sampleResult());
    std::string retyped;
    for (const char c : code) {
        retyped += c == '-' ? ' ' : c == '0' ? 'o' : c == '1' ? 'l' : static_cast<char>(std::tolower(c));
    }
    const ReadCode read = readResultCode(retyped, SampleTest, " Иванова Мария", Slots);
    EXPECT_EQ(read.problem, CodeProblem::None) << retyped;
    EXPECT_EQ(read.result, sampleResult());
}

TEST(ResultCode, RefusesChangedCodesOtherNamesAndOtherTests)
{
    const std::string code = resultCode(SampleTest, "Иванова Мария", Slots, sampleResult());
    std::string changed = code;
    changed[17] = changed[17] == '7' ? '8' : '7';
    CodeTest otherWording = SampleTest;
    otherWording.identity.sketch ^= 0x0330; // two groups
    CodeTest otherShape = SampleTest;
    otherShape.identity.shape ^= 1;
    CodeTest otherKey = SampleTest;
    otherKey.key ^= 1;
    const struct
    {
        const char* name;
        std::string code;
        CodeTest test;
        std::string pupil;
        CodeProblem problem;
    } cases[] = {
        {"one character changed", changed, SampleTest, "Иванова Мария", CodeProblem::Mistyped},
        {"another pupil's name", code, SampleTest, "Иванов Марк", CodeProblem::Mistyped},
        {"another test of the same shape", code, otherWording, "Иванова Мария", CodeProblem::AnotherTest},
        {"another shape", code, otherShape, "Иванова Мария", CodeProblem::ShapeChanged},
        {"another key", code, otherKey, "Иванова Мария", CodeProblem::None},
        {"cut short", code.substr(0, 20), SampleTest, "Иванова Мария", CodeProblem::Mistyped},
        {"a character no code has", code + "!", SampleTest, "Иванова Мария", CodeProblem::Unreadable},
        {"empty", "", SampleTest, "Иванова Мария", CodeProblem::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readResultCode(c.code, c.test, c.pupil, Slots).problem, c.problem) << c.code;
    }
    CodeTest oneGroup = SampleTest;
    oneGroup.identity.sketch ^= 0x0300;
    EXPECT_EQ(readResultCode(code, oneGroup, "Иванова Мария", Slots).problem, CodeProblem::None)
        << "one group of the wording fixed";
    EXPECT_TRUE(readResultCode(code, otherKey, "Иванова Мария", Slots).keyChanged);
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
    EXPECT_EQ(codes.pupils[0].code, "NEWC-ODE1");
    EXPECT_EQ(codes.pupils[0].line, 8u);
    EXPECT_EQ(codes.pupils[1].name, "Petrov, Ivan");
    EXPECT_EQ(codes.pupils[1].code, "AB12-CD34");
    EXPECT_EQ(codes.pupils[2].name, "Группа 7Б: Сидоров");
    EXPECT_EQ(codes.pupils[2].line, 4u);
    using Problem = CodesLineProblem::Kind;
    const std::vector<std::pair<std::uint64_t, Problem>> problems = {
        {5, Problem::NoCode}, {6, Problem::NoName}, {7, Problem::NoCode}, {8, Problem::SameNameAgain}};
    ASSERT_EQ(codes.problems.size(), problems.size());
    for (std::size_t i = 0; i < problems.size(); ++i) {
        EXPECT_EQ(codes.problems[i].line, problems[i].first) << i;
        EXPECT_EQ(codes.problems[i].kind, problems[i].second) << i;
    }
    EXPECT_EQ(codes.problems[3].earlierLine, 1u);
}

TEST(ClassCodes, ReadsAWindowsEditorsAnsiText)
{
    const ClassCodes codes = readClassCodes("\xC8\xE2\xE0\xED\xEE\xE2\t7KQ4\r\n");
    ASSERT_EQ(codes.pupils.size(), 1u);
    EXPECT_EQ(codes.pupils[0].name, "Иванов");

    // "Иё" in Windows-1251 happens to be valid UTF-8; the file's other lines tell what it is.
    const ClassCodes mixed = readClassCodes("\xC8\xB8: AAAA\r\n\xCF\xE5\xF2\xF0: BBBB\r\n\xDF\xED\xE0: CCCC\r\n");
    ASSERT_EQ(mixed.pupils.size(), 3u);
    EXPECT_EQ(mixed.pupils[0].name, "Иё");
    EXPECT_EQ(mixed.pupils[1].name, "Петр");
    EXPECT_TRUE(mixed.problems.empty());
}

ClassResults smallClass()
{
    ClassResults results;
    results.title = "Столицы & реки";
    results.pupils = {
        {"Иванова Мария", 2, 3, "Хорошо", 1}, {"=HYPERLINK(\"x\")", 0, 3, "", 2}, {"Ann \"Nan\" <b>", 3, 3, "", 1}};
    results.questions = {{1, "Столица <Франции>?", true, 2, 3, "Лион", 1, "", 3},
                         {2, "Без ответа", false, 0, 0, "", 0, "", 3},
                         {3, "Реки", true, 0, 3, "Волга", 2, "Дон", 3}};
    return results;
}

TEST(ClassResults, TheTableOpensInSpreadsheetsAndRunsNoFormula)
{
    test::TempDir dir;
    TextFile out = TextFile::create(dir.path("quiz-results.csv"));
    writeResultsTable(out, smallClass(), Language::Russian);
    out.close();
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
    EXPECT_NE(report.find("<td>Волга; left unticked: Дон (2)</td>"), std::string::npos) << report;
    EXPECT_EQ(report.find("<script"), std::string::npos);
}

// One question of each kind, and one to read only.
const std::string KindsFile = "Проверка\r\n"
                              "?Столица Франции\r\n"
                              "Лион\r\n"
                              "+Париж\r\n"
                              "Марсель\r\n"
                              "??Чётные числа\r\n"
                              "+12\r\n"
                              "13\r\n"
                              "+14\r\n"
                              "?Столица Италии\r\n"
                              "+Рим|Roma\r\n"
                              "?Пи\r\n"
                              "+3,14 ± 0,01\r\n"
                              "?Прочитайте\r\n"
                              "=0-2: Плохо\r\n"
                              "=3-4: <b>Хорошо</b>\r\n";

std::vector<CodedAnswer> answers(std::uint64_t choice, std::vector<bool> all, std::string text, std::string given)
{
    return {{}, {choice, ""}, ticks(std::move(all)), {0, std::move(text)}, number(std::move(given)), {}};
}

TEST(ClassResults, TheKeyHoldsEachKindAsThePageScoresIt)
{
    test::TempDir dir;
    test::writeBytes(dir.path("quiz.txt"), KindsFile);
    const TestKey key = test::keyOf(dir.path("quiz.txt"));
    EXPECT_EQ(key.title, "Проверка");
    ASSERT_EQ(key.questions.size(), 6u);
    EXPECT_EQ(key.questions[1].kind, QuestionKind::Choice);
    EXPECT_EQ(key.questions[1].answers[1].text, "Париж");
    EXPECT_EQ(key.questions[2].kind, QuestionKind::AllThatApply);
    EXPECT_EQ(key.questions[3].kind, QuestionKind::Typed);
    EXPECT_EQ(key.questions[3].variants, (std::vector<std::string>{"рим", "roma"}));
    EXPECT_EQ(key.questions[4].kind, QuestionKind::Number);
    EXPECT_FALSE(key.questions[5].scores());
    ASSERT_EQ(key.bands.size(), 2u);
    EXPECT_EQ(key.bands[1].text, "Хорошо");
    const std::vector<AnswerSlot::Kind> kinds = {AnswerSlot::Kind::None,         AnswerSlot::Kind::Choice,
                                                 AnswerSlot::Kind::AllThatApply, AnswerSlot::Kind::Typed,
                                                 AnswerSlot::Kind::Number,       AnswerSlot::Kind::None};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(key.slots()[i].kind, kinds[i]) << i;
    }
}

TEST(ClassResults, MarksTheClassAndWritesBothFiles)
{
    test::TempDir dir;
    const std::string quiz = dir.path("quiz.txt");
    test::writeBytes(quiz, KindsFile);
    const TestKey key = test::keyOf(quiz);
    const auto code = [&](const std::string& name, std::uint64_t attempt, std::vector<CodedAnswer> given) {
        return name + ": " + resultCode(key.test, name, key.slots(), {attempt, std::move(given)}) + "\n";
    };
    const std::string codes = code("Анна", 1, answers(2, {true, false, true}, "рим", "3.15")) +
                              code("Борис", 2, answers(1, {true, false, false}, "roma", "3.2")) + "Вера: 7KQ4-M2XD\n" +
                              code("Глеб", 1, answers(1, {true, true, false}, "милан", "")) +
                              code("Дина", 3, answers(0, {false, false, false}, "", "-3.14"));
    const ClassCodes classCodes = readClassCodes(codes);
    ClassMarkingRun run{.codes = &classCodes, .language = Language::Russian};
    ConvertOptions options;
    options.results = &run;
    options.style = PageStyle::ResultsTable;
    EXPECT_EQ(Txt2Htm(quiz, options), dir.path("quiz-results.csv"));
    options.style = PageStyle::ResultsReport;
    EXPECT_EQ(Txt2Htm(quiz, options), dir.path("quiz-results.htm"));

    const ClassResults& results = run.marked.results;
    ASSERT_EQ(results.pupils.size(), 4u);
    const std::vector<std::tuple<std::string, std::uint64_t, std::string, std::uint64_t>> expected = {
        {"Анна", 4, "Хорошо", 1}, {"Борис", 1, "Плохо", 2}, {"Глеб", 0, "Плохо", 1}, {"Дина", 0, "Плохо", 3}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [name, right, band, attempt] = expected[i];
        EXPECT_EQ(results.pupils[i].name, name);
        EXPECT_EQ(results.pupils[i].right, right) << name;
        EXPECT_EQ(results.pupils[i].total, 4u) << name;
        EXPECT_EQ(results.pupils[i].band, band) << name;
        EXPECT_EQ(results.pupils[i].attempt, attempt) << name;
    }
    ASSERT_EQ(run.marked.refused.size(), 1u);
    EXPECT_EQ(run.marked.refused[0].line, 3u);
    ASSERT_EQ(results.questions.size(), 4u);
    EXPECT_EQ(results.questions[0].right, 1u);
    EXPECT_EQ(results.questions[0].answered, 3u);
    EXPECT_EQ(results.questions[0].commonWrong, "Лион");
    EXPECT_EQ(results.questions[0].commonWrongCount, 2u);
    EXPECT_EQ(results.questions[1].commonWrong, "12");
    EXPECT_EQ(results.questions[2].commonWrong, "милан");
    EXPECT_EQ(results.questions[3].right, 1u);
    const std::string table = test::readBytes(dir.path("quiz-results.csv"));
    EXPECT_NE(table.find("\"Анна\",4,4,100,\"Хорошо\",1\r\n"), std::string::npos) << table;
}

// The report names a wrong answer as the pupils gave it: an all-that-apply combination with the
// right answers it leaves out (a right answer alone is no right answer there), and typed answers
// that compare alike as one, whatever capitals and blanks the pupils used.
TEST(ClassResults, WrongAnswersAreNamedAsGiven)
{
    test::TempDir dir;
    const std::string quiz = dir.path("quiz.txt");
    test::writeBytes(quiz, "Реки\r\n??Реки России\r\n+Волга\r\nНил\r\n+Дон\r\n?Столица Италии\r\n+Рим\r\n");
    const TestKey key = test::keyOf(quiz);
    const std::vector<std::pair<std::vector<bool>, std::string>> given = {{{true, false, false}, "Милан"},
                                                                          {{true, true, true}, "милан "},
                                                                          {{true, false, false}, "МИЛАН"},
                                                                          {{true, false, true}, "Рим"}};
    std::string codes;
    for (std::size_t i = 0; i < given.size(); ++i) {
        const std::string name = "Pupil " + std::to_string(i);
        // As the page writes it: the text typed, which the code folds and keeps a few letters of.
        CodedAnswer typedAnswer(0, given[i].second);
        typedAnswer.given = true;
        typedAnswer.typedRight = given[i].second == "Рим";
        codes +=
            name + ": " + resultCode(key.test, name, key.slots(), {1, {{}, ticks(given[i].first), typedAnswer}}) + "\n";
    }
    const MarkedClass marked = markClass(key, readClassCodes(codes));
    ASSERT_EQ(marked.results.questions.size(), 2u);
    const QuestionResult& rivers = marked.results.questions[0];
    EXPECT_EQ(rivers.right, 1u);
    EXPECT_EQ(rivers.commonWrong, "Волга");
    EXPECT_EQ(rivers.commonWrongLeftOut, "Дон");
    EXPECT_EQ(rivers.commonWrongCount, 2u);
    const QuestionResult& capital = marked.results.questions[1];
    EXPECT_EQ(capital.right, 1u);
    EXPECT_EQ(capital.commonWrong, "милан"); // a code carries a wrong typed answer folded, to stay short
    EXPECT_EQ(capital.commonWrongCount, 3u);
}

// The page compares a typed number with the range digit by digit, however many digits it has; the
// marking must agree, past the ninth digit after the point too, on both sides of zero.
TEST(ClassResults, NumbersCountEveryDigitAsThePageDoes)
{
    test::TempDir dir;
    const std::string quiz = dir.path("quiz.txt");
    test::writeBytes(quiz, "Числа\r\n?Пи\r\n+3,14 ± 0,01\r\n?Ниже нуля\r\n+-1,5 ± 0,5\r\n");
    const TestKey key = test::keyOf(quiz);
    const std::vector<std::tuple<std::string, std::string, std::uint64_t>> rows = {
        {"3.14", "-1.5", 2},
        {"3.1400000001", "-1.0000000001", 2},
        {"3.1300000000001", "-1.9999999999", 2},
        {"3.1500000001", "-0.9999999999", 0},
        {"3.1299999999", "-2.0000000001", 0},
        {"3140000000000", "-0.0000000001", 0},
        {"", "", 0},
    };
    std::string codes;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& [pi, below, right] = rows[i];
        const std::string name = "Pupil " + std::to_string(i);
        codes += name + ": " + resultCode(key.test, name, key.slots(), {1, {{}, number(pi), number(below)}}) + "\n";
    }
    const MarkedClass marked = markClass(key, readClassCodes(codes));
    ASSERT_EQ(marked.results.pupils.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(marked.results.pupils[i].right, std::get<2>(rows[i]))
            << std::get<0>(rows[i]) << " " << std::get<1>(rows[i]);
    }
}

} // namespace
} // namespace orbelin

namespace orbelin {
namespace {

// The test a code belongs to, as the teacher edits the question file after the lesson.
TEST(ClassResults, CodesKnowTheirTestThroughTheTeachersFixes)
{
    const std::string before =
        "Test\r\n?Capital of France\r\nLyon\r\n+Paris\r\n\r\n?Capital of Italy\r\n+Rome\r\nMilan\r\n\r\n"
        "?Largest planet\r\n+Jupiter\r\nMars\r\nVenus\r\n\r\n?Smallest planet\r\n+Mercury\r\nMars\r\n\r\n";
    test::TempDir dir;
    test::writeBytes(dir.path("quiz.txt"), before);
    const std::string code = test::resultCodeFor(dir.path("quiz.txt"), "Ann", {1, {{}, {2}, {1}, {1}, {1}}});
    const auto mark = [&](const std::string& text) {
        test::writeBytes(dir.path("quiz.txt"), text);
        return markClass(test::keyOf(dir.path("quiz.txt")), readClassCodes("Ann: " + code + "\n"));
    };
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = before;
        text.replace(text.find(from), from.size(), to);
        return text;
    };

    const MarkedClass fixed = mark(replaced("?Capital of Italy", "?Capital  of <b>Itly</b>:"));
    ASSERT_EQ(fixed.refused.size(), 0u) << "a typo and markup in one question";
    EXPECT_EQ(fixed.results.pupils[0].right, 4u);
    EXPECT_EQ(fixed.results.markedWithNewKey, 0u);

    const MarkedClass rekeyed = mark(replaced("+Rome\r\nMilan", "Rome\r\n+Milan"));
    ASSERT_EQ(rekeyed.refused.size(), 0u);
    EXPECT_EQ(rekeyed.results.pupils[0].right, 3u) << "marked with the new key";
    EXPECT_EQ(rekeyed.results.markedWithNewKey, 1u);

    const MarkedClass other =
        mark("Other\r\n?Colour of snow\r\nRed\r\n+White\r\n\r\n?Colour of grass\r\n+Green\r\nBlue\r\n\r\n"
             "?Colour of the sky\r\n+Blue\r\nRed\r\nBlack\r\n\r\n?Colour of coal\r\n+Black\r\nRed\r\n\r\n");
    ASSERT_EQ(other.refused.size(), 1u) << "the same shape, other questions";
    EXPECT_EQ(other.refused[0].problem, CodeProblem::AnotherTest);

    const std::string fourth = "?Smallest planet\r\n+Mercury\r\nMars\r\n\r\n";
    std::string moved = before;
    moved.erase(moved.find(fourth), fourth.size());
    moved.insert(moved.find("?Capital of France"), fourth);
    const MarkedClass reordered = mark(moved);
    ASSERT_EQ(reordered.refused.size(), 1u);
    EXPECT_EQ(reordered.refused[0].problem, CodeProblem::ShapeChanged);
    EXPECT_EQ(reordered.refused[0].change.kind, ShapeChange::Kind::Moved);
    EXPECT_EQ(reordered.refused[0].change.question, 1u);
    EXPECT_EQ(reordered.refused[0].change.before, 4u);
}

// Question 1 on its own, then a pool of three of which each pupil gets two.
const std::string PoolFile =
    "Pool\r\n?One\r\n+aa\r\nbb\r\n\r\n*2 Capitals\r\n?France\r\n+Paris\r\nLyon\r\n\r\n"
    "?Italy\r\n+Rome\r\nMilan\r\n\r\n?Spain\r\n+Madrid\r\nSevilla\r\n\r\n=0-1: low\r\n=2-3: high\r\n";

// A pupil is marked over the questions drawn for them, each question over the pupils who got it; the
// code of a test with a pool reads back which questions it gave.
TEST(ClassResults, APoolsQuestionsAreMarkedForThePupilsWhoGotThem)
{
    test::TempDir dir;
    const std::string quiz = dir.path("quiz.txt");
    test::writeBytes(quiz, PoolFile);
    const TestKey key = test::keyOf(quiz);
    const std::vector<AnswerSlot> slots = key.slots();
    ASSERT_EQ(slots.size(), 5u);
    EXPECT_EQ(slots[1].pool, 0u);
    EXPECT_EQ(slots[2].pool, 1u);
    EXPECT_EQ(slots[4].pool, 1u);
    const auto drawn = [](std::vector<bool> drawn) { return drawn; };
    const CodedResult anna{1, {{}, {1, ""}, {1, ""}, {}, {2, ""}}, drawn({true, true, true, false, true})};
    const CodedResult boris{2, {{}, {2, ""}, {}, {1, ""}, {1, ""}}, drawn({true, true, false, true, true})};
    for (const CodedResult& result : {anna, boris}) {
        const ReadCode read = readResultCode(resultCode(key.test, "A", slots, result), key.test, "A", slots);
        EXPECT_EQ(read.problem, CodeProblem::None);
        EXPECT_EQ(read.result, result);
    }
    const std::string codes = "Анна: " + resultCode(key.test, "Анна", slots, anna) +
                              "\nБорис: " + resultCode(key.test, "Борис", slots, boris) + "\n";
    const ClassCodes classCodes = readClassCodes(codes);
    ClassMarkingRun run{.codes = &classCodes, .language = Language::English};
    ConvertOptions options{.style = PageStyle::ResultsReport, .results = &run};
    Txt2Htm(quiz, options);
    const ClassResults& results = run.marked.results;
    ASSERT_EQ(results.pupils.size(), 2u);
    EXPECT_EQ(results.pupils[0].right, 2u); // One, France; Spain wrong
    EXPECT_EQ(results.pupils[0].total, 3u);
    EXPECT_EQ(results.pupils[0].band, "high");
    EXPECT_EQ(results.pupils[1].right, 2u); // Italy, Spain; One wrong
    EXPECT_EQ(results.pupils[1].total, 3u);
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> rightOfAsked = {{1, 2}, {1, 1}, {1, 1}, {1, 2}};
    ASSERT_EQ(results.questions.size(), rightOfAsked.size());
    for (std::size_t i = 0; i < rightOfAsked.size(); ++i) {
        EXPECT_EQ(results.questions[i].right, rightOfAsked[i].first) << i;
        EXPECT_EQ(results.questions[i].asked, rightOfAsked[i].second) << i;
    }
    const std::string report = test::readBytes(dir.path("quiz-results.htm"));
    EXPECT_NE(report.find("1 of 1 (100 %)"), std::string::npos) << report;
}

// A file without pools makes the codes it always made: the pool's line is what changes them.
TEST(ClassResults, APoolChangesTheTestsShapeAndAFileWithoutKeepsIt)
{
    test::TempDir dir;
    test::writeBytes(dir.path("pool.txt"), PoolFile);
    std::string plain = PoolFile;
    plain.erase(plain.find("*2 Capitals\r\n"), 13);
    test::writeBytes(dir.path("plain.txt"), plain);
    const TestKey pool = test::keyOf(dir.path("pool.txt"));
    const TestKey without = test::keyOf(dir.path("plain.txt"));
    EXPECT_NE(pool.test.identity.shape, without.test.identity.shape);
    for (const AnswerSlot& slot : without.slots()) {
        EXPECT_EQ(slot.pool, 0u);
    }
}

} // namespace
} // namespace orbelin
