// Pane text is bytes: what a pane decodes, it encodes back to the same bytes.
#include "commands/PaneText.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace orbelin;
using namespace orbelin::test;

namespace {

std::string allByteValues()
{
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) {
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

std::string bytesOf(const char* text)
{
    return std::string(text);
}

TEST(PaneEncoding, EveryByteValueComesBackThroughWindows1251)
{
    const std::string bytes = allByteValues();
    ASSERT_EQ(detectEncoding(bytes), PaneEncoding::Windows1251);
    const std::string text = decodePane(bytes, PaneEncoding::Windows1251);
    ASSERT_EQ(utf8ToUtf16(text).size(), 256u);
    EXPECT_EQ(visible(encodePane(text, PaneEncoding::Windows1251, "q.txt")), visible(bytes));
}

TEST(PaneEncoding, Windows1251ShowsCyrillic)
{
    // "Привет, Ёж!" and the euro sign at 0x88, as Windows-1251 bytes.
    const std::string bytes("\xCF\xF0\xE8\xE2\xE5\xF2, \xA8\xE6! \x88");
    EXPECT_EQ(decodePane(bytes, PaneEncoding::Windows1251), std::string("Привет, Ёж! €"));
}

TEST(PaneEncoding, FollowsTheBytesAndKeepsThemWhole)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        PaneEncoding expected;
    };
    const Case cases[] = {
        {"empty", "", PaneEncoding::Utf8},
        {"ASCII", "Capitals\r\n?Capital of France", PaneEncoding::Utf8},
        {"Russian UTF-8", bytesOf("Столицы\r\n+Париж"), PaneEncoding::Utf8},
        {"byte-order mark", bytesOf("\xEF\xBB\xBF?Вопрос"), PaneEncoding::Utf8},
        {"U+FFFF and U+10FFFF", bytesOf("\xEF\xBF\xBF\xF4\x8F\xBF\xBF"), PaneEncoding::Utf8},
        {"Russian Windows-1251", bytesOf("\xD1\xF2\xEE\xEB\xE8\xF6\xFB"), PaneEncoding::Windows1251},
        {"cut sequence at the end", bytesOf("ok\xD0"), PaneEncoding::Windows1251},
        {"overlong slash", bytesOf("\xC0\xAF"), PaneEncoding::Windows1251},
        {"encoded surrogate", bytesOf("\xED\xA0\x80"), PaneEncoding::Windows1251},
        {"above U+10FFFF", bytesOf("\xF4\x90\x80\x80"), PaneEncoding::Windows1251},
        {"byte 0x98 alone", bytesOf("\x98"), PaneEncoding::Windows1251},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PaneEncoding encoding = detectEncoding(c.bytes);
        EXPECT_EQ(encoding, c.expected);
        EXPECT_EQ(visible(encodePane(decodePane(c.bytes, encoding), encoding, "q.txt")), visible(c.bytes));
    }
}

// An 8-bit file from another system or DOS opens in its own code page and is saved back in it;
// Windows-1251 stays Windows-1251, its punctuation included, and so does a text too short to tell.
TEST(PaneEncoding, OlderCyrillicCodePagesAreToldApartAndKeptWhole)
{
    const std::string samples[] = {
        "Столицы Европы\r\n?Столица Франции\r\nЛион\r\n+Париж\r\n\r\n=0: попробуйте ещё\r\n=1: верно\r\n",
        "ТЕСТ ПО ГЕОГРАФИИ\r\n?Какая река самая длинная в Европе?\r\n+Волга\r\nДунай\r\n",
        "Ёжик в тумане\r\n?Кто шёл к медвежонку?\r\n+Ёжик\r\n",
        // All in capitals: the common letters tell the code page, the case cannot.
        "ГЕОГРАФИЯ РОССИИ\r\n?САМАЯ ДЛИННАЯ РЕКА ЕВРОПЫ\r\n+ВОЛГА\r\nДУНАЙ\r\nДНЕПР\r\n",
    };
    for (const std::string& sample : samples) {
        for (const PaneEncoding page :
             {PaneEncoding::Windows1251, PaneEncoding::Koi8R, PaneEncoding::Cp866, PaneEncoding::Iso8859_5}) {
            SCOPED_TRACE(std::string(encodingName(page)) + ": " + sample.substr(0, 20));
            const std::string bytes = encodePane(sample, page, "q.txt");
            EXPECT_EQ(detectEncoding(bytes), page);
            EXPECT_EQ(decodePane(bytes, page), sample);
        }
    }
    const std::string punctuation = "Проверка «кавычек» — и тире, № 5…\r\n?Вопрос\r\n+Ответ\r\n";
    EXPECT_EQ(detectEncoding(encodePane(punctuation, PaneEncoding::Windows1251, "q.txt")), PaneEncoding::Windows1251);
    // Every byte has its own character in each of them, and comes back through it.
    for (const PaneEncoding page : {PaneEncoding::Koi8R, PaneEncoding::Cp866, PaneEncoding::Iso8859_5}) {
        EXPECT_EQ(encodePane(decodePane(allByteValues(), page), page, "q.txt"), allByteValues()) << encodingName(page);
    }
    // Letters at random read as text in no code page, and a file partly in UTF-8 as no one of them:
    // both stay as the window has always read them.
    std::string random;
    unsigned seed = 12;
    for (int word = 0; word < 200; ++word) {
        for (int i = 0; i < 2 + word % 7; ++i) {
            seed = seed * 1103515245u + 12345u;
            random += static_cast<char>(0xC0 + (seed >> 16) % 64);
        }
        random += ' ';
    }
    EXPECT_EQ(detectEncoding(random), PaneEncoding::Windows1251);
    EXPECT_EQ(detectEncoding(encodePane(samples[0], PaneEncoding::Koi8R, "q.txt") + "+Столица\r\n"),
              PaneEncoding::Windows1251);
    // "Тест" is a word in each of them: too little to leave Windows-1251 for.
    EXPECT_EQ(detectEncoding("\xD2\xE5\xF1\xF2"), PaneEncoding::Windows1251);
    EXPECT_EQ(detectEncoding(encodePane("Тест", PaneEncoding::Koi8R, "q.txt")), PaneEncoding::Windows1251);
    // A character the code page lacks is named, as for Windows-1251.
    EXPECT_THROW(encodePane("€", PaneEncoding::Koi8R, "q.txt"), PaneError);
    EXPECT_TRUE(givesNoPage(PaneEncoding::Koi8R) && givesNoPage(PaneEncoding::Utf16Le));
    EXPECT_FALSE(givesNoPage(PaneEncoding::Windows1251) || givesNoPage(PaneEncoding::Utf8));
}

// A document of a word processor, a PDF or a page is named as what it is; a zip of something else is
// only bytes.
TEST(PaneContent, DocumentsAreToldByTheirFirstBytes)
{
    using namespace std::string_literals;
    const struct
    {
        std::string bytes;
        Document document;
        NotWhole notWhole;
    } cases[] = {
        {"PK\x03\x04\x14\0\0\0[Content_Types].xml word/document.xml"s, Document::Docx, NotWhole::Document},
        {"PK\x03\x04\0\0mimetypeapplication/vnd.oasis.opendocument.text"s, Document::Odt, NotWhole::Document},
        {"PK\x03\x04\0\0photo.jpg"s, Document::Text, NotWhole::Nul},
        {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0"s, Document::Doc, NotWhole::Document},
        {"%PDF-1.7\n%\xE2\xE3\xCF\xD3\n", Document::Pdf, NotWhole::Document},
        {"{\\rtf1\\ansi Test}", Document::Rtf, NotWhole::Document},
        {"\xEF\xBB\xBF \r\n<!DOCTYPE html><html><body>", Document::Html, NotWhole::No},
        {"<HTML>\r\n<HEAD>", Document::Html, NotWhole::No},
        {"Capitals\r\n?<html> in a question\r\n", Document::Text, NotWhole::No},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(visible(c.bytes));
        const PaneContent content = paneContent(c.bytes);
        EXPECT_EQ(content.document, c.document);
        EXPECT_EQ(content.notWhole, c.notWhole);
    }
}

TEST(PaneEncoding, ByteOrderMarkStaysInThePane)
{
    EXPECT_EQ(decodePane("\xEF\xBB\xBF"
                         "A",
                         PaneEncoding::Utf8),
              "\xEF\xBB\xBF"
              "A");
}

TEST(PaneEncoding, TypedTextUsesTheSystemEncoding)
{
    EXPECT_EQ(DefaultPaneEncoding, PaneEncoding::Utf8);
}

TEST(PaneEncoding, CharacterWithoutBytesNamesItselfAndTheFile)
{
    struct Case
    {
        std::string text;
        PaneEncoding encoding;
        std::string fileName;
        const char* message;
    };
    const Case cases[] = {
        {"Вопрос 中", PaneEncoding::Windows1251, "/tests/q.txt",
         "В кодировке Windows-1251 нет символа «中» (U+4E2D), файл /tests/q.txt не записан"},
        {"a😀", PaneEncoding::Windows1251, "q.txt",
         "В кодировке Windows-1251 нет символа «😀» (U+1F600), файл q.txt не записан"},
        {"a\xED\xA0\x80", PaneEncoding::Utf8, "test.txt",
         "В кодировке UTF-8 нет символа U+D800, файл test.txt не записан"},
        {"\xE2\x80\x83", PaneEncoding::Windows1251, "", "В кодировке Windows-1251 нет символа U+2003, файл не записан"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            encodePane(c.text, c.encoding, c.fileName);
            ADD_FAILURE() << "no error";
        } catch (const PaneError& e) {
            EXPECT_EQ(e.kind(), PaneError::Kind::Unencodable);
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(PaneLineBreaks, CrLfStaysLoneBreaksBecomeCrLf)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::string expected;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"CR LF kept", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"LF only", "a\nb\n", "a\r\nb\r\n"},
        {"CR only", "a\rb\r", "a\r\nb\r\n"},
        {"mixed", "a\r\nb\nc\rd\r\r\ne\n\r", "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n\r\n"},
        {"LF CR is two breaks", "\n\r", "\r\n\r\n"},
        {"no final break", "a\r\nb", "a\r\nb"},
        {"Ctrl-Z ordinary", "a\x1a\r\nb\x1a", "a\x1a\r\nb\x1a"},
        {"NUL ordinary", std::string("a\nb\0c\nd", 7), std::string("a\r\nb\0c\r\nd", 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(visible(normaliseLineBreaks(c.bytes)), visible(c.expected));
    }
}

// What a pane shows of a file, and that a save in the file's form gives its bytes again.
TEST(PaneContent, KeepsEncodingAndLineEndsAndTellsWhatItCannotHold)
{
    using enum PaneEncoding;
    using enum LineEnd;
    using namespace std::string_literals;
    struct Case
    {
        const char* name;
        std::string bytes;
        std::string text;
        PaneForm form;
        NotWhole notWhole = NotWhole::No;
        bool savedAsRead = true; // a save without edits gives the bytes again
    };
    const Case cases[] = {
        {"empty: a new file's form", "", "", {Utf8, CrLf}},
        {"CR LF", "T\r\n?Q\r\n", "T\r\n?Q\r\n", {Utf8, CrLf}},
        {"LF only", "T\n?Q\n", "T\r\n?Q\r\n", {Utf8, Lf}},
        {"CR only", "T\r?Q", "T\r\n?Q", {Utf8, Cr}},
        {"mixed: the first line end", "T\n?Q\r\n", "T\r\n?Q\r\n", {Utf8, Lf}, NotWhole::No, false},
        {"UTF-16 LE", "\xFF\xFET\0\x1A\x04\n\0"s, "\uFEFFTК\r\n", {Utf16Le, Lf}},
        {"UTF-16 BE", "\xFE\xFF\0T\0\r\0\n"s, "\uFEFFT\r\n", {Utf16Be, CrLf}},
        {"UTF-16 LE without a mark", "\x22\x04\x35\x04\r\0\n\0?\0Q\0"s, "Те\r\n?Q", {Utf16Le, CrLf}},
        {"UTF-16 BE without a mark", "\0T\0\n\0?\x04\x1A"s, "T\r\n?К", {Utf16Be, Lf}},
        {"NUL every other byte, but no line break", "T\0e\0s\0t\0"s, "T␀e␀s␀t␀", {Utf8, CrLf}, NotWhole::Nul},
        {"NUL in Windows-1251", "T\r\n\xC0\0B"s, "T\r\nА␀B", {Windows1251, CrLf}, NotWhole::Nul},
        {"a stray NUL in a file of even length",
         "Title\r\n?Q\0\r\n+A\r\n"s,
         "Title\r\n?Q␀\r\n+A\r\n",
         {Utf8, CrLf},
         NotWhole::Nul},
        {"NUL pairs in UTF-16 order, but a NUL character",
         "T\0\r\0\n\0\0\0"s,
         "T␀\r\n␀\r\n␀␀␀",
         {Utf8, Cr},
         NotWhole::Nul},
        {"NUL in UTF-16", "\xFF\xFET\0\0\0"s, "\uFEFFT␀", {Utf16Le, CrLf}, NotWhole::Nul},
        {"UTF-16 of an odd length", "\xFF\xFET\0U"s, "\uFEFFT\uFFFD", {Utf16Le, CrLf}, NotWhole::BrokenUtf16},
        {"UTF-16 with a lone surrogate",
         "\xFF\xFE\x00\xD8T\0"s,
         "\uFEFF\xED\xA0\x80T",
         {Utf16Le, CrLf},
         NotWhole::BrokenUtf16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PaneContent content = paneContent(c.bytes);
        EXPECT_EQ(visible(content.text), visible(c.text));
        EXPECT_EQ(content.form, c.form);
        EXPECT_EQ(content.notWhole, c.notWhole);
        if (c.savedAsRead && c.notWhole == NotWhole::No) {
            EXPECT_EQ(visible(paneFileBytes(content.text, content.form, "q.txt")), visible(c.bytes));
        }
    }
    // The size a pane is measured by: the file's, each line break made CR LF in its own units.
    EXPECT_EQ(paneContent("a\nb\n").storedSize, 6u);
    EXPECT_EQ(paneContent("\xFF\xFE"
                          "a\0\n\0"s)
                  .storedSize,
              8u);
}

TEST(PaneUtf16, SurrogatePairsJoinAndLoneSurrogatesKeepTheirPlace)
{
    const std::u16string text = u"Тест \U0001F600 a";
    EXPECT_EQ(utf16ToUtf8(text), "Тест 😀 a");
    EXPECT_EQ(utf8ToUtf16(utf16ToUtf8(text)), text);
    const char16_t lone[] = {u'a', 0xD800, u'b'};
    EXPECT_EQ(visible(utf16ToUtf8(std::u16string_view(lone, 3))), visible("a\xED\xA0\x80"
                                                                          "b"));
    EXPECT_EQ(utf8ToUtf16("a\xFF"), u"a\uFFFD");
}

} // namespace
