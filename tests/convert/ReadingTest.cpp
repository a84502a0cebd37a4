// How question files break into lines and are counted, beyond what the page cases show.
#include "TestSupport.h"
#include "convert/Conversion.h"
#include "convert/read/QuestionPass.h"

#include <gtest/gtest.h>

using namespace orbelin;
using namespace orbelin::test;

namespace {

std::vector<std::string> readAll(const std::string& bytes, std::size_t maxRead = 0)
{
    TempDir dir;
    writeBytes(dir.path("q.txt"), bytes);
    FaultyFileSystem fs;
    fs.maxRead = maxRead;
    TextFile file = TextFile::openRead(dir.path("q.txt"), fs);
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

// The lines the teacher sees: CR LF, a lone CR and a lone LF each end one; Ctrl-Z and NUL end the input.
TEST(LineReading, SplitsAtEveryLineEndAndStopsAtCtrlZOrNul)
{
    struct Case
    {
        const char* bytes;
        std::size_t size;
        Lines lines;
    };
#define BYTES(s) s, sizeof(s) - 1
    const Case cases[] = {
        {BYTES(""), {}},
        {BYTES("a\r\nb"), {"a", "b"}},
        {BYTES("a\r\n"), {"a"}},
        {BYTES("a\r\n\r\n"), {"a", ""}},
        {BYTES("a\rb\r"), {"a", "b"}},
        {BYTES("a\r\r\nb"), {"a", "", "b"}},
        {BYTES("a\nb\n"), {"a", "b"}},
        {BYTES("a\n\r\nb"), {"a", "", "b"}},
        {BYTES("a\n\rb\r\nc\n"), {"a", "", "b", "c"}},
        {BYTES("a\x1a"
               "b\r\nc"),
         {"a"}},
        {BYTES("\x1a"), {}},
        {BYTES("a\0b\r\nc"), {"a"}},
        {BYTES("\t\x01\xff"), {"\t\x01\xff"}},
    };
#undef BYTES
    for (const Case& c : cases) {
        const std::string bytes(c.bytes, c.size);
        SCOPED_TRACE(visible(bytes));
        EXPECT_EQ(readAll(bytes), c.lines);
        EXPECT_EQ(readAll(bytes, 1), c.lines);
    }
}

TEST(LineReading, ReadsALineLongerThanTheBufferWhole)
{
    const std::string longLine(200000, 'x');
    const std::string crAtBoundary = std::string(65535, 'y') + "\r\n" + "z";
    EXPECT_EQ(readAll(longLine + "\r\nend"), (Lines{longLine, "end"}));
    EXPECT_EQ(readAll(crAtBoundary), (Lines{std::string(65535, 'y'), "z"}));
}

// What a pass hands its consumers, written out: "T" for the title, the kind and marker of each later
// line, its text pieces joined, its numbers and how it ended.
struct Events : LineConsumer
{
    std::string seen;
    ByteFacts facts;
    bool emptyPiece = false;

    void title() override { seen += "T:"; }
    void line(const QuestionLine& line) override
    {
        seen += "L" + std::to_string(static_cast<int>(line.kind)) + "[" + std::string(line.marker) + "]" +
                std::to_string(line.question) + "." + std::to_string(line.answer) + ":";
    }
    void text(std::string_view piece) override
    {
        emptyPiece = emptyPiece || piece.empty();
        seen += piece;
    }
    void lineEnd(const LineFacts& line) override
    {
        seen += "/" + std::to_string(static_cast<int>(line.lineBreak)) + (line.utf8Valid ? "v" : "x") +
                (line.highByte ? "h" : "a") + "\n";
    }
    void fileEnd(const ByteFacts& bytes) override { facts = bytes; }
};

Events runPass(const std::string& bytes, std::size_t maxRead)
{
    TempDir dir;
    writeBytes(dir.path("q.txt"), bytes);
    FaultyFileSystem fs;
    fs.maxRead = maxRead;
    Events events;
    QuestionPass pass(dir.path("q.txt"), fs, ReadTo::FileEnd);
    pass.add(events);
    pass.run();
    pass.close();
    EXPECT_EQ(fs.openHandles(), 0);
    return events;
}

TEST(LinePass, HandsOutTheSameLinesWhateverTheReadsHandOut)
{
    const std::string file = "\xEF\xBB\xBFTitle\r\n?Q\r\n+\xC3\xA9t\r\n  b\r\n?\r\n=1: \xE9\r\nx\n\x1a"
                             "after";
    const Events whole = runPass(file, 0);
    for (const std::size_t maxRead : {1u, 2u, 3u, 7u}) {
        SCOPED_TRACE(maxRead);
        const Events pieces = runPass(file, maxRead);
        EXPECT_EQ(pieces.seen, whole.seen);
        EXPECT_FALSE(pieces.emptyPiece);
    }
    EXPECT_EQ(whole.seen, "T:\xEF\xBB\xBFTitle/0vh\n"
                          "L1[?]1.0:Q/0va\n"
                          "L2[+]1.1:\xC3\xA9t/0vh\n"
                          "L4[]1.2:  b/0va\n"
                          "L0[?]1.0:/0va\n"
                          "L3[=]1.0:1: \xE9/0xh\n"
                          "L0[x]1.0:/2va\n");
}

TEST(LinePass, ReportsTheBytesBeyondTheLines)
{
    struct Case
    {
        std::string bytes;
        ByteFacts expected;
    };
    const auto facts = [](auto&& set) {
        ByteFacts f;
        set(f);
        return f;
    };
    const Case cases[] = {
        {"a\r\nb\nc\rd\ne",
         facts([](ByteFacts& f) { f.loneLf = 2, f.firstLoneLfLine = 2, f.loneCr = 1, f.firstLoneCrLine = 3; })},
        {std::string("a\0b\r\n\0\r", 7),
         facts([](ByteFacts& f) { f.nuls = 2, f.firstNulLine = 1, f.loneCr = 1, f.firstLoneCrLine = 2; })},
        {"a\x1a", facts([](ByteFacts& f) { f.ctrlZLine = 1; })},
        {"a\r\nb\x1a\r\nc", facts([](ByteFacts& f) { f.ctrlZLine = 2, f.bytesAfterCtrlZ = true; })},
        {std::string("\xFF\xFE"
                     "a\0",
                     4),
         facts(
             [](ByteFacts& f) { f.byteOrderMark = ByteOrderMark::Utf16LittleEndian, f.nuls = 1, f.firstNulLine = 1; })},
        {"\xEF\xBB\xBF\xC3\xA9", facts([](ByteFacts& f) { f.byteOrderMark = ByteOrderMark::Utf8, f.utf8 = true; })},
        {"\xC3\xA9\r\n\xE9", {}}, // the second line is not UTF-8
        {"\xC3\r\n\xA9", {}},     // a character cut by a line end
        {"plain\r\nascii", {}},   // UTF-8 needs a byte above 127
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(visible(c.bytes));
        for (const std::size_t maxRead : {0u, 1u}) {
            const ByteFacts f = runPass(c.bytes, maxRead).facts;
            const ByteFacts& e = c.expected;
            EXPECT_EQ(f.byteOrderMark, e.byteOrderMark);
            EXPECT_EQ(f.utf8, e.utf8);
            EXPECT_EQ(f.loneCr, e.loneCr);
            EXPECT_EQ(f.firstLoneCrLine, e.firstLoneCrLine);
            EXPECT_EQ(f.loneLf, e.loneLf);
            EXPECT_EQ(f.firstLoneLfLine, e.firstLoneLfLine);
            EXPECT_EQ(f.nuls, e.nuls);
            EXPECT_EQ(f.firstNulLine, e.firstNulLine);
            EXPECT_EQ(f.ctrlZLine, e.ctrlZLine);
            EXPECT_EQ(f.bytesAfterCtrlZ, e.bytesAfterCtrlZ);
        }
    }
}

TEST(Classification, FollowsLengthThenFirstByte)
{
    struct Case
    {
        std::string line;
        LineKind kind;
        std::string text;
    };
    const Case cases[] = {
        {"", LineKind::Separator, ""},        {"?", LineKind::Separator, ""},          {"+", LineKind::Separator, ""},
        {" ", LineKind::Separator, ""},       {"? ", LineKind::Question, " "},         {"??", LineKind::Question, "?"},
        {"+a", LineKind::CorrectAnswer, "a"}, {" +a", LineKind::PlainAnswer, " +a"},   {"==1", LineKind::Score, "=1"},
        {"  ", LineKind::PlainAnswer, "  "},  {"\t?x", LineKind::PlainAnswer, "\t?x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(classify(c.line), c.kind);
        EXPECT_EQ(handedText(c.kind, c.line), c.text);
    }
}

TEST(Classification, MarksOnlyPlainAnswersByTheirFirstByte)
{
    struct Case
    {
        std::string line;
        LineMark mark;
    };
    const Case cases[] = {
        {"!Because", LineMark::Explanation},
        {"*5", LineMark::Section},
        {"*Text 1", LineMark::Section},
        {"!", LineMark::None},
        {" !a", LineMark::None},
        {"+!a", LineMark::None},
        {"?*a", LineMark::None},
        {"=!a", LineMark::None},
        {"Paris!", LineMark::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(markOf(classify(c.line), c.line), c.mark);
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

TEST(PageName, ReplacesTheFileNamesLastThreeCharacters)
{
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\Tests\\quiz.txt", "C:\\Tests\\quiz.htm"},
        {"C:\\Tests\\quiz.text", "C:\\Tests\\quiz.thtm"},
        {"C:\\Tests\\quiz", "C:\\Tests\\qhtm"},
        {"/t/quiz.md", "/t/quizhtm"},
        {"abc", "htm"},
        {"/t/quiz.htm", "/t/quiz.htm"},
        // A file name of fewer than three characters keeps them: its folder's name is never cut.
        {"ab", "ab.htm"},
        {"u8/ab", "u8/ab.htm"},
        {"./ab", "./ab.htm"},
        {"/t/a", "/t/a.htm"},
        {"", "htm"}, // no file chosen
        // Characters, not bytes, where the name is UTF-8; single bytes where it is not.
        {"вопрос", "вопhtm"},
        {"quiz.тхт", "quiz.htm"},
        {"тх", "тх.htm"},
        {"/t/\xC2q.txt", "/t/\xC2q.htm"},
        {"/t/a\xE9\xE8", "/t/htm"},
        {"/t/\xD0\x92", "/t/\xD0\x92.htm"}, // two bytes, one letter
    };
    for (const auto& [question, page] : cases) {
        EXPECT_EQ(pageName(question), page) << question;
    }
}

#ifdef _WIN32
TEST(PageName, StopsAtEitherSlashOrTheDrive)
{
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\ab", "C:\\ab.htm"},
        {"C:/t\\ab", "C:/t\\ab.htm"},
        {"u8\\ab", "u8\\ab.htm"},
        {"C:ab", "C:ab.htm"},
    };
    for (const auto& [question, page] : cases) {
        EXPECT_EQ(pageName(question), page) << question;
    }
}
#endif

} // namespace
