// orbelin-convert, in-process and as the built executable.
#include "ConvertCommand.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <sys/wait.h>

using namespace orbelin;
using namespace orbelin::test;
using namespace std::string_literals;

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome runInProcess(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = runConvertCommand(args, out, err);
    return {status, out.str(), err.str()};
}

// The executable, through the shell with stderr folded into stdout.
Outcome runExecutable(const std::string& args)
{
    const std::string command = std::string(ORBELIN_CONVERT_EXE) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    char chunk[4096];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) {
        output.append(chunk, n);
    }
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output, ""};
}

TEST(ConvertCommand, ConvertsEachFileReadAsTheWindowLoadsIt)
{
    TempDir dir;
    // LF line ends and a NUL: the window's pane would show three lines and nothing after the NUL.
    const std::string question = "T\n?Q\n+A\n\0ignored\n+B"s;
    writeBytes(dir.path("lf.txt"), question);
    writeBytes(dir.path("other.txt"), "Other\r\n");

    const Outcome run = runInProcess({dir.path("lf.txt"), dir.path("other.txt")});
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
    const Outcome run = runInProcess({dir.path("gone/x.txt"), dir.path("missing.txt"), dir.path("good.txt")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, dir.path("good.htm") + "\n");
    EXPECT_EQ(run.err, dir.path("gone/x.txt") + ": Invalid filename\n" + dir.path("missing.txt") + ": File not found\n");
}

TEST(ConvertCommand, AnswersHelpVersionAndBadUsage)
{
    EXPECT_EQ(runInProcess({"--help"}).status, 0);
    EXPECT_NE(runInProcess({"--help"}).out.find("Usage: orbelin-convert"), std::string::npos);
    EXPECT_EQ(runInProcess({"--version"}).out, "orbelin-convert 1.0.0\n");
    EXPECT_EQ(runInProcess({}).status, 2);
    EXPECT_EQ(runInProcess({"--bogus"}).status, 2);
}

TEST(ConvertCommandExecutable, WritesThePageAndExitsWithTheRightStatus)
{
    TempDir dir;
    writeBytes(dir.path("quiz.txt"), "Quiz\r\n?Q\r\n+yes\r\nno\r\n");
    const Outcome good = runExecutable("'" + dir.path("quiz.txt") + "'");
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.out, dir.path("quiz.htm") + "\n");
    EXPECT_NE(readBytes(dir.path("quiz.htm")).find("<h3>Q</h3>"), std::string::npos);

    const Outcome bad = runExecutable("'" + dir.path("none.txt") + "'");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, dir.path("none.txt") + ": File not found\n");
}

} // namespace
