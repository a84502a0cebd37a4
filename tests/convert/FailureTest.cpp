// What a failing file operation reports and what it leaves on disk.
#include "TestSupport.h"
#include "convert/Conversion.h"
#include "convert/files/TextFileError.h"

#include <chrono>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace orbelin;
using namespace orbelin::test;
namespace fs = std::filesystem;

namespace {

const std::string Question = "Capitals\r\n?Capital of France\r\nLyon\r\n+Paris\r\n\r\n=1: fine\r\n";
const std::string OldPage = "an older page\r\n";

#define EXPECT_TEXT_FILE_ERROR(statement, expectedCode, expectedMessage)                                               \
    try {                                                                                                              \
        statement;                                                                                                     \
        ADD_FAILURE() << "no error from " #statement;                                                                  \
    } catch (const TextFileError& e) {                                                                                 \
        EXPECT_EQ(e.code(), expectedCode);                                                                             \
        EXPECT_STREQ(e.what(), expectedMessage);                                                                       \
    }

TEST(TextFileError, MessageDependsOnTheCodeAlone)
{
    const std::pair<int, const char*> cases[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {32, "I/O error 32"},
        {112, "I/O error 112"},
        {0, "I/O error 0"},
        {1117, "I/O error 1117"},
        {1006, "File changed while it was read; the page was not replaced"},
    };
    for (const auto& [code, message] : cases) {
        EXPECT_EQ(TextFileError(code).code(), code);
        EXPECT_STREQ(TextFileError(code).what(), message);
    }
}

class ConversionFailure : public testing::Test
{
protected:
    TempDir dir;
    std::string question = dir.path("quiz.txt");
    std::string page = dir.path("quiz.htm");

    void SetUp() override { writeBytes(question, Question); }
};

TEST_F(ConversionFailure, MissingFileIsNotFound)
{
    EXPECT_TEXT_FILE_ERROR(Txt2Htm(dir.path("absent.txt")), 2, "File not found");
    EXPECT_FALSE(fs::exists(dir.path("absent.htm")));
}

TEST_F(ConversionFailure, MissingFolderIsAnInvalidFilename)
{
    EXPECT_TEXT_FILE_ERROR(Txt2Htm(dir.path("gone/quiz.txt")), 3, "Invalid filename");
}

TEST_F(ConversionFailure, FolderAsQuestionFileIsToldAsAFolder)
{
    fs::create_directory(dir.path("folder.txt"));
    EXPECT_TEXT_FILE_ERROR(Txt2Htm(dir.path("folder.txt")), oscode::IsAFolder, "I/O error 336");
}

TEST_F(ConversionFailure, PageThatIsTheQuestionFileItselfIsASharingViolation)
{
    // Ends in "htm", so its page name is its own name.
    const std::string selfNamed = dir.path("self.htm");
    writeBytes(selfNamed, Question);
    EXPECT_TEXT_FILE_ERROR(Txt2Htm(selfNamed), 32, "I/O error 32");
    EXPECT_EQ(readBytes(selfNamed), Question);

    // Any other path to the same file counts as well: a symbolic link, a hard link.
#ifdef _WIN32
    GTEST_SKIP() << "no symbolic links on Windows without privileges; tests/windows covers the rest";
#endif
    fs::create_symlink(question, page);
    EXPECT_TEXT_FILE_ERROR(Txt2Htm(question), 32, "I/O error 32");
    fs::remove(page);
    fs::create_hard_link(question, page);
    EXPECT_TEXT_FILE_ERROR(Txt2Htm(question), 32, "I/O error 32");
    EXPECT_EQ(readBytes(question), Question);
}

TEST_F(ConversionFailure, ReadOnlyPageIsLeftUntouched)
{
    writeBytes(page, OldPage);
    fs::permissions(page, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TEXT_FILE_ERROR(Txt2Htm(question), 5, "File access denied");
    EXPECT_EQ(readBytes(page), OldPage);
}

TEST_F(ConversionFailure, PageNameThatIsAFolderIsDenied)
{
    fs::create_directory(page);
    EXPECT_TEXT_FILE_ERROR(Txt2Htm(question), 5, "File access denied");
}

TEST_F(ConversionFailure, PageLockedByAnotherProgramIsASharingViolation)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX locks; tests/windows holds the page open without sharing";
#else
    writeBytes(page, OldPage);
    const int fd = ::open(page.c_str(), O_RDONLY);
    struct flock lock
    {
    };
    lock.l_type = F_RDLCK;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
    EXPECT_TEXT_FILE_ERROR(Txt2Htm(question), 32, "I/O error 32");
    ::close(fd);
    EXPECT_EQ(readBytes(page), OldPage);
#endif
}

TEST_F(ConversionFailure, FullDiskStopsWithIOError112AndKeepsTheOldPage)
{
#ifdef _WIN32
    GTEST_SKIP() << "fork and RLIMIT_FSIZE are POSIX";
#else
    writeBytes(page, OldPage);
    // A child process whose files may not grow past 100 bytes stands in for a full disk.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            Txt2Htm(question);
        } catch (const TextFileError& e) {
            ::_exit(e.code() == 112 && std::string(e.what()) == "I/O error 112" ? 0 : 1);
        }
        ::_exit(2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readBytes(question), Question);
    EXPECT_EQ(readBytes(page), OldPage);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"quiz.htm", "quiz.txt"})); // no temporary left
#endif
}

// A file saved by an editor between the passes would give a page whose head and form disagree: each
// later pass must read the bytes the first one read, or the old page stays. The change may keep the
// file's size and its lines' kinds.
TEST_F(ConversionFailure, FileChangedBetweenThePassesKeepsTheOldPage)
{
    const struct
    {
        OutputFormat style;
        int changedBefore; // the opening before which the file changes
        std::string changed;
    } cases[] = {
        {OutputFormat::Classic, 1, "Capitals\r\n?Capital of France\r\n+Lyon\r\nParis\r\n\r\n=1: fine\r\n"},
        {OutputFormat::Modern, 1, "Capitals\r\n?Capital of France\r\nLyon\r\n+Paris\r\n\r\n=1: good\r\n"},
        {OutputFormat::Modern, 2, "Capitals\r\n?Capital of Spain\r\nLyon\r\n+Paris\r\n\r\n=1: fine\r\n"},
        {OutputFormat::Modern, 1, "Capitols\r\n?Capital of France\r\nLyon\r\n+Paris\r\n\r\n=1: fine\r\n"},
        {OutputFormat::Scorm, 2, "Capitols\r\n?Capital of France\r\nLyon\r\n+Paris\r\n\r\n=1: fine\r\n"},
        {OutputFormat::Scorm, 4, "Capitals\r\n?Capital of Spain\r\nLyon\r\n+Paris\r\n\r\n=1: fine\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.changed);
        writeBytes(question, Question);
        writeBytes(page, OldPage);
        FaultyFileSystem changing;
        changing.beforeOpenRead = [&](int opened) {
            if (opened == c.changedBefore) {
                writeBytes(question, c.changed);
            }
        };
        // The SCORM package is an export, and its message says so.
        const bool exported = c.style == OutputFormat::Scorm;
        EXPECT_TEXT_FILE_ERROR(convertQuestionFile(question, {.style = c.style, .fileSystem = &changing}),
                               exported ? oscode::ExportChangedWhileRead : oscode::ChangedWhileRead,
                               exported ? "File changed while it was read; the export was not replaced"
                                        : "File changed while it was read; the page was not replaced");
        EXPECT_EQ(changing.openHandles(), 0);
        EXPECT_EQ(readBytes(page), OldPage);
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"quiz.htm", "quiz.txt"}));
    }
}

// Fails each file operation of a conversion in turn: every one is checked, the error carries the
// operation's code, the question file never changes, the page stays the old one with nothing left
// beside it, and no file stays open.
TEST_F(ConversionFailure, EveryFileOperationIsChecked)
{
    writeBytes(page, OldPage);
    FaultyFileSystem counting;
    counting.maxRead = 16; // many reads, so failures land inside lines too
    convertQuestionFile(question, {.fileSystem = &counting});
    const std::string fullPage = readBytes(page);
    const int operations = counting.calls();
    ASSERT_GT(operations, 10);

    for (int n = 1; n <= operations; ++n) {
        SCOPED_TRACE("failing operation " + std::to_string(n));
        writeBytes(page, OldPage);
        FaultyFileSystem faulty;
        faulty.maxRead = 16;
        faulty.failAt = n;
        faulty.failCode = 20000 + n; // beyond the codes with a message of their own
        EXPECT_TEXT_FILE_ERROR(convertQuestionFile(question, {.fileSystem = &faulty}), 20000 + n,
                               ("I/O error " + std::to_string(20000 + n)).c_str());
        EXPECT_EQ(faulty.openHandles(), 0);
        EXPECT_EQ(readBytes(question), Question);
        EXPECT_EQ(readBytes(page), OldPage);
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"quiz.htm", "quiz.txt"}));
    }
    // Nothing is left locked either: the conversion runs again.
    EXPECT_EQ(Txt2Htm(question), page);
    EXPECT_EQ(readBytes(page), fullPage);
}

} // namespace

namespace {

#ifndef _WIN32
// A run killed while it writes leaves its temporary page beside the old one (on Windows the system
// closes a killed program's files; here the kill keeps them open, which Windows would not let be
// removed). The next run for that page removes it once it is over a minute old, and leaves alone
// one that may still be written and another page's.
TEST_F(ConversionFailure, NextRunRemovesWhatAKilledRunLeftBehind)
{
    const auto temporaries = [&] {
        std::vector<std::string> names;
        for (const std::string& name : dir.names()) {
            if (name.starts_with(".quiz.htm.") && name.ends_with(".part")) {
                names.push_back(name);
            }
        }
        return names;
    };
    const auto age = [&](const std::string& name) {
        fs::last_write_time(dir.path(name), fs::file_time_type::clock::now() - std::chrono::minutes(2));
    };
    const std::string other = ".other.htm.0123456789abcdef.part";
    writeBytes(dir.path(other), "another page's");
    age(other);
    FaultyFileSystem counting;
    convertQuestionFile(question, {.fileSystem = &counting});
    int leftBehind = 0;
    for (int n = 1; n <= counting.calls(); ++n) {
        SCOPED_TRACE("killed at operation " + std::to_string(n));
        writeBytes(page, OldPage);
        FaultyFileSystem killed;
        killed.killAt = n;
        EXPECT_THROW(convertQuestionFile(question, {.fileSystem = &killed}), FaultyFileSystem::Killed);
        EXPECT_EQ(readBytes(page), OldPage);
        const std::vector<std::string> left = temporaries();
        if (left.empty()) {
            continue; // killed before the new page was begun
        }
        ++leftBehind;
        ASSERT_EQ(left.size(), 1u);
        Txt2Htm(question);
        EXPECT_EQ(temporaries(), left) << "written to within the minute: perhaps by a run still going";
        age(left[0]);
        Txt2Htm(question);
        EXPECT_EQ(dir.names(), (std::vector<std::string>{other, "quiz.htm", "quiz.txt"}));
    }
    EXPECT_GT(leftBehind, 0);
}
#endif

// The exports are written as pages are: each file operation failing in turn leaves yesterday's
// export as it was, nothing beside it, and no file open.
TEST_F(ConversionFailure, EveryFileOperationOfAnExportIsChecked)
{
    for (const OutputFormat style :
         {OutputFormat::Gift, OutputFormat::Moodle, OutputFormat::Qti, OutputFormat::Scorm}) {
        const std::string exported = outputName(question, style);
        const std::string name = exported.substr(exported.find_last_of("/\\") + 1); // either separator on Windows
        writeBytes(exported, OldPage);
        FaultyFileSystem counting;
        counting.maxRead = 16;
        EXPECT_EQ(convertQuestionFile(question, {.style = style, .fileSystem = &counting}), exported);
        const std::string full = readBytes(exported);
        const int operations = counting.calls();
        for (int n = 1; n <= operations; ++n) {
            SCOPED_TRACE(name + ", failing operation " + std::to_string(n));
            writeBytes(exported, OldPage);
            FaultyFileSystem faulty;
            faulty.maxRead = 16;
            faulty.failAt = n;
            faulty.failCode = 20000 + n;
            EXPECT_TEXT_FILE_ERROR(convertQuestionFile(question, {.style = style, .fileSystem = &faulty}), 20000 + n,
                                   ("I/O error " + std::to_string(20000 + n)).c_str());
            EXPECT_EQ(faulty.openHandles(), 0);
            EXPECT_EQ(readBytes(exported), OldPage);
            EXPECT_EQ(dir.names(), (std::vector<std::string>{name, "quiz.txt"}));
        }
        EXPECT_EQ(convertQuestionFile(question, {.style = style}), exported);
        EXPECT_EQ(readBytes(exported), full);
        std::filesystem::remove(exported);
    }
}

} // namespace
