// orbelin-convert --page: which page style a run writes, in-process and as the built executable.
#include "CommandRun.h"
#include "TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace orbelin::test;
using orbelin::Language;

namespace {

bool isModern(const std::string& page)
{
    return page.starts_with("<!DOCTYPE html>\r\n");
}

TEST(PageOption, ChoosesTheStyleAndClassicStaysTheDefault)
{
    TempDir dir;
    writeBytes(dir.path("quiz.txt"), "Quiz\r\n?Q\r\n+yes\r\nno\r\n");
    const struct
    {
        std::vector<std::string> options;
        bool modern;
    } cases[] = {
        {{}, false},
        {{"--page", "classic"}, false},
        {{"--page=classic"}, false},
        {{"--page", "modern"}, true},
        {{"--page=modern"}, true},
        {{"--page", "modern", "--page", "classic"}, false},
        {{"--strict", "--page", "modern"}, true},
        {{"--page", "modern", "--shuffle"}, true},
        {{"--page", "modern", "--shuffle-questions"}, true},
        {{"--shuffle-questions", "--shuffle", "--page", "modern"}, true},
    };
    std::string classic;
    for (const auto& c : cases) {
        std::vector<std::string> args = c.options;
        args.push_back(dir.path("quiz.txt"));
        const CommandOutcome run = runConvertInProcess(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, dir.path("quiz.htm") + "\n");
        const std::string page = readBytes(dir.path("quiz.htm"));
        EXPECT_EQ(isModern(page), c.modern) << testing::PrintToString(c.options);
        const bool shuffled = std::ranges::find(c.options, "--shuffle") != c.options.end();
        const bool questions = std::ranges::find(c.options, "--shuffle-questions") != c.options.end();
        const std::string main = std::string(shuffled ? "<main data-orbelin-order=\"shuffled\"" : "<main") +
                                 (questions ? " data-orbelin-questions=\"shuffled\">" : ">");
        EXPECT_TRUE(!c.modern || page.find(main) != std::string::npos) << main;
        if (!c.modern) {
            EXPECT_TRUE(classic.empty() || page == classic) << "every classic page is the same";
            classic = page;
        }
    }
    EXPECT_TRUE(classic.starts_with("<HTML>\r\n<HEAD>\r\n"));
}

TEST(PageOption, RefusesAnUnknownOrMissingStyle)
{
    TempDir dir;
    writeBytes(dir.path("quiz.txt"), "Quiz\r\n");
    const struct
    {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--page", "fancy", dir.path("quiz.txt")}, "orbelin-convert: unknown page style fancy (classic or modern)\n"},
        {{"--page=", dir.path("quiz.txt")}, "orbelin-convert: unknown page style  (classic or modern)\n"},
        {{dir.path("quiz.txt"), "--page"}, "orbelin-convert: --page needs a style: classic or modern\n"},
        {{"--shuffle", dir.path("quiz.txt")},
         "orbelin-convert: --shuffle shuffles the answers on the modern page and in the Moodle XML, QTI and SCORM "
         "exports: add --page modern or --to moodle, qti or scorm\n"},
        {{"--shuffle", "--to", "gift", dir.path("quiz.txt")},
         "orbelin-convert: --shuffle shuffles the answers on the modern page and in the Moodle XML, QTI and SCORM "
         "exports: add --page modern or --to moodle, qti or scorm\n"},
        {{"--shuffle-questions", dir.path("quiz.txt")},
         "orbelin-convert: --shuffle-questions shuffles the questions on the modern page and in the SCORM package: "
         "add --page modern or --to scorm\n"},
        {{"--shuffle-questions", "--to", "moodle", dir.path("quiz.txt")},
         "orbelin-convert: --shuffle-questions shuffles the questions on the modern page and in the SCORM package: "
         "add --page modern or --to scorm\n"},
    };
    for (const auto& c : cases) {
        const CommandOutcome run = runConvertInProcess(c.args, Language::English);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.err + "Try 'orbelin-convert --help'.\n");
        EXPECT_FALSE(std::filesystem::exists(dir.path("quiz.htm")));
    }
    EXPECT_NE(runConvertInProcess({"--help"}).out.find("--page STYLE"), std::string::npos);
    EXPECT_NE(runConvertInProcess({"--help"}).out.find("--shuffle"), std::string::npos);
    EXPECT_NE(runConvertInProcess({"--help"}).out.find("--shuffle-questions"), std::string::npos);
}

TEST(PageOptionExecutable, WritesTheModernPage)
{
    TempDir dir;
    writeBytes(dir.path("quiz.txt"), "\xD2\xE5\xF1\xF2\r\n?Q\r\n+yes\r\nno\r\n"); // "Тест" in Windows-1251
    const CommandOutcome run = runConvertExecutable("--page modern '" + dir.path("quiz.txt") + "' 2>&1");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, dir.path("quiz.htm") + "\n");
    const std::string page = readBytes(dir.path("quiz.htm"));
    EXPECT_TRUE(isModern(page));
    EXPECT_NE(page.find("<h1>Тест</h1>"), std::string::npos);
}

} // namespace
