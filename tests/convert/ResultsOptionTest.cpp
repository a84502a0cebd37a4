// orbelin-convert --results: a class's codes marked against the question file, the table printed
// and the two files written; the lines that give no result reported by line.
#include "CommandRun.h"
#include "TestSupport.h"
#include "convert/results/ResultCode.h"
#include "convert/text/Encoding.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace orbelin::test;
using orbelin::Language;

namespace {

// Runs the --results command in process on files in a temporary folder and compares its status,
// its messages, the printed table and the files it leaves behind. Most tests take the same steps:
// write this quiz, derive its key with keyOf, make pupils' lines with codeLine, run, and compare.
// The key must come from the question file as it stands when a code is made, since a code is tied
// to its test. The class is kept in quiz-codes.txt beside the quiz, so later runs in the same
// folder build on earlier ones.
constexpr const char* Quiz =
    "Capitals\r\n?France\r\nLyon\r\n+Paris\r\n?Italy\r\n+Rome|Roma\r\n=0-1: again\r\n=2: well done\r\n";

// Builds one line "Name: CODE" as a pupil would send it. The choice counts from 1, so 2 is Paris,
// the right answer, and 1 is Lyon.
std::string codeLine(const orbelin::TestKey& key, const std::string& name, std::uint64_t choice, std::string typed)
{
    // Attempt 1, with one entry per question from question 0: nothing for question 0, a choice for
    // France, a typed text for Italy. The count must match key.slots().
    const orbelin::CodedResult result{1, {{}, {choice, ""}, {0, std::move(typed)}}};
    return name + ": " + orbelin::resultCode(key.test, name, key.slots(), result) + "\n";
}

TEST(ResultsOption, MarksTheClassAndWritesTheTableAndTheReport)
{
    TempDir dir;
    writeBytes(dir.path("quiz.txt"), Quiz);
    const orbelin::TestKey key = keyOf(dir.path("quiz.txt"));
    // Ann has both right, one of them through the variant "roma": 2 of 2, 100 % and the band for
    // 2. Bo picks Lyon, so he has 1 of 2, 50 % and the band for 0-1.
    writeBytes(dir.path("codes.txt"), codeLine(key, "Ann Lee", 2, "roma") + codeLine(key, "Bo", 1, "rome"));
    const CommandOutcome run =
        runConvertInProcess({"--results", dir.path("quiz.txt"), dir.path("codes.txt")}, Language::English);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Compared whole, so column widths, the blank lines between the parts and the order of the
    // file names are all fixed here.
    EXPECT_EQ(run.out, "Name     Score  Out of  %  Attempt  Band\n"
                       "Ann Lee  2      2       100  1        well done\n"
                       "Bo       1      2       50   1        again\n"
                       "\n"
                       "1. France: right 1 of 2 (50 %); most common wrong answer: Lyon (1)\n"
                       "2. Italy: right 2 of 2 (100 %)\n"
                       "\n"
                       "Added to the class: 2 new pupils, 0 codes replaced, 0 kept already; the class has 2 pupils, "
                       "their codes kept in " +
                           dir.path("quiz-codes.txt") + "\n" + dir.path("quiz-results.csv") + "\n" +
                           dir.path("quiz-results.htm") + "\n");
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
    // Columns are padded by letters, not bytes: the three-letter Cyrillic heading takes six blanks
    // to reach the nine columns of "Ann Lee" and its two blanks. The bands stay as the teacher
    // wrote them.
    EXPECT_EQ(run.out, "Имя      Баллы  Из    %  Попытка  Оценка\n"
                       "Ann Lee  2      2    100  1        well done\n"
                       "Bo       1      2    50   1        again\n"
                       "\n"
                       "1. France: верно 1 из 2 (50 %); частый неверный ответ: Lyon (1)\n"
                       "2. Italy: верно 2 из 2 (100 %)\n"
                       "\n"
                       "Добавлено в класс: новых учеников 2, заменено кодов 0, уже были 0; в классе учеников: 2, их "
                       "коды хранятся в " +
                           dir.path("quiz-codes.txt") + "\n" + dir.path("quiz-results.csv") + "\n" +
                           dir.path("quiz-results.htm") + "\n");
}

TEST(ResultsOption, ReportsEveryLineThatGivesNoResult)
{
    TempDir dir;
    writeBytes(dir.path("quiz.txt"), Quiz);
    const orbelin::TestKey key = keyOf(dir.path("quiz.txt"));
    const std::string good = codeLine(key, "Ann", 2, "rome");
    std::string changed = good;
    // The string ends in a line feed, so this is the last but one character of the code. Swapping
    // in 7, or 8 where a 7 already stands, makes sure that it really changes.
    changed[changed.size() - 3] = changed[changed.size() - 3] == '7' ? '8' : '7';
    // Five lines: a good one, a bare name, Ann's code under Bo's name (the substr drops "Ann: "),
    // Ann's line with one wrong character, and a good one for Cy, who typed nothing.
    writeBytes(dir.path("codes.txt"), good + "Ann\n" + "Bo: " + good.substr(5) + changed + codeLine(key, "Cy", 1, ""));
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
    // Lines that fail do not hold back the others: the table is written although the status is 1.
    EXPECT_TRUE(std::filesystem::exists(dir.path("quiz-results.csv")));
}

// Codes as they travel: from a chat, a Windows editor's "Unicode" or ANSI, with one line damaged.
TEST(ResultsOption, ReadsCodesFilesHoweverTheyWereSaved)
{
    TempDir dir;
    writeBytes(dir.path("quiz.txt"), Quiz);
    const orbelin::TestKey key = keyOf(dir.path("quiz.txt"));
    const std::string ann = codeLine(key, "Анна", 2, "roma");
    const std::string bo = codeLine(key, "Bo", 1, "rome");
    // Splits each 16-bit unit into two bytes, low byte first when little is set, and adds no
    // byte-order mark, so the rows below choose whether to put one in front.
    const auto utf16 = [](const std::string& text, bool little) {
        std::string bytes;
        for (const char16_t unit : orbelin::utf8ToUtf16(text)) {
            const char high = static_cast<char>(unit >> 8);
            const char low = static_cast<char>(unit & 0xFF);
            bytes += little ? std::string{low, high} : std::string{high, low};
        }
        return bytes;
    };
    // 0xFF occurs nowhere in valid UTF-8, so this line alone is damaged. The rest of the line is
    // Bo's code without its "Bo: ".
    const std::string smith = "Smith\xff: " + bo.substr(4);
    const struct
    {
        const char* name;
        std::string bytes;
        int status;
        std::string err; // after the codes file's path
        std::string table;
    } cases[] = {
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + ann + bo, 0, "", "Анна,Bo"},
        {"one line with a damaged byte", ann + smith + bo, 1,
         ":2: a byte of this line is no UTF-8 text: the line was damaged on the way, ask the pupil to send it again\n",
         "Анна,Bo"},
        {"UTF-16 with a byte-order mark", "\xFF\xFE" + utf16(ann + bo, true), 0, "", "Анна,Bo"},
        {"UTF-16 big-endian with a byte-order mark", "\xFE\xFF" + utf16(ann + bo, false), 0, "", "Анна,Bo"},
        {"UTF-16 without a byte-order mark", utf16(ann + bo, true), 0, "", "Анна,Bo"},
        {"Windows-1251", orbelin::utf8ToWindows1251(ann) + bo, 0, "", "Анна,Bo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the class kept by the previous row. Otherwise both names would be in the table
        // again even if this row's file could not be read.
        std::filesystem::remove(dir.path("quiz-codes.txt"));
        writeBytes(dir.path("codes.txt"), c.bytes);
        const CommandOutcome run =
            runConvertInProcess({"--results", dir.path("quiz.txt"), dir.path("codes.txt")}, Language::English);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err.empty() ? "" : dir.path("codes.txt") + c.err);
        std::string names;
        for (const std::string& row : {std::string("Анна"), std::string("Bo")}) {
            // Looks for the name in quotes with its comma, as the table writes it, so a name
            // garbled by a wrong encoding is not found and is missing from the list.
            if (readBytes(dir.path("quiz-results.csv")).find("\"" + row + "\",") != std::string::npos) {
                names += (names.empty() ? "" : ",") + row;
            }
        }
        EXPECT_EQ(names, c.table);
    }
}

// Yesterday's results stay when a run takes no code, and every run adds to the class kept beside
// the question file: a later code of a pupil replaces the earlier one.
TEST(ResultsOption, NoCodeAcceptedWritesNothingAndLaterRunsAddToTheClass)
{
    TempDir dir;
    writeBytes(dir.path("quiz.txt"), Quiz);
    const orbelin::TestKey key = keyOf(dir.path("quiz.txt"));
    writeBytes(dir.path("other.txt"), "Rivers\r\n?Longest\r\n+Nile\r\nAmazon\r\n");
    const orbelin::TestKey other = keyOf(dir.path("other.txt"));
    // Replaces the codes file on each call while the folder stays the same, so what the class
    // holds can only come from the kept file.
    const auto run = [&](const std::string& codes) {
        writeBytes(dir.path("codes.txt"), codes);
        return runConvertInProcess({"--results", dir.path("quiz.txt"), dir.path("codes.txt")}, Language::English);
    };
    // The rest of the test compares against what this run leaves, so it stops here if the run
    // fails.
    ASSERT_EQ(run(codeLine(key, "Ann", 2, "roma")).status, 0);
    const std::string table = readBytes(dir.path("quiz-results.csv"));
    const std::string report = readBytes(dir.path("quiz-results.htm"));
    const std::string kept = readBytes(dir.path("quiz-codes.txt"));
    // The kept file is the three-byte mark, the line and CR LF. Taking 3 + 2 = 5 off its size
    // leaves the length of the line without its own line feed.
    EXPECT_EQ(kept, "\xEF\xBB\xBF" + codeLine(key, "Ann", 2, "roma").substr(0, kept.size() - 5) + "\r\n");

    // A well-formed code for the right name but made for another test, so it is the test that does
    // not fit.
    const std::string otherCode = "Bo: " + orbelin::resultCode(other.test, "Bo", other.slots(), {1, {{}, {1, ""}}});
    // Three ways to bring no usable code: one of another test, blank lines only, and a name
    // without a code.
    for (const std::string& codes : {otherCode + "\n", std::string("\n\n"), std::string("Bo\n")}) {
        SCOPED_TRACE(codes);
        const CommandOutcome refused = run(codes);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.out, "");
        EXPECT_NE(refused.err.find("the results files were left as they were"), std::string::npos) << refused.err;
        // The files are compared byte for byte with the first run, since a rewrite with fewer
        // pupils would lose yesterday's results.
        EXPECT_EQ(readBytes(dir.path("quiz-results.csv")), table);
        EXPECT_EQ(readBytes(dir.path("quiz-results.htm")), report);
        EXPECT_EQ(readBytes(dir.path("quiz-codes.txt")), kept);
    }

    // Bo is new, while Ann comes again with Lyon instead of Paris, so her score must drop from 2
    // to 1.
    const CommandOutcome second = run(codeLine(key, "Bo", 1, "rome") + codeLine(key, "Ann", 1, "roma"));
    EXPECT_EQ(second.status, 0) << second.err;
    // Ann stays above Bo although Bo's line came first in this run's file.
    EXPECT_NE(second.out.find("Ann   1      2       50   1        again\nBo    1"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("Added to the class: 1 new pupils, 1 codes replaced, 0 kept already; the class has 2"),
              std::string::npos)
        << second.out;
    // The kept codes given again mark the class again and add nothing.
    const CommandOutcome again =
        runConvertInProcess({"--results", dir.path("quiz.txt"), dir.path("quiz-codes.txt")}, Language::English);
    EXPECT_EQ(again.status, 0) << again.err;
    // The kept file is here both the input and the class it is merged into. Equal codes count as
    // kept already, neither as new nor as replaced.
    EXPECT_NE(again.out.find("0 new pupils, 0 codes replaced, 2 kept already"), std::string::npos) << again.out;
}

// The teacher moves the "+" after the pages went out: the class is marked with the key the file
// holds now, and the run, the window's notice and the report say how many codes were made before.
TEST(ResultsOption, SaysHowManyCodesWereMadeWithAnotherKey)
{
    TempDir dir;
    writeBytes(dir.path("quiz.txt"), Quiz);
    // Made while the file still has Paris as the right answer. Computed after the rewrite below,
    // it would carry the new key and the test would show nothing.
    const std::string ann = codeLine(keyOf(dir.path("quiz.txt")), "Ann", 2, "roma");
    const auto run = [&](const std::string& codes) {
        writeBytes(dir.path("codes.txt"), codes);
        return runConvertInProcess({"--results", dir.path("quiz.txt"), dir.path("codes.txt")}, Language::English);
    };
    const std::string said = "Codes made with another key (other answers were right): ";
    const CommandOutcome before = run(ann);
    ASSERT_EQ(before.status, 0) << before.err;
    // With a single key in play, neither the output nor the report may carry the sentence.
    EXPECT_EQ(before.out.find(said), std::string::npos) << before.out;
    EXPECT_EQ(readBytes(dir.path("quiz-results.htm")).find(said), std::string::npos);

    std::string rekeyed = Quiz;
    // "Lyon", CR LF and "+Paris" make 4 + 2 + 6 = 12 characters. Only the "+" moves: questions,
    // answers and their order stay, so old codes still belong to this test.
    rekeyed.replace(rekeyed.find("Lyon\r\n+Paris"), 12, "+Lyon\r\nParis");
    writeBytes(dir.path("quiz.txt"), rekeyed);
    // Ann's kept code is of the old key, Bo's of the new one.
    const CommandOutcome after = run(codeLine(keyOf(dir.path("quiz.txt")), "Bo", 1, "rome"));
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.err, "");
    // Under the new key Ann's Paris is wrong and she falls to 1, while Bo's Lyon is right and
    // gives him 2. Ann is not in this run's file; she comes from the kept class.
    EXPECT_NE(after.out.find("Ann   1      2       50   1        again\nBo    2"), std::string::npos) << after.out;
    // The count is 1, for Ann alone, and the sentence stands between the path of the kept codes
    // and that of the table.
    EXPECT_NE(after.out.find(dir.path("quiz-codes.txt") + "\n" + said +
                             "1; they are marked with the key the question file holds now\n" +
                             dir.path("quiz-results.csv") + "\n"),
              std::string::npos)
        << after.out;
    // In the report the sentence comes straight after the heading, before any result.
    EXPECT_NE(readBytes(dir.path("quiz-results.htm"))
                  .find("</h1>\r\n<p>" + said + "1; they are marked with the key the question file holds now.</p>"),
              std::string::npos)
        << readBytes(dir.path("quiz-results.htm"));
}

// A name or an answer that holds an escape sequence reaches the terminal without its control bytes.
TEST(ResultsOption, PrintsNoControlCharacter)
{
    TempDir dir;
    writeBytes(dir.path("quiz.txt"), Quiz);
    const orbelin::TestKey key = keyOf(dir.path("quiz.txt"));
    // The name holds ESC and U+009B, a single control character that opens a terminal sequence
    // just as ESC and "[" do. The literal is split there because the "1" that follows would be
    // taken into the hex escape.
    writeBytes(dir.path("codes.txt"), codeLine(key,
                                               "A\x1b[2J\xc2\x9b"
                                               "1m",
                                               1, "x\x07y"));
    const CommandOutcome run =
        runConvertInProcess({"--results", dir.path("quiz.txt"), dir.path("codes.txt")}, Language::English);
    EXPECT_EQ(run.status, 0) << run.err;
    // Each control character turns into one "?", and the harmless characters after it stay. This
    // line is also what covers U+009B: its two UTF-8 bytes both lie above 0x20 and would pass the
    // loop below.
    EXPECT_NE(run.out.find("A?[2J?1m  0"), std::string::npos) << run.out;
    // A code keeps a typed answer up to its first character that is no letter: the bell never travels.
    EXPECT_NE(run.out.find("wrong answer: x… (1)"), std::string::npos) << run.out;
    for (const char c : run.out) {
        // The cast matters where char is signed: bytes of UTF-8 letters would be negative and fail
        // the comparison.
        EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << int(c);
    }
}

TEST(ResultsOption, RefusesWhatItCannotRead)
{
    TempDir dir;
    writeBytes(dir.path("quiz.txt"), Quiz);
    std::filesystem::create_directory(dir.path("folder"));
    // Content that no run would write, so any touch of the file shows at the end.
    writeBytes(dir.path("quiz-results.csv"), "yesterday's table");
    writeBytes(dir.path("empty.txt"), "\r\n \r\n");
    struct Case
    {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // Status 2 stands for arguments the run cannot work with, and 1 for a codes file that was read
    // but gave nothing. The path through "folder/.." names a results file that does not exist yet
    // and must still be recognised, so comparing the paths as text would not do.
    std::vector<Case> cases = {
        {{"--results", dir.path("quiz.txt"), dir.path("none.txt")}, 2, dir.path("none.txt") + ": File not found\n"},
        {{"--results", dir.path("quiz.txt"), dir.path("folder")},
         2,
         dir.path("folder") + ": a folder, not a codes file\n"},
        {{"--results", dir.path("quiz.txt"), dir.path("quiz-results.csv")},
         2,
         dir.path("quiz-results.csv") +
             ": this is a results file this run writes; give the pupils' codes in another file\n"},
        {{"--results", dir.path("quiz.txt"), dir.path("folder/../quiz-results.htm")},
         2,
         dir.path("folder/../quiz-results.htm") +
             ": this is a results file this run writes; give the pupils' codes in another file\n"},
        {{"--results", dir.path("quiz.txt"), dir.path("empty.txt")},
         1,
         dir.path("empty.txt") + ": no codes: not one line \"Name: CODE\"; the results files were left as they were\n"},
        {{"--results", dir.path("quiz.txt")},
         2,
         "orbelin-convert: --results takes a question file and a codes file, and nothing else\n"
         "Try 'orbelin-convert --help'.\n"},
    };
#ifndef _WIN32
    // A link to the table is the table.
    std::filesystem::create_symlink(dir.path("quiz-results.csv"), dir.path("link.txt"));
    cases.push_back(
        {{"--results", dir.path("quiz.txt"), dir.path("link.txt")},
         2,
         dir.path("link.txt") + ": this is a results file this run writes; give the pupils' codes in another file\n"});
#endif
    for (const auto& c : cases) {
        const CommandOutcome run = runConvertInProcess(c.args, Language::English);
        EXPECT_EQ(run.status, c.status);
        // Compared whole, so a second message or a changed path in front of it fails the row.
        EXPECT_EQ(run.err, c.err);
    }
    // Checked after all the rows: not one of the refused runs may have replaced the table, or
    // started a report or a class of its own.
    EXPECT_EQ(readBytes(dir.path("quiz-results.csv")), "yesterday's table");
    EXPECT_FALSE(std::filesystem::exists(dir.path("quiz-results.htm")));
    EXPECT_FALSE(std::filesystem::exists(dir.path("quiz-codes.txt")));
}

// A results file that cannot be written fails the run as a page does; the codes are kept first.
TEST(ResultsOption, AResultsFileThatCannotBeWrittenFailsTheRun)
{
    TempDir dir;
    writeBytes(dir.path("quiz.txt"), Quiz);
    const orbelin::TestKey key = keyOf(dir.path("quiz.txt"));
    writeBytes(dir.path("codes.txt"), codeLine(key, "Ann", 2, "roma"));
    // A folder in the place of the table makes the write fail on every platform, with no need to
    // play with file permissions.
    std::filesystem::create_directory(dir.path("quiz-results.csv"));
    const CommandOutcome run =
        runConvertInProcess({"--results", dir.path("quiz.txt"), dir.path("codes.txt")}, Language::English);
    EXPECT_EQ(run.status, 1);
    // The message opens with the path of the file that failed, so the teacher knows which one is
    // in the way.
    EXPECT_TRUE(run.err.starts_with(dir.path("quiz-results.csv") + ": ")) << run.err;
    // The pupil's code is already in the class file when the table fails, so it need not be
    // collected again.
    EXPECT_NE(readBytes(dir.path("quiz-codes.txt")).find("Ann: "), std::string::npos);
}

} // namespace
