// How question files break into lines and are counted, beyond what the page cases show.
#include "QuestionFile.h"
#include "TestSupport.h"
#include "Txt2Htm.h"

#include <gtest/gtest.h>

using namespace orbelin;
using namespace orbelin::test;

namespace {

std::vector<std::string> readAll(const std::string& bytes, LineEnds lineEnds, std::size_t maxRead = 0)
{
    TempDir dir;
    writeBytes(dir.path("q.txt"), bytes);
    FaultyFileSystem fs;
    fs.maxRead = maxRead;
    TextFile file = TextFile::openRead(dir.path("q.txt"), fs, lineEnds);
    std::vector<std::string> lines;
    std::string line;
    while (!file.eof()) {
        file.readLine(line);
        lines.push_back(line);
    }
    file.readLine(line);
    EXPECT_EQ(line, "") << "reading at the end of input gives an empty line";
    return lines;
}

using Lines = std::vector<std::string>;

TEST(LineReading, SplitsAsStoredAndAsLoaded)
{
    struct Case {
        const char* bytes;
        std::size_t size;
        Lines stored;
        Lines loaded;
    };
#define BYTES(s) s, sizeof(s) - 1
    const Case cases[] = {
        {BYTES(""), {}, {}},
        {BYTES("a\r\nb"), {"a", "b"}, {"a", "b"}},
        {BYTES("a\r\n"), {"a"}, {"a"}},
        {BYTES("a\r\n\r\n"), {"a", ""}, {"a", ""}},
        {BYTES("a\rb\r"), {"a", "b"}, {"a", "b"}},
        {BYTES("a\r\r\nb"), {"a", "", "b"}, {"a", "", "b"}},
        {BYTES("a\nb\n"), {"a\nb\n"}, {"a", "b"}},
        {BYTES("a\n\r\nb"), {"a\n", "b"}, {"a", "", "b"}},
        {BYTES("a\x1a" "b\r\nc"), {"a"}, {"a"}},
        {BYTES("\x1a"), {}, {}},
        {BYTES("a\0b\r\nc"), {std::string("a\0b", 3), "c"}, {"a"}},
        {BYTES("\t\x01\xff"), {"\t\x01\xff"}, {"\t\x01\xff"}},
    };
#undef BYTES
    for (const Case& c : cases) {
        const std::string bytes(c.bytes, c.size);
        SCOPED_TRACE(visible(bytes));
        EXPECT_EQ(readAll(bytes, LineEnds::Stored), c.stored);
        EXPECT_EQ(readAll(bytes, LineEnds::Stored, 1), c.stored);
        EXPECT_EQ(readAll(bytes, LineEnds::AsLoaded), c.loaded);
        EXPECT_EQ(readAll(bytes, LineEnds::AsLoaded, 1), c.loaded);
    }
}

TEST(LineReading, ReadsALineLongerThanTheBufferWhole)
{
    const std::string longLine(200000, 'x');
    const std::string crAtBoundary = std::string(65535, 'y') + "\r\n" + "z";
    EXPECT_EQ(readAll(longLine + "\r\nend", LineEnds::Stored), (Lines{longLine, "end"}));
    EXPECT_EQ(readAll(crAtBoundary, LineEnds::Stored), (Lines{std::string(65535, 'y'), "z"}));
}

TEST(Classification, FollowsLengthThenFirstByte)
{
    struct Case {
        std::string line;
        LineKind kind;
        std::string text;
    };
    const Case cases[] = {
        {"", LineKind::Separator, ""},       {"?", LineKind::Separator, ""},
        {"+", LineKind::Separator, ""},      {" ", LineKind::Separator, ""},
        {"? ", LineKind::Question, " "},     {"??", LineKind::Question, "?"},
        {"+a", LineKind::CorrectAnswer, "a"}, {" +a", LineKind::PlainAnswer, " +a"},
        {"==1", LineKind::Score, "=1"},      {"  ", LineKind::PlainAnswer, "  "},
        {"\t?x", LineKind::PlainAnswer, "\t?x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(classify(c.line), c.kind);
        EXPECT_EQ(handedText(c.kind, c.line), c.text);
    }
}

TEST(Counting, GoesOnPast255Questions)
{
    TempDir dir;
    std::string file = "Many\r\n";
    for (int q = 1; q <= 300; ++q) {
        file += "?Q" + std::to_string(q) + "\r\n+right\r\nwrong\r\n\r\n";
    }
    writeBytes(dir.path("many.txt"), file);
    const std::string page = readBytes(Txt2Htm(dir.path("many.txt")));
    EXPECT_NE(page.find("     if (test.q300[0].checked) {counter++;}\r\n"), std::string::npos);
    EXPECT_NE(page.find("<input name=\"q256\" type=\"radio\" value=\"2562\">wrong<br>\r\n"), std::string::npos);
    EXPECT_EQ(page.find("name=\"q0\""), std::string::npos) << "no group may wrap round to q0";
}

TEST(Counting, AnswersGoOnPast255WithoutSeparators)
{
    TempDir dir;
    std::string file = "T\r\n?Q\r\n";
    for (int a = 1; a <= 300; ++a) {
        file += (a == 300 ? "+a" : "aa") + std::to_string(a) + "\r\n";
    }
    writeBytes(dir.path("long.txt"), file);
    const std::string page = readBytes(Txt2Htm(dir.path("long.txt")));
    EXPECT_NE(page.find("     if (test.q1[299].checked) {counter++;}\r\n"), std::string::npos);
    EXPECT_NE(page.find("value=\"1300\">a300<br>"), std::string::npos);
}

TEST(PageName, ReplacesTheLastThreeCharacters)
{
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\Tests\\quiz.txt", "C:\\Tests\\quiz.htm"}, {"C:\\Tests\\quiz.text", "C:\\Tests\\quiz.thtm"},
        {"C:\\Tests\\quiz", "C:\\Tests\\qhtm"},          {"/t/quiz.md", "/t/quizhtm"},
        {"ab", "abhtm"},                                 {"", "htm"},
        {"abc", "htm"},                                  {"/t/quiz.htm", "/t/quiz.htm"},
        // Characters, not bytes, where the path is UTF-8; single bytes where it is not.
        {"вопрос", "вопhtm"},                            {"quiz.тхт", "quiz.htm"},
        {"тх", "тхhtm"},                                 {"/t/\xC2q.txt", "/t/\xC2q.htm"},
        {"/t/a\xE9\xE8", "/t/htm"},                      {"/t/\xD0\x92", "/htm"}, // two bytes, one letter
    };
    for (const auto& [question, page] : cases) {
        EXPECT_EQ(pageName(question), page) << question;
    }
}

} // namespace
