// Starting a program from a command line: split as described, never through a shell, detached.
#include "commands/Launcher.h"

#include "CommandsTestSupport.h"

#include <QFile>
#include <QThread>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orbelin;
using namespace orbelin::test;

namespace {

using Words = std::vector<std::string>;

TEST(BrowserCommandLine, IsTheFixedPathAndThePageName)
{
    struct Case
    {
        const char* currentFile;
        const char* commandLine;
    };
    const Case cases[] = {
        {"C:\\tests\\quiz.txt", "c:\\progra~1\\intern~1\\iexplore.exe C:\\tests\\quiz.htm"},
        {"C:\\tests\\quiz.text", "c:\\progra~1\\intern~1\\iexplore.exe C:\\tests\\quiz.thtm"},
        {"C:\\tests\\quiz.md", "c:\\progra~1\\intern~1\\iexplore.exe C:\\tests\\quizhtm"},
        {"C:\\tests\\quiz.t", "c:\\progra~1\\intern~1\\iexplore.exe C:\\tests\\quihtm"},
        {"C:\\tests\\quiz", "c:\\progra~1\\intern~1\\iexplore.exe C:\\tests\\qhtm"},
        {"", "c:\\progra~1\\intern~1\\iexplore.exe htm"},
        {"/home/t/my tests/quiz.txt", "c:\\progra~1\\intern~1\\iexplore.exe /home/t/my tests/quiz.htm"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(browserCommandLine(c.currentFile), c.commandLine);
    }
    EXPECT_EQ(BrowserPath.size(), 34u);
}

TEST(SplitCommandLine, BlanksSeparateQuotesAreLiteralInArguments)
{
    struct Case
    {
        const char* commandLine;
        Words words;
    };
    const Case cases[] = {
        {"", {}},
        {" \t ", {}},
        {"c:\\progra~1\\intern~1\\iexplore.exe C:\\tests\\quiz.htm",
         {"c:\\progra~1\\intern~1\\iexplore.exe", "C:\\tests\\quiz.htm"}},
        {"  prog \t a   b\t", {"prog", "a", "b"}},
        {"prog /home/t/my tests/quiz.htm", {"prog", "/home/t/my", "tests/quiz.htm"}},
        {"prog \"a b\" 'c d' e\\\"f", {"prog", "\"a", "b\"", "'c", "d'", "e\\\"f"}},
        {"prog a;b $(touch x) `id` |&<>*", {"prog", "a;b", "$(touch", "x)", "`id`", "|&<>*"}},
        {"\"/opt/my browser/run\" page.htm", {"/opt/my browser/run", "page.htm"}},
        {"\"/opt/my browser/run\"page.htm", {"/opt/my browser/run", "page.htm"}},
        {"\"/opt/unclosed quote", {"/opt/unclosed quote"}},
        {"\"\" a", {"", "a"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitCommandLine(c.commandLine), c.words) << c.commandLine;
    }
}

// What the recorder wrote: its session id, then its arguments.
Words waitForRecord(const QString& path)
{
    for (int tries = 0; tries < 3000 && !QFile::exists(path); ++tries) {
        QThread::msleep(10);
    }
    const QByteArray record = readBytes(path);
    QFile::remove(path);
    Words words;
    for (const QByteArray& word : record.split('\0')) {
        words.push_back(word.toStdString());
    }
    words.pop_back(); // after the last NUL
    return words;
}

bool hasChildren()
{
    return ::waitpid(-1, nullptr, WNOHANG) != -1 || errno != ECHILD;
}

TEST(StartProgram, ProgramReceivesTheWordsAsWrittenAndRunsDetached)
{
    Folder folder;
    const QString record = folder.path("args");
    qputenv("ORBELIN_ARGS_FILE", QFile::encodeName(record));
    const std::string longPage = "/home/teacher/" + std::string(300 - 22, 'q') + "quiz.htm";
    ASSERT_EQ(longPage.size(), 300u);
    struct Case
    {
        std::string arguments;
        Words expected;
    };
    const Case cases[] = {
        {"", {}},
        {"/home/t/my tests/quiz.htm", {"/home/t/my", "tests/quiz.htm"}},
        {"a;b $(touch pwned) `touch pwned` 'q' \"d\" \\",
         {"a;b", "$(touch", "pwned)", "`touch", "pwned`", "'q'", "\"d\"", "\\"}},
        {longPage, {longPage}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_GE(startProgram(std::string(ORBELIN_ARGS_RECORDER) + " " + c.arguments), 32);
        EXPECT_FALSE(hasChildren()) << "the started program is left as a child of ours";
        Words words = waitForRecord(record);
        ASSERT_FALSE(words.empty());
        EXPECT_NE(words.front(), std::to_string(::getsid(0))) << "the program runs in our session";
        words.erase(words.begin());
        EXPECT_EQ(words, c.expected);
    }
    EXPECT_FALSE(QFile::exists("pwned"));
    qunsetenv("ORBELIN_ARGS_FILE");
}

TEST(StartProgram, FailureIsBelow32)
{
    Folder folder;
    writeBytes(folder.path("not-executable"), "#!/bin/sh\n");
    writeBytes(folder.path("no-interpreter-line"), "echo hello\n");
    QFile::setPermissions(folder.path("no-interpreter-line"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    struct Case
    {
        std::string commandLine;
        int code;
    };
    const Case cases[] = {
        {browserCommandLine("C:\\tests\\quiz.txt"), 2},
        {folder.path("missing").toStdString() + " page.htm", 2},
        {folder.path("gone/missing").toStdString(), 3},
        {folder.path("not-executable").toStdString(), 5},
        {folder.path("").toStdString(), 5},
        {folder.path("no-interpreter-line").toStdString(), 11},
        {"", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(startProgram(c.commandLine), c.code) << c.commandLine;
    }
    EXPECT_FALSE(hasChildren());
}

} // namespace
