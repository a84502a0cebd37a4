// orbelin-convert, in-process and as the built executable.
#include "ConvertCommand.h"

#include "CommandRun.h"
#include "TestSupport.h"
#include "convert/files/TextFileError.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace orbelin;
using namespace orbelin::test;
using namespace std::string_literals;
namespace fs = std::filesystem;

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
    EXPECT_EQ(run.err,
              dir.path("gone/x.txt") + ": Invalid filename\n" + dir.path("missing.txt") + ": File not found\n");
}

// A file system whose folders named "locked" cannot be read, as another user's folder.
class LockedFolders : public FaultyFileSystem
{
public:
    std::vector<FolderEntry> list(const std::string& folder) override
    {
        if (folder.ends_with("locked")) {
            throw TextFileError(oscode::AccessDenied, FileOp::List, folder);
        }
        return FaultyFileSystem::list(folder);
    }
};

TEST(ConvertCommand, FolderThatCannotBeReadIsAnErrorThatCounts)
{
    TempDir dir;
    fs::create_directories(dir.root() / "tests" / "locked");
    writeBytes(dir.path("tests/quiz.txt"), "Quiz\r\n");
    LockedFolders fileSystem;
    for (const bool check : {false, true}) {
        std::ostringstream out;
        std::ostringstream err;
        std::vector<std::string> args{dir.path("tests")};
        if (check) {
            args.insert(args.begin(), "--check");
        }
        EXPECT_EQ(runConvertCommand(args, out, err, Language::English, fileSystem), 2);
        EXPECT_TRUE(err.str().starts_with(dir.path("tests/locked") + ": error: File access denied\n")) << err.str();
        EXPECT_TRUE(fs::exists(dir.path("tests/quiz.htm")) || check);
    }
}

// Notepad's "Unicode": a byte-order mark, then each ASCII character as two bytes.
std::string utf16WithMark(std::string_view ascii, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : ascii) {
        bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return bytes;
}

TEST(ConvertCommand, Utf16FileGetsNoPageAndAClearError)
{
    const struct
    {
        bool bigEndian;
        std::vector<std::string> options;
        std::string written; // what the run would write
    } cases[] = {
        {false, {}, "quiz.htm"},
        {true, {}, "quiz.htm"},
        {false, {"--page", "modern"}, "quiz.htm"},
        {true, {"--to", "gift"}, "quiz.gift.txt"},
        {false, {"--to", "qti"}, "quiz.qti.zip"},
    };
    const std::string why = ": the file is saved in UTF-16 (\"Unicode\"), which gives no page; save it as UTF-8 or in "
                            "ANSI (Windows-1251)\n";
    for (const auto& c : cases) {
        TempDir dir;
        const std::string question = utf16WithMark("Quiz\r\n?Q\r\n+yes\r\nno\r\n", c.bigEndian);
        writeBytes(dir.path("quiz.txt"), question);
        writeBytes(dir.path(c.written), "yesterday's");
        for (const bool walked : {false, true}) {
            if (walked && c.written.ends_with(".txt")) {
                continue; // the walk would take yesterday's export for a question file
            }
            std::vector<std::string> args = c.options;
            args.push_back(walked ? dir.path("") : dir.path("quiz.txt"));
            const CommandOutcome run = runConvertInProcess(args, Language::English);
            EXPECT_EQ(run.status, 1) << c.written << " walked " << walked;
            EXPECT_EQ(run.out, "");
            EXPECT_TRUE(run.err.starts_with(dir.path("quiz.txt") + why)) << run.err;
            EXPECT_EQ(readBytes(dir.path(c.written)), "yesterday's");
            EXPECT_EQ(readBytes(dir.path("quiz.txt")), question);
            EXPECT_EQ(dir.names(), (std::vector<std::string>{c.written, "quiz.txt"}));
        }
    }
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

    writeBytes(dir.path("unicode.txt"), utf16WithMark("Quiz\r\n", false));
    const CommandOutcome utf16 = runConvertExecutable("'" + dir.path("unicode.txt") + "' 2>&1", Language::English);
    EXPECT_EQ(utf16.status, 1);
    EXPECT_TRUE(utf16.out.starts_with(dir.path("unicode.txt") + ": the file is saved in UTF-16")) << utf16.out;
    EXPECT_FALSE(fs::exists(dir.path("unicode.htm")));
    EXPECT_EQ(runConvertInProcess({dir.path("unicode.txt")}).err,
              dir.path("unicode.txt") +
                  ": файл сохранён в UTF-16 («Юникод»), из него страницы не сделать; сохраните его в UTF-8 или в "
                  "ANSI (Windows-1251)\n");
}

} // namespace
