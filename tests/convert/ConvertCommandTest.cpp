// orbelin-convert, in-process and as the built executable.
#include "CommandRun.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace orbelin;
using namespace orbelin::test;
using namespace std::string_literals;

namespace {

TEST(ConvertCommand, ConvertsEachFileReadAsTheWindowLoadsIt)
{
    TempDir dir;
    // LF line ends and a NUL: the window's pane would show three lines and nothing after the NUL.
    const std::string question = "T\n?Q\n+A\n\0ignored\n+B"s;
    writeBytes(dir.path("lf.txt"), question);
    writeBytes(dir.path("other.txt"), "Other\r\n");

    const CommandOutcome run = runConvertInProcess({dir.path("lf.txt"), dir.path("other.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, dir.path("lf.htm") + "\n" + dir.path("other.htm") + "\n");
    const std::string page = readBytes(dir.path("lf.htm"));
    EXPECT_NE(page.find("     if (test.q1[0].checked) {counter++;}\r\n"), std::string::npos);
    EXPECT_EQ(page.find("ignored"), std::string::npos);
    EXPECT_EQ(readBytes(dir.path("lf.txt")), question) << "the question file is never rewritten";
}

TEST(ConvertCommand, ReportsAFailureAndGoesOn)
{
    TempDir dir;
    writeBytes(dir.path("good.txt"), "Good\r\n");
    const CommandOutcome run =
        runConvertInProcess({dir.path("gone/x.txt"), dir.path("missing.txt"), dir.path("good.txt")}, Language::English);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, dir.path("good.htm") + "\n");
    EXPECT_EQ(run.err, dir.path("gone/x.txt") + ": Invalid filename\n" + dir.path("missing.txt") + ": File not found\n");
}

TEST(ConvertCommand, AnswersHelpVersionAndBadUsage)
{
    EXPECT_EQ(runConvertInProcess({"--help"}).status, 0);
    EXPECT_NE(runConvertInProcess({"--help"}).out.find("Usage: orbelin-convert"), std::string::npos);
    EXPECT_EQ(runConvertInProcess({"--version"}).out, "orbelin-convert " ORBELIN_VERSION "\n");
    EXPECT_EQ(runConvertInProcess({}).status, 2);
    EXPECT_EQ(runConvertInProcess({"--bogus"}).status, 2);
}

TEST(ConvertCommandExecutable, WritesThePageAndExitsWithTheRightStatus)
{
    TempDir dir;
    writeBytes(dir.path("quiz.txt"), "Quiz\r\n?Q\r\n+yes\r\nno\r\n");
    const CommandOutcome good = runConvertExecutable("'" + dir.path("quiz.txt") + "' 2>&1");
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.out, dir.path("quiz.htm") + "\n");
    EXPECT_NE(readBytes(dir.path("quiz.htm")).find("<h3>Q</h3>"), std::string::npos);

    const CommandOutcome bad = runConvertExecutable("'" + dir.path("none.txt") + "' 2>&1", Language::English);
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, dir.path("none.txt") + ": File not found\n");
}

} // namespace
