// orbelin-convert as a careful user tries it: full disks, killed runs, pipes and devices, names
// that collide, output nobody reads. Each case runs the built program through the shell.
#include "CommandRun.h"
#include "TestSupport.h"

#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace orbelin;
using namespace orbelin::test;
namespace fs = std::filesystem;

namespace {

const std::string Capitals = "Capitals\r\n?Capital of France\r\nLyon\r\n+Paris\r\nNice\r\n\r\n"
                             "?Capital of Italy\r\n+Rome\r\nMilan\r\n\r\n=0: try again\r\n=1-2: well done\r\n";
const std::string OldPage = "the page of yesterday\r\n";

// A question file whose page is about `questions` times 200 bytes.
std::string manyQuestions(int questions)
{
    std::string text = "Many\r\n";
    for (int i = 0; i < questions; ++i) {
        text += "?Question " + std::to_string(i) + "\r\n+right answer\r\nwrong answer\r\n\r\n";
    }
    return text + "=0: none\r\n";
}

struct ShellRun
{
    int status = -1;
    std::string output; // stdout and stderr together
};

// Runs a bash script in `dir` with $EXE the built converter, under an English or a Russian locale.
ShellRun shell(const TempDir& dir, const std::string& script, const char* locale = "C.UTF-8")
{
    const std::string command = "cd '" + dir.root().string() + "' && EXE='env LC_ALL=" + locale + " " +
                                ORBELIN_CONVERT_EXE + "' timeout 60 bash 2>&1 <<'END_OF_SCRIPT'\n" + script +
                                "\nEND_OF_SCRIPT\n";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return {};
    }
    ShellRun run;
    char chunk[4096];
    while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) {
        run.output.append(chunk, n);
    }
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Nothing but what the user made and the pages: no temporary file left behind.
void expectOnly(const TempDir& dir, std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    EXPECT_EQ(dir.names(), names);
}

class CarefulUser : public testing::Test
{
protected:
    TempDir dir;

    void SetUp() override { writeBytes(dir.path("capitals.txt"), Capitals); }
};

TEST_F(CarefulUser, FileSizeLimitFailsThatFileOnlyAndKeepsItsOldPage)
{
    writeBytes(dir.path("big.txt"), manyQuestions(2000));
    writeBytes(dir.path("big.htm"), OldPage);
    const ShellRun run = shell(dir, "ulimit -f 20; $EXE big.txt capitals.txt");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(contains(run.output, "big.htm: the disk is full or the file is over its size limit (I/O error 112)"))
        << run.output;
    EXPECT_TRUE(contains(run.output, "capitals.htm\n")) << run.output;
    EXPECT_EQ(readBytes(dir.path("big.htm")), OldPage);
    EXPECT_NE(readBytes(dir.path("capitals.htm")).find("<H2>Capitals</H2>"), std::string::npos);
    expectOnly(dir, {"big.htm", "big.txt", "capitals.htm", "capitals.txt"});
}

TEST_F(CarefulUser, FullDiskKeepsTheOldPageAndLeavesNoTemporaryFile)
{
    if (::geteuid() != 0 || shell(dir, "unshare -m true").status != 0) {
        GTEST_SKIP() << "a small file system of its own needs the superuser (unshare, mount)";
    }
    // A 64 KiB file system of the test's own, seen by this one command only.
    const ShellRun run = shell(dir, R"(mkdir small && unshare -m bash -c '
        mount -t tmpfs -o size=64k tmpfs small || exit 99
        cp capitals.txt small/ && printf "old page" > small/capitals.htm
        head -c 60000 /dev/zero > small/filler
        $EXE small/capitals.txt; echo status $?
        cat small/capitals.htm; echo; ls -A small')");
    if (contains(run.output, "status 99") || run.status == 99) {
        GTEST_SKIP() << "tmpfs cannot be mounted here: " << run.output;
    }
    EXPECT_TRUE(contains(run.output, "small/capitals.htm: the disk is full")) << run.output;
    EXPECT_TRUE(contains(run.output, "status 1\nold page\ncapitals.htm\ncapitals.txt\nfiller\n")) << run.output;
}

TEST_F(CarefulUser, KilledConversionLeavesThePreviousPage)
{
    writeBytes(dir.path("big.txt"), manyQuestions(300000)); // a page of about 60 MB
    writeBytes(dir.path("big.htm"), OldPage);
    for (const int signal : {SIGKILL, SIGTERM}) {
        SCOPED_TRACE(signal == SIGKILL ? "kill -9" : "kill -TERM");
        // Killed as soon as the new page has begun. The watching loop runs no program of its own and
        // the converter runs at a lower priority, so the page is seldom finished first; when it is,
        // the old page is put back and the run tried again.
        const ShellRun run = shell(dir, "cp big.htm old.htm; for try in 1 2 3 4 5; do nice -n 10 $EXE big.txt & "
                                        "until compgen -G '.big.htm.*.part' >/dev/null || ! kill -0 $! 2>/dev/null; "
                                        "do :; done; if compgen -G '.big.htm.*.part' >/dev/null; then kill -" +
                                            std::to_string(signal) +
                                            " $!; wait $!; echo status $?; break; fi; wait $!; "
                                            "echo finished before the kill; cp old.htm big.htm; done; rm old.htm");
        EXPECT_TRUE(contains(run.output, "status " + std::to_string(128 + signal))) << run.output;
        EXPECT_TRUE(readBytes(dir.path("big.htm")) == OldPage);
        if (signal == SIGTERM) { // a signal that can be caught also takes the temporary file away
            expectOnly(dir, {"big.htm", "big.txt", "capitals.txt"});
        } else { // the next run for the page takes it away once it is over a minute old
            const ShellRun next = shell(dir, "compgen -G '.big.htm.*.part' >/dev/null || echo nothing left; "
                                             "touch -d '2 minutes ago' .big.htm.*.part; $EXE big.txt");
            EXPECT_EQ(next.status, 0) << next.output;
            EXPECT_FALSE(contains(next.output, "nothing left")) << "kill -9 leaves the temporary page";
            expectOnly(dir, {"big.htm", "big.txt", "capitals.txt"});
            writeBytes(dir.path("big.htm"), OldPage);
        }
        for (const auto& entry : fs::directory_iterator(dir.root())) {
            if (entry.path().extension() == ".part") {
                fs::remove(entry.path());
            }
        }
    }
}

TEST_F(CarefulUser, OutOfMemoryFailsThatFileOnly)
{
    // Score lines are kept until the end of the page, so 80 MB of them cannot fit in 50 MB.
    writeBytes(dir.path("huge.txt"), "Huge\r\n=" + std::string(80'000'000, 'x') + "\r\n");
    writeBytes(dir.path("huge.htm"), OldPage);
    const ShellRun run = shell(dir, "ulimit -v 50000; $EXE huge.txt capitals.txt");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.output, "huge.txt: Not enough memory\ncapitals.htm\n");
    EXPECT_TRUE(readBytes(dir.path("huge.htm")) == OldPage);
    expectOnly(dir, {"capitals.htm", "capitals.txt", "huge.htm", "huge.txt"});
}

TEST_F(CarefulUser, PipesDevicesAndFoldersAreRefusedAtOnce)
{
    ASSERT_EQ(::mkfifo(dir.path("fifo.txt").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(dir.path("pipe.htm").c_str(), 0644), 0);
    writeBytes(dir.path("pipe.txt"), Capitals);
    const std::string notAFile = ": not a regular file but a FIFO, device or socket";
    const struct
    {
        std::string script;
        int status;
        std::string says;
    } cases[] = {
        {"$EXE fifo.txt capitals.txt", 1, "fifo.txt" + notAFile},
        {"$EXE --strict fifo.txt capitals.txt", 1, "fifo.txt" + notAFile},
        {"$EXE --check fifo.txt capitals.txt", 2, "fifo.txt: error: not a regular file"},
        {"$EXE --check /dev/zero", 2, "/dev/zero: error: not a regular file"},
        {"cat capitals.txt | $EXE /dev/stdin", 1, "/dev/stdin" + notAFile},
        // A regular file behind the name is refused all the same: these names mean another file to each reader.
        {"$EXE /dev/stdin < capitals.txt", 1, "/dev/stdin" + notAFile},
        {"$EXE /dev/fd/0 < capitals.txt", 1, "/dev/fd/0" + notAFile},
        {"$EXE /proc/self/fd/0 < capitals.txt", 1, "/proc/self/fd/0" + notAFile},
        {"ln -sf /dev/stdin in.txt && $EXE in.txt < capitals.txt", 1, "in.txt" + notAFile},
        {"$EXE --check /dev/stdin < capitals.txt", 2, "/dev/stdin: error: not a regular file"},
        {"$EXE pipe.txt", 1, "pipe.htm" + notAFile}, // a page name that is a FIFO
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const ShellRun run = shell(dir, c.script);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_TRUE(contains(run.output, c.says)) << run.output;
    }
    EXPECT_FALSE(fs::exists("/dev/sthtm"));
    EXPECT_FALSE(fs::exists(dir.path("in.htm")));
    EXPECT_TRUE(fs::exists(dir.path("capitals.htm")));
}

// Folders another user keeps shut, walked by a user without the superuser's rights: each one that
// cannot be read is named once, and the run ends with exit status 2.
TEST_F(CarefulUser, FolderWalksReportEveryFolderAndFileTheyCannotRead)
{
    const std::string prepare =
        "chmod 755 . && mkdir -p walk/shut/inner walk/listed/inner walk/open && chmod 777 walk walk/open && "
        "cp capitals.txt walk/open/a.txt && cp capitals.txt walk/secret.txt && "
        "cp capitals.txt walk/listed/b.txt && chmod 700 walk/shut && chmod 744 walk/listed "
        "&& chmod 600 walk/secret.txt && ";
    // As nobody when the tests run as the superuser, whom no permission stops.
    const std::string asUser = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const struct
    {
        std::string args;
        int status;
        std::vector<std::string> says;
        std::vector<std::string> never;
    } cases[] = {
        {"walk",
         2,
         {"walk/listed: error: File access denied", "walk/shut: error: File access denied",
          "walk/secret.txt: File access denied", "walk/open/a.htm"},
         {"holds no .txt files"}},
        {"--check walk",
         2,
         {"walk/listed: error: File access denied", "walk/secret.txt: error: File access denied"},
         {}},
        {"walk/shut", 2, {"walk/shut: error: File access denied"}, {"holds no .txt files"}},
        {"walk/listed", 2, {"walk/listed: error: File access denied"}, {"holds no .txt files"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ShellRun run = shell(dir, "rm -rf walk && " + prepare + asUser + "$EXE " + c.args);
        EXPECT_EQ(run.status, c.status) << run.output;
        for (const std::string& part : c.says) {
            EXPECT_TRUE(contains(run.output, part)) << part << "\n" << run.output;
        }
        for (const std::string& part : c.never) {
            EXPECT_FALSE(contains(run.output, part)) << part << "\n" << run.output;
        }
    }
    shell(dir, "chmod -R u+rwx walk");
}

TEST_F(CarefulUser, TwoFilesOfOneRunNeverWriteOnePage)
{
    writeBytes(dir.path("quiz.txt"), "Lower\r\n");
    writeBytes(dir.path("quiz.TXT"), "Upper\r\n");
    writeBytes(dir.path("abc"), "No extension\r\n");
    writeBytes(dir.path("xyz"), "No extension either\r\n");
    writeBytes(dir.path("a"), "Short\r\n");
    const ShellRun folder = shell(dir, "$EXE .");
    EXPECT_EQ(folder.status, 1) << folder.output;
    EXPECT_TRUE(contains(folder.output, "./quiz.txt: its page ./quiz.htm is already written from ./quiz.TXT"))
        << folder.output;
    EXPECT_NE(readBytes(dir.path("quiz.htm")).find("Upper"), std::string::npos);

    const ShellRun names = shell(dir, "$EXE abc xyz ./a", "ru_RU.UTF-8");
    EXPECT_EQ(names.status, 1) << names.output;
    EXPECT_TRUE(contains(names.output, "xyz: страница htm уже записана из файла abc")) << names.output;
    // A short name keeps its folder's: "./a" is not cut to "htm".
    EXPECT_NE(readBytes(dir.path("a.htm")).find("Short"), std::string::npos) << names.output;
}

TEST_F(CarefulUser, OutputNobodyReadsEndsTheRunWithAStatus)
{
    // More page names than the pipe and head's read hold together (64 KiB and 8 KiB), so the run
    // meets the closed pipe however the two processes are scheduled.
    std::string many;
    for (int i = 0; i < 450; ++i) {
        const std::string name = std::string(200, 'q') + std::to_string(i) + ".txt";
        writeBytes(dir.path(name), Capitals);
        many += " " + name;
    }
    const ShellRun full = shell(dir, "$EXE capitals.txt >/dev/full; echo status $?");
    EXPECT_TRUE(contains(full.output, "cannot write the output; stopped\nstatus 3")) << full.output;

    const ShellRun head = shell(dir, "$EXE" + many + " | head -1; echo status ${PIPESTATUS[0]}");
    EXPECT_TRUE(contains(head.output, "status 3")) << head.output;
    EXPECT_TRUE(contains(head.output, "cannot write the output")) << head.output;
}

TEST_F(CarefulUser, PageThatCannotBeWrittenIsNamedInTheMessage)
{
    writeBytes(dir.path("locked.txt"), Capitals);
    writeBytes(dir.path("locked.htm"), OldPage);
    ::chmod(dir.path("locked.htm").c_str(), 0444);
    writeBytes(dir.path("folder.txt"), Capitals);
    fs::create_directory(dir.path("folder.htm"));
    const ShellRun run = shell(dir, "$EXE locked.txt folder.txt", "ru_RU.UTF-8");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "locked.htm: нет доступа к файлу\nfolder.htm: нет доступа к файлу\n");
    EXPECT_EQ(readBytes(dir.path("locked.htm")), OldPage);
}

TEST_F(CarefulUser, SymbolicLinkAtThePageNameIsReplacedNotFollowed)
{
    writeBytes(dir.path("elsewhere.htm"), OldPage);
    fs::create_symlink(dir.path("elsewhere.htm"), dir.path("capitals.htm"));
    const ShellRun run = shell(dir, "$EXE capitals.txt");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(fs::is_symlink(dir.path("capitals.htm")));
    EXPECT_EQ(readBytes(dir.path("elsewhere.htm")), OldPage);
}

} // namespace
