// A line of any length is never held whole: the built converter converts and checks question files
// with one line longer than all the memory it is allowed.
#include "CommandRun.h"
#include "TestSupport.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace orbelin;
using namespace orbelin::test;

namespace {

constexpr std::size_t LineBytes = 32 * 1024 * 1024;
constexpr std::size_t MemoryKib = 24 * 1024; // less than the line: holding it whole cannot succeed

// A question file whose line of `kind` is LineBytes long; the rest is a small clean test.
void writeLongLineFile(const std::string& path, const std::string& kind)
{
    std::ofstream out(path, std::ios::binary);
    const std::string chunk(1 << 20, kind == "title" ? 't' : 'x');
    const auto fill = [&] {
        for (std::size_t n = 0; n < LineBytes; n += chunk.size()) {
            out << chunk;
        }
    };
    if (kind == "title") {
        fill();
        out << "\r\n?Q\r\n+a1\r\nb2\r\n\r\n=0-1: ok\r\n";
    } else if (kind == "question") {
        out << "T\r\n?";
        fill();
        out << "\r\n+a1\r\nb2\r\n\r\n=0-1: ok\r\n";
    } else if (kind == "answer") {
        out << "T\r\n?Q\r\n+";
        fill();
        out << "\r\nb2\r\n\r\n=0-1: ok\r\n";
    } else if (kind == "typed") { // the one answer of a typed question, a variant as long as the line
        out << "T\r\n?Q\r\n+";
        fill();
        out << "\r\n\r\n=0-1: ok\r\n";
    } else { // a score line: only the check reads it without keeping it; a page shows it at its end
        out << "T\r\n?Q\r\n+a1\r\nb2\r\n\r\n=0-1: ";
        fill();
        out << "\r\n";
    }
}

TEST(LongLines, ConvertAndCheckInLessMemoryThanTheLine)
{
    struct Case
    {
        const char* kind;
        const char* options;
    };
    const Case cases[] = {
        {"title", ""},
        {"title", "--page modern"},
        {"title", "--check"},
        {"question", ""},
        {"question", "--page modern"},
        {"question", "--check"},
        {"answer", ""},
        {"answer", "--page modern"},
        {"answer", "--check"},
        {"typed", "--page modern"},
        {"typed", "--to moodle"},
        {"typed", "--to qti"},
        {"typed", "--check --page modern"},
        {"score", "--check"},
    };
    TempDir dir;
    const std::string file = dir.path("long.txt");
    std::string written;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.options);
        if (written != c.kind) {
            writeLongLineFile(file, c.kind);
            written = c.kind;
        }
        const CommandOutcome run =
            runConvertExecutable(std::string(c.options) + " '" + file + "' 2>&1", Language::English, MemoryKib);
        EXPECT_EQ(run.status, 0) << run.out;
        const std::string options = c.options;
        EXPECT_EQ(run.out.find("Not enough memory"), std::string::npos) << run.out;
        if (!options.starts_with("--check")) {
            const std::string written = dir.path(options == "--to moodle" ? "long.moodle.xml"
                                                 : options == "--to qti"  ? "long.qti.zip"
                                                                          : "long.htm");
            EXPECT_EQ(run.out, written + "\n");
            // A page keeps a key alone, and the package holds the line deflated.
            if (std::string(c.kind) != "typed" || options == "--to moodle") {
                EXPECT_GT(std::filesystem::file_size(written), LineBytes);
            }
        }
    }
}

// Nor does anything grow with the number of questions: a file of more questions than the memory
// allowed could hold a few bytes each for (their shapes, their keys, an error on each typed question
// for the classic page) converts and checks in every mode.
TEST(LongLines, ManyQuestionsConvertInMemoryThatDoesNotGrowWithThem)
{
    constexpr int Questions = 400'000;
    TempDir dir;
    const std::string file = dir.path("many.txt");
    {
        std::ofstream out(file, std::ios::binary);
        out << "Many\r\n";
        for (int q = 1; q <= Questions; ++q) {
            out << (q % 4 == 0 ? "?Type " : "?Choose ") << q
                << (q % 4 == 0 ? "\r\n+a|b\r\n\r\n" : "\r\n+a\r\nb\r\n\r\n");
        }
        out << "=0-1: ok\r\n";
    }
    for (const char* options : {"", "--check", "--page modern", "--check --page modern", "--to gift", "--to moodle",
                                "--to qti", "--to scorm"}) {
        SCOPED_TRACE(options);
        const CommandOutcome run =
            runConvertExecutable(std::string(options) + " '" + file + "' 2>&1", Language::English, MemoryKib);
        EXPECT_EQ(run.out.find("Not enough memory"), std::string::npos) << run.out.substr(0, 300);
        EXPECT_NE(run.status, 2) << run.out.substr(0, 300);
    }
}

} // namespace
