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

TEST(PaneLineBreaks, CrLfStaysLoneBreaksBecomeCrLfTextStopsAtNul)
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
        {"text ends at NUL", std::string("a\nb\0c\nd", 7), "a\r\nb"},
        {"CR before NUL", std::string("a\r\0\n", 4), "a\r\n"},
        {"NUL first", std::string("\0abc", 4), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(visible(normaliseLineBreaks(c.bytes)), visible(c.expected));
    }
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
