// orbelin-convert.exe as a Windows user runs it: arguments in UTF-16, output in UTF-8 bytes with
// "\n" line ends, the exit statuses of the Linux build.
#include "TestSupport.h"
#include "WindowsSupport.h"

#include <gtest/gtest.h>

using namespace orbelin::test;

namespace {

const std::string Question = "Capitals\r\n?Capital of France\r\nLyon\r\n+Paris\r\n\r\n=1: fine\r\n";
// No empty line between the questions: the checker's error.
const std::string NeverScores = "T\r\n?Q1\r\n+a1\r\nb1\r\n?Q2\r\n+a2\r\nb2\r\n\r\n=0: none\r\n";

class WindowsCommand : public testing::Test
{
protected:
    TempDir dir;
    std::string root = utf8Path(dir.root().wstring());

    // Messages in English, whatever the machine's language.
    void SetUp() override { ::SetEnvironmentVariableA("LC_ALL", "C.UTF-8"); }
    void TearDown() override { ::SetEnvironmentVariableA("LC_ALL", nullptr); }

    ProcessOutcome run(const std::vector<std::string>& args) { return runProcess(convertCommand(args), wide(root)); }
};

TEST_F(WindowsCommand, NamesOutsideTheAnsiCodePageConvert)
{
    makeFolder(join(root, "Папка"));
    writeFile(join(root, "Тест по географии.txt"), Question);
    writeFile(join(root, "Папка\\日本語.txt"), Question);

    const ProcessOutcome outcome = run({"Тест по географии.txt", "Папка\\日本語.txt"});
    EXPECT_EQ(outcome.status, 0u) << outcome.err;
    EXPECT_EQ(outcome.out, "Тест по географии.htm\nПапка\\日本語.htm\n") << visible(outcome.out);
    EXPECT_TRUE(exists(join(root, "Тест по географии.htm")));
    EXPECT_TRUE(exists(join(root, "Папка\\日本語.htm")));
}

TEST_F(WindowsCommand, ReportsInUtf8WithoutCarriageReturns)
{
    writeFile(join(root, "Вопросы.txt"), NeverScores);
    const ProcessOutcome outcome = run({"--check", "Вопросы.txt"});
    EXPECT_EQ(outcome.status, 1u);
    EXPECT_TRUE(outcome.out.starts_with("Вопросы.txt:")) << visible(outcome.out);
    EXPECT_NE(outcome.out.find(": error: "), std::string::npos) << visible(outcome.out);
    EXPECT_EQ(outcome.out.find('\r'), std::string::npos) << visible(outcome.out);
    EXPECT_NE(outcome.out.find("\nTotal: files 1"), std::string::npos) << visible(outcome.out);
}

TEST_F(WindowsCommand, FailuresGiveTheLinuxExitStatuses)
{
    writeFile(join(root, "quiz.txt"), Question);
    writeFile(join(root, "ro.txt"), Question);
    writeFile(join(root, "ro.htm"), "old");
    ASSERT_TRUE(::SetFileAttributesW(wide(join(root, "ro.htm")).c_str(), FILE_ATTRIBUTE_READONLY));
    writeFile(join(root, "self.htm"), Question);

    struct Case
    {
        std::string file;
        std::string code; // what the message carries
    };
    const Case cases[] = {
        {"absent.txt", "File not found"},
        {"gone\\quiz.txt", "Invalid filename"},
        {"ro.txt", "File access denied"},
        {"self.htm", "32"},
        {"con.txt", "not a regular file"},
        {"\\\\.\\pipe\\x", "not a regular file"},
        {"quiz.txt.", "Windows allows no such name"},
        {"quiz.txt ", "Windows allows no such name"},
    };
    for (const Case& c : cases) {
        const ProcessOutcome outcome = run({c.file, "quiz.txt"});
        EXPECT_EQ(outcome.status, 1u) << c.file;
        EXPECT_EQ(outcome.out, "quiz.htm\n") << c.file << ": the rest of the batch is converted";
        EXPECT_NE(outcome.err.find(c.code), std::string::npos) << c.file << ": " << outcome.err;
        EXPECT_EQ(outcome.err.find('\r'), std::string::npos) << visible(outcome.err);
    }
    EXPECT_EQ(readFile(join(root, "ro.htm")), "old");
    EXPECT_EQ(readFile(join(root, "self.htm")), Question);
    EXPECT_EQ(run({"--bogus"}).status, 2u);
}

// A loop of links (which Wine shows as plain folders) ends: each folder is entered once.
TEST_F(WindowsCommand, FolderWalkEntersEachFolderOnce)
{
    makeFolder(join(root, "loop"));
    makeFolder(join(root, "loop\\a"));
    writeFile(join(root, "loop\\a\\quiz.txt"), Question);
    if (!::CreateSymbolicLinkW(wide(join(root, "loop\\a\\back")).c_str(), wide(join(root, "loop")).c_str(),
                               SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
        GTEST_SKIP() << "no symbolic links here: error " << ::GetLastError();
    }
    const ProcessOutcome outcome = run({"loop"});
    EXPECT_EQ(outcome.status, 0u) << outcome.err;
    EXPECT_EQ(outcome.out, "loop\\a\\quiz.htm\n") << visible(outcome.out);
    ::RemoveDirectoryW(wide(join(root, "loop\\a\\back")).c_str());
}

} // namespace
