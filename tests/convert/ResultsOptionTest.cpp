// orbelin-convert --results: a class's codes marked against the question file, the table printed
// and the two files written; the lines that give no result reported by line.
#include "CommandRun.h"
#include "TestSupport.h"
#include "convert/results/ResultCode.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace orbelin::test;
using orbelin::Language;

namespace {

constexpr const char* Quiz =
    "Capitals\r\n?France\r\nLyon\r\n+Paris\r\n?Italy\r\n+Rome|Roma\r\n=0-1: again\r\n=2: well done\r\n";

std::string codeLine(const orbelin::TestKey& key, const std::string& name, std::uint64_t choice, std::string typed)
{
    const orbelin::CodedResult result{1, {{}, {choice, ""}, {0, std::move(typed)}}};
    return name + ": " + orbelin::resultCode(key.test, name, key.slots(), result) + "\n";
}

TEST(ResultsOption, MarksTheClassAndWritesTheTableAndTheReport)
{
    TempDir dir;
    writeBytes(dir.path("quiz.txt"), Quiz);
    const orbelin::TestKey key = keyOf(dir.path("quiz.txt"));
    writeBytes(dir.path("codes.txt"), codeLine(key, "Ann Lee", 2, "roma") + codeLine(key, "Bo", 1, "rome"));
    const CommandOutcome run =
        runConvertInProcess({"--results", dir.path("quiz.txt"), dir.path("codes.txt")}, Language::English);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "Name     Score  Out of  %  Attempt  Band\n"
                       "Ann Lee  2      2       100  1        well done\n"
                       "Bo       1      2       50   1        again\n"
                       "\n"
                       "1. France: right 1 of 2 (50 %); most common wrong answer: Lyon (1)\n"
                       "2. Italy: right 2 of 2 (100 %)\n"
                       "\n" +
                           dir.path("quiz-results.csv") + "\n" + dir.path("quiz-results.htm") + "\n");
    EXPECT_TRUE(readBytes(dir.path("quiz-results.htm")).starts_with("<!DOCTYPE html>"));
}

// The same run under a Russian interface: the table's heading and lines in Russian.
TEST(ResultsOption, SpeaksRussianUnderARussianInterface)
{
    TempDir dir;
    writeBytes(dir.path("quiz.txt"), Quiz);
    const orbelin::TestKey key = keyOf(dir.path("quiz.txt"));
    writeBytes(dir.path("codes.txt"), codeLine(key, "Ann Lee", 2, "roma") + codeLine(key, "Bo", 1, "rome") + "Cy\n");
    const CommandOutcome run =
        runConvertInProcess({"--results", dir.path("quiz.txt"), dir.path("codes.txt")}, Language::Russian);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, dir.path("codes.txt") + ":3: нет кода после имени (пишите: Имя: КОД)\n");
    EXPECT_EQ(run.out, "Имя      Баллы  Из    %  Попытка  Оценка\n"
                       "Ann Lee  2      2    100  1        well done\n"
                       "Bo       1      2    50   1        again\n"
                       "\n"
                       "1. France: верно 1 из 2 (50 %); частый неверный ответ: Lyon (1)\n"
                       "2. Italy: верно 2 из 2 (100 %)\n"
                       "\n" +
                           dir.path("quiz-results.csv") + "\n" + dir.path("quiz-results.htm") + "\n");
}

TEST(ResultsOption, ReportsEveryLineThatGivesNoResult)
{
    TempDir dir;
    writeBytes(dir.path("quiz.txt"), Quiz);
    const orbelin::TestKey key = keyOf(dir.path("quiz.txt"));
    const std::string good = codeLine(key, "Ann", 2, "rome");
    std::string changed = good;
    changed[changed.size() - 3] = changed[changed.size() - 3] == '7' ? '8' : '7';
    writeBytes(dir.path("codes.txt"), good + "Ann\n" + "Bo: " + good.substr(5) + changed);
    const CommandOutcome run =
        runConvertInProcess({"--results", dir.path("quiz.txt"), dir.path("codes.txt")}, Language::English);
    EXPECT_EQ(run.status, 1);
    const std::string codes = dir.path("codes.txt");
    EXPECT_EQ(run.err, codes + ":2: no code after the name (write: Name: CODE)\n" + codes +
                           ":4: the name came before, on line 1; the code of this line counts\n" + codes +
                           ":3: the code does not fit the name: a character is mistyped, or it is another pupil's "
                           "code\n" +
                           codes +
                           ":4: the code does not fit the name: a character is mistyped, or it is another pupil's "
                           "code\n" +
                           codes + ": codes not accepted: 2\n");
    EXPECT_TRUE(std::filesystem::exists(dir.path("quiz-results.csv")));
}

TEST(ResultsOption, RefusesWhatItCannotRead)
{
    TempDir dir;
    writeBytes(dir.path("quiz.txt"), Quiz);
    const struct
    {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"--results", dir.path("quiz.txt"), dir.path("none.txt")}, 2, dir.path("none.txt") + ": File not found\n"},
        {{"--results", dir.path("quiz.txt")},
         2,
         "orbelin-convert: --results takes a question file and a codes file, and nothing else\n"
         "Try 'orbelin-convert --help'.\n"},
    };
    for (const auto& c : cases) {
        const CommandOutcome run = runConvertInProcess(c.args, Language::English);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path("quiz-results.csv")));
}

} // namespace
