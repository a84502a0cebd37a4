// The modern page: what it is made of, byte facts that the browser suite cannot see, and failures.
#include "convert/output/ModernPage.h"

#include "TestSupport.h"
#include "convert/Conversion.h"
#include "convert/files/TextFileError.h"
#include "convert/output/Maker.h"
#include "convert/read/Pictures.h"
#include "convert/read/QuestionPass.h"
#include "convert/text/Encoding.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>

using namespace orbelin;
using namespace orbelin::test;

namespace {

const ConvertOptions Modern{.style = OutputFormat::Modern};

class ModernPage : public testing::Test
{
protected:
    TempDir dir;

    std::string page(const std::string& question, const std::string& name = "quiz.txt")
    {
        writeBytes(dir.path(name), question);
        return readBytes(convertQuestionFile(dir.path(name), Modern));
    }
};

std::string salt(const std::string& page)
{
    std::smatch match;
    const bool found = std::regex_search(page, match, std::regex("const S = \"([0-9a-f]{16})\";"));
    return found ? match[1].str() : "";
}

std::vector<std::string> keys(const std::string& page)
{
    std::vector<std::string> found;
    const std::regex key("data-orbelin-k=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), key); it != std::sregex_iterator(); ++it) {
        found.push_back((*it)[1].str());
    }
    return found;
}

bool contains(const std::string& page, const std::string& text)
{
    return page.find(text) != std::string::npos;
}

TEST_F(ModernPage, SameQuestionFileGivesTheSameBytesAndAnotherFileAnotherSalt)
{
    const std::string question = "Capitals\r\n?France\r\nLyon\r\n+Paris\r\n";
    const std::string first = page(question);
    EXPECT_EQ(page(question), first);
    EXPECT_EQ(page(question, "copy.txt"), first) << "the salt comes from the content, not the name";
    EXPECT_NE(salt(page(question + "Nice\r\n")), salt(first));
    EXPECT_EQ(salt(first).size(), 16u);
}

TEST_F(ModernPage, IsUtf8InStandardsModeWithTheLanguageOfItsText)
{
    const struct
    {
        const char* name;
        std::string question;
        const char* lang;
        const char* title;
    } cases[] = {
        {"ascii", "Capitals\r\n?France\r\n+Paris\r\n", "en", "Capitals"},
        {"utf-8 cyrillic", "Столицы\r\n?Франция\r\n+Париж\r\n", "ru", "Столицы"},
        {"windows-1251 cyrillic", "\xD1\xF2\xEE\xEB\xE8\xF6\xFB\r\n?\xD4\xF0\xE0\xED\xF6\xE8\xFF\r\n+Paris\r\n", "ru",
         "Столицы"},
        {"byte-order mark dropped",
         "\xEF\xBB\xBF"
         "Ёлки\r\n",
         "ru", "Ёлки"},
        {"cyrillic only in an answer", "Quiz\r\n?Q\r\n+\xE4\xE0\r\n", "ru", "Quiz"},
        {"latin-1 looking bytes read as windows-1251", "Caf\xE9\r\n", "ru", "Cafй"},
        {"empty title", "\r\n?Q\r\n+A\r\n", "en", "Test"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string html = page(c.question);
        EXPECT_TRUE(html.starts_with("<!DOCTYPE html>\r\n<html lang=\"" + std::string(c.lang) +
                                     "\">\r\n<head>\r\n"
                                     "<meta charset=\"utf-8\">\r\n"));
        EXPECT_TRUE(contains(html, "<title>" + std::string(c.title) + "</title>"));
        EXPECT_TRUE(contains(html, "<h1>" + std::string(c.title) + "</h1>"));
        EXPECT_TRUE(html.ends_with("</body>\r\n</html>\r\n"));
    }
}

TEST_F(ModernPage, EveryLineEndsWithCrLf)
{
    const std::string html = page("Capitals\r\n?France\r\n+Paris\r\n=1: fine\r\n");
    std::size_t lines = 0;
    for (std::size_t i = 0; i < html.size(); ++i) {
        if (html[i] == '\n') {
            ++lines;
            ASSERT_TRUE(i > 0 && html[i - 1] == '\r') << "bare LF at byte " << i;
        }
    }
    EXPECT_GT(lines, 100u);
}

TEST_F(ModernPage, AnswersBelongToTheQuestionAboveThemAndTheTeachersMarkupStays)
{
    // No empty line between the questions: their answers are still numbered from 1 each.
    const std::string html = page("T\r\nWarm <i>up</i>\r\n+Yes\r\n?Which is <b>bold</b>?\r\n<i>it</i>\r\n"
                                  "+<b>bold</b>\r\n?Second\r\n+ one\r\ntwo  \r\n");
    // The page's own ids and radio names carry the salt, so no teacher's markup can take them.
    const std::string s = salt(html);
    const std::string own = "o" + s + "-";
    EXPECT_TRUE(contains(html, "<div role=\"group\" class=\"question\" data-orbelin-q=\"0\" aria-labelledby=\"" + own +
                                   "t0\" aria-describedby=\"" + own + "v0\">\r\n<div class=\"q\" id=\"" + own +
                                   "t0\"><span class=\"n\">0.</span> </div>\r\n"
                                   "<label class=\"a\"><input type=\"radio\" name=\"" +
                                   own +
                                   "q0\" value=\"1\"> <span>Warm <i>up</i></span></label>\r\n"
                                   "<label class=\"a\"><input type=\"radio\" name=\"" +
                                   own + "q0\" value=\"2\"> <span>Yes</span></label>\r\n"));
    EXPECT_TRUE(contains(html, "<span class=\"n\">1.</span> Which is <b>bold</b>?</div>\r\n"
                               "<label class=\"a\"><input type=\"radio\" name=\"" +
                                   own +
                                   "q1\" value=\"1\"> <span><i>it</i></span></label>\r\n"
                                   "<label class=\"a\"><input type=\"radio\" name=\"" +
                                   own + "q1\" value=\"2\"> <span><b>bold</b></span></label>\r\n"));
    EXPECT_TRUE(contains(html, own + "q2\" value=\"1\"> <span> one</span>"));
    EXPECT_TRUE(contains(html, own + "q2\" value=\"2\"> <span>two  </span>"));
    EXPECT_TRUE(contains(html, "<p class=\"v\" id=\"" + own + "v2\" data-orbelin-k=\""));

    const std::vector<std::string> expected = {answerKey(s, 0, 2), answerKey(s, 1, 2), answerKey(s, 2, 1)};
    EXPECT_EQ(keys(html), expected);
}

TEST_F(ModernPage, KeysAreNotTheAnswersNumbers)
{
    const std::string html = page("T\r\n?A\r\nno\r\n+yes\r\n\r\n?B\r\n+yes\r\nno\r\n\r\n?None\r\nx1\r\nx2\r\n"
                                  "?Two right\r\n+a1\r\n+a2\r\n");
    const std::vector<std::string> found = keys(html);
    ASSERT_EQ(found.size(), 4u);
    EXPECT_NE(found[0], found[1]) << "the same place under two questions gives two keys";
    EXPECT_EQ(found[2], "") << "a question without a correct answer has no key";
    EXPECT_EQ(found[3], answerKey(salt(html), 4, 1) + " " + answerKey(salt(html), 4, 2));
    EXPECT_TRUE(std::regex_match(found[0], std::regex("[0-9a-f]{8}")));
    EXPECT_FALSE(std::regex_search(html, std::regex("<input[^>]*checked"))) << "no answer comes chosen";
}

TEST_F(ModernPage, AnswerKeyIsTheScriptsHash)
{
    // Worked out with the page's own hash function in node.
    EXPECT_EQ(answerKey("0123456789abcdef", 1, 2), "a07cb85c");
    EXPECT_EQ(answerKey("0123456789abcdef", 2, 1), "8447e626");
    EXPECT_EQ(answerKey("0000000000000000", 10, 255), "823c881f");
}

TEST_F(ModernPage, ScoreBandsKeepTheirOrderAndKnowTheirRange)
{
    const std::string html =
        page("T\r\n=2: good\r\n?Q\r\n+A\r\n=0-1 : again\r\n= 3 - 5: fine\r\n=all: wow\r\n=7-6: odd\r\n"
             "=8\xE2\x80\x93"
             "9: dash\r\n=1234567890: long\r\n");
    EXPECT_TRUE(contains(html, "<ul class=\"bands\" data-orbelin=\"bands\">\r\n"
                               "<li data-min=\"2\" data-max=\"2\">2: good</li>\r\n"
                               "<li data-min=\"0\" data-max=\"1\">0-1 : again</li>\r\n"
                               "<li data-min=\"3\" data-max=\"5\"> 3 - 5: fine</li>\r\n"
                               "<li>all: wow</li>\r\n"
                               "<li data-min=\"6\" data-max=\"7\">7-6: odd</li>\r\n"
                               "<li data-min=\"8\" data-max=\"9\">8\xE2\x80\x93"
                               "9: dash</li>\r\n"
                               "<li>1234567890: long</li>\r\n"
                               "</ul>"));
    EXPECT_FALSE(contains(page("T\r\n?Q\r\n+A\r\n"), "data-orbelin=\"bands\"")) << "no score lines, no list";
}

TEST_F(ModernPage, NeedsNothingFromElsewhere)
{
    const std::string html = page("Capitals\r\n?France\r\n+Paris\r\n");
    for (const char* outside : {"<link", " src=", "url(", "@import", "http://", "crypto."}) {
        EXPECT_FALSE(contains(html, outside)) << outside;
    }
    EXPECT_TRUE(contains(html, "<noscript>"));
    EXPECT_FALSE(contains(html, "<form")) << "nothing to submit, and no form a teacher's </form> could end";
    EXPECT_FALSE(contains(html, "type=\"submit\""));
    EXPECT_TRUE(contains(html, "<div class=\"actions\" data-orbelin=\"actions\" hidden>")) << "shown by the script";
    EXPECT_TRUE(contains(html, "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"));
}

// A picture the teacher names by a relative path comes inside the page; what the page cannot carry
// leaves its alt text, and other URLs stay as written.
TEST_F(ModernPage, PicturesBesideTheQuestionFileAreCarriedInThePage)
{
    const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + "abc";
    std::filesystem::create_directories(dir.root() / "test" / "pics");
    writeBytes(dir.path("test/map.png"), png);
    // A name beyond the ANSI code page: written through a UTF-8 path, as Windows needs.
    std::ofstream(dir.root() / "test" / "pics" / std::filesystem::path(u8"Карта 1.png"), std::ios::binary) << png;
    writeBytes(dir.path("test/notes.txt"), "not a picture");
    writeBytes(dir.path("test/big.png"), png + std::string(MaxPictureBytes, 'x'));
    writeBytes(dir.path("outside.png"), png);
    const std::string uri = "data:image/png;base64,iVBORw0KGgphYmM=";
    const struct
    {
        const char* written;
        std::string shown;
    } cases[] = {
        {"<img src=\"map.png\" alt=\"Map\">", "<img src=\"" + uri + "\" alt=\"Map\">"},
        {"<IMG alt='Map' SRC='./pics/../map.png?v=1'>", "<IMG alt='Map' SRC='" + uri + "'>"},
        {"<img src=map.png alt=Map>", "<img src=\"" + uri + "\" alt=Map>"},
        {"<img src=\"pics/%D0%9A%D0%B0%D1%80%D1%82%D0%B0%201.png\" alt=\"\">", "<img src=\"" + uri + "\" alt=\"\">"},
        {"<img src=\"pics\\Карта 1.png\" alt=\"\">", "<img src=\"" + uri + "\" alt=\"\">"},
        {"<img src=\"missing.png\" alt=\"A <b> map\">", "A &lt;b> map"},
        {"<img src=\"notes.txt\" alt=\"Notes\">", "Notes"},
        {"<img src=\"big.png\" alt=\"Big\">", "Big"},
        {"<img src=\"../outside.png\" alt=\"Out\">", "Out"},
        {"<img src=\"/etc/passwd\" alt=\"Abs\">", "Abs"},
        {"<img src=\"C:\\map.png\" alt=\"Drive\">", "Drive"},
        {"<img src=\"https://example.org/a.png\" alt=\"Web\">", "<img src=\"https://example.org/a.png\" alt=\"Web\">"},
        {"<img src=\"data:image/gif;base64,R0lG\" alt=\"\">", "<img src=\"data:image/gif;base64,R0lG\" alt=\"\">"},
        {"<image src=\"map.png\"> <i>x</i> a<b", "<image src=\"map.png\"> <i>x</i> a<b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        const std::string html = page(std::string("Pictures\r\n?Where ") + c.written + "\r\n+" + c.written +
                                          "\r\nOther\r\n\r\n=0-1: " + c.written + "\r\n",
                                      "test/quiz.txt");
        EXPECT_TRUE(contains(html, "</span> Where " + c.shown + "</div>"));
        EXPECT_TRUE(contains(html, "<span>" + c.shown + "</span></label>"));
        EXPECT_TRUE(contains(html, "data-max=\"1\">0-1: " + c.shown + "</li>"));
    }
}

TEST_F(ModernPage, FooterNamesTheProgramAndLinksOnlyWhereTheBuildSetsAWebPage)
{
    const std::string html = page("Capitals\r\n?France\r\n+Paris\r\n");
    if (maker::WebPage.empty()) {
        EXPECT_TRUE(contains(html, "<footer><p>Test made with Orbelin</p></footer>"));
    } else {
        EXPECT_TRUE(contains(html, "<footer><p>Test made with <a href=\"" + std::string(maker::WebPage) +
                                       "\">Orbelin</a></p></footer>"));
    }
}

TEST_F(ModernPage, ComesOutTheSameWhateverTheReadsHandOut)
{
    const std::string files[] = {
        "\xEF\xBB\xBF<b>\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82</"
        "b>\r\n?\xD0\x92\xD0\xBE\xD0\xBF\r\n+\xD0\x94\xD0\xB0\r\nNo\r\n\r\n"
        "=0-1: \xD0\xBC\xD0\xB0\xD0\xBB\xD0\xBE\r\n= 2 : ok\r\n",
        "<i>\xD2\xE5\xF1\xF2</i> \xB9 1\r\nA0\r\n?\xC2\xEE\xEF\xF0\xEE\xF1\r\n+\xC4\xE0\r\n=1-1: \xE4\xE0\r\n",
        " \t \r\n?Q\r\n+A\r\nB\r\n",
        "<i></i>\r\n?Q\r\n+A\r\nB\r\n=all: x\r\n",
        "\xEF\xBB\xBF\r\n?Q\r\n",
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(visible(file));
        writeBytes(dir.path("quiz.txt"), file);
        const std::string whole = readBytes(convertQuestionFile(dir.path("quiz.txt"), Modern));
        for (const std::size_t maxRead : {1u, 2u, 3u, 5u}) {
            FaultyFileSystem trickle;
            trickle.maxRead = maxRead;
            convertQuestionFile(dir.path("quiz.txt"), {.style = OutputFormat::Modern, .fileSystem = &trickle});
            EXPECT_EQ(readBytes(dir.path("quiz.htm")), whole) << "reads of " << maxRead;
        }
    }
}

TEST_F(ModernPage, FirstPassIsSeenByTheObserverLikeTheClassicOne)
{
    struct Lines : LineConsumer
    {
        std::string seen;
        std::string numbers;
        void title() override { numbers.clear(); }
        void line(const QuestionLine& line) override
        {
            seen += line.marker;
            numbers = "@" + std::to_string(line.question) + "." + std::to_string(line.answer);
        }
        void text(std::string_view piece) override { seen += piece; }
        void lineEnd(const LineFacts&) override { seen += numbers + "|"; }
    };
    writeBytes(dir.path("quiz.txt"), "T\r\n?Q\r\n+A\r\n\r\nBx\r\n");
    Lines classic;
    Lines modern;
    convertQuestionFile(dir.path("quiz.txt"), {.firstPass = &classic});
    convertQuestionFile(dir.path("quiz.txt"), {.style = OutputFormat::Modern, .firstPass = &modern});
    EXPECT_EQ(modern.seen, "T|?Q@1.0|+A@1.1|@1.0|Bx@1.1|");
    EXPECT_EQ(modern.seen, classic.seen);
}

TEST(Windows1251, EveryByteBecomesTheCharacterIconvGives)
{
    std::string all;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        if (byte != 0x98) { // unassigned: iconv refuses it, browsers show U+0098
            all += static_cast<char>(byte);
        }
    }
    EXPECT_EQ(windows1251ToUtf8(all), recode(all, "CP1251", "UTF-8"));
    EXPECT_EQ(windows1251ToUtf8("\x98"), "\xC2\x98");
    EXPECT_EQ(windows1251ToUtf8("plain ASCII"), "plain ASCII");
}

TEST(ModernPageFailure, EveryFileOperationIsCheckedAndNothingStaysOpen)
{
    TempDir dir;
    const std::string question = dir.path("quiz.txt");
    const std::string original = "Capitals\r\n?France\r\nLyon\r\n+Paris\r\n\r\n=1: fine\r\n";
    writeBytes(question, original);
    FaultyFileSystem counting;
    counting.maxRead = 16;
    convertQuestionFile(question, {.style = OutputFormat::Modern, .fileSystem = &counting});
    const std::string fullPage = readBytes(dir.path("quiz.htm"));

    for (int n = 1; n <= counting.calls(); ++n) {
        SCOPED_TRACE("failing operation " + std::to_string(n));
        FaultyFileSystem faulty;
        faulty.maxRead = 16;
        faulty.failAt = n;
        faulty.failCode = 1000 + n;
        try {
            convertQuestionFile(question, {.style = OutputFormat::Modern, .fileSystem = &faulty});
            ADD_FAILURE() << "no error";
        } catch (const TextFileError& e) {
            EXPECT_EQ(e.code(), 1000 + n);
        }
        EXPECT_EQ(faulty.openHandles(), 0);
        EXPECT_EQ(readBytes(question), original);
        const std::string left = readBytes(dir.path("quiz.htm"));
        EXPECT_EQ(fullPage.compare(0, left.size(), left), 0);
    }
}

} // namespace

namespace {

std::size_t occurrences(const std::string& page, const std::string& text)
{
    std::size_t count = 0;
    for (std::size_t at = page.find(text); at != std::string::npos; at = page.find(text, at + 1)) {
        ++count;
    }
    return count;
}

TEST_F(ModernPage, EachKindOfQuestionGetsItsControlsAndKeepsItsAnswerOutOfThePage)
{
    const std::string written =
        page("Kinds\r\n??Even\r\n+two\r\nthree\r\n+four\r\n\r\n?Capital\r\n+Paris|Lutetia\r\n\r\n"
             "?Pi\r\n+3,14 \xC2\xB1 0,01\r\n\r\n?Six times seven\r\n+42\r\n\r\n?One\r\nAnswer\r\n");
    EXPECT_TRUE(contains(written, "data-orbelin-q=\"1\" data-orbelin-kind=\"all\""));
    EXPECT_TRUE(contains(written, "</span> Even</div>")) << "the second \"?\" says the kind";
    EXPECT_EQ(occurrences(written, "type=\"checkbox\""), 3u);
    EXPECT_TRUE(contains(written, "data-orbelin-q=\"2\" data-orbelin-kind=\"typed\""));
    EXPECT_TRUE(contains(written, "data-orbelin-q=\"3\" data-orbelin-kind=\"number\""));
    EXPECT_TRUE(contains(written, "data-orbelin-q=\"4\" data-orbelin-kind=\"number\""));
    EXPECT_EQ(occurrences(written, "inputmode=\"decimal\""), 2u);
    EXPECT_TRUE(contains(written, "data-orbelin-q=\"5\" aria-labelledby")) << "an unmarked lone answer stays a choice";
    EXPECT_EQ(occurrences(written, "type=\"radio\""), 1u);
    for (const char* hidden : {"Paris", "Lutetia", "3,14", ">42"}) {
        EXPECT_FALSE(contains(written, hidden)) << hidden;
    }
    EXPECT_TRUE(contains(written, "data-orbelin-k=\"\" data-orbelin-min=\"3.13\" data-orbelin-max=\"3.15\""));
    const std::vector<std::string> found = keys(written);
    ASSERT_EQ(found.size(), 5u);
    EXPECT_EQ(found[0].size(), 17u) << "two keys for the two boxes marked \"+\"";
    EXPECT_EQ(found[1].size(), 17u) << "a key per variant";
    EXPECT_EQ(found[2], "");
    EXPECT_EQ(found[3].size(), 8u);
    EXPECT_EQ(found[4], "");
}

} // namespace

// The page's script learns the groups and pools from the page: each question of one says which, a
// pool's also how many each pupil gets; the "*" lines themselves are no answers.
TEST_F(ModernPage, QuestionsOfAGroupOrPoolSaySoAndTheStarLinesAreNoAnswers)
{
    const std::string written = page("T\r\n?One\r\n+aa\r\nbb\r\n\r\n*Text\r\n?Two\r\n+aa\r\nbb\r\n\r\n*1 Cities\r\n"
                                     "?Three\r\n+aa\r\nbb\r\n\r\n?Four\r\n+aa\r\nbb\r\n**\r\n?Five\r\n+aa\r\nbb\r\n");
    const std::regex question(
        "<div role=\"group\" class=\"question\" data-orbelin-q=\"(\\d+)\"([^>]*) aria-labelledby");
    std::vector<std::string> seen;
    for (auto it = std::sregex_iterator(written.begin(), written.end(), question); it != std::sregex_iterator(); ++it) {
        seen.push_back((*it)[1].str() + (*it)[2].str());
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"1", "2 data-orbelin-s=\"1\"", "3 data-orbelin-s=\"2\" data-orbelin-draw=\"1\"",
                                        "4 data-orbelin-s=\"2\" data-orbelin-draw=\"1\"", "5"}));
    EXPECT_FALSE(contains(written, "Cities"));
    EXPECT_FALSE(contains(written, "*Text"));
    EXPECT_EQ(keys(written).size(), 5u);
}
