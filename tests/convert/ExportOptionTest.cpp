// orbelin-convert --to: the exports for learning platforms, their names, and what the checker says
// about what they lose. What the exports hold is read back by the field's own tools in
// tests/browser/exports.test.mjs.
#include "CommandRun.h"
#include "TestSupport.h"
#include "convert/Conversion.h"
#include "convert/output/ZipWriter.h"
#include "convert/read/PlatformText.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace orbelin::test;
using orbelin::Language;

namespace {

constexpr const char* WithBands = "Quiz\r\n?Q\r\n+yes\r\nno\r\n\r\n=0: again\r\n=1: well done\r\n";

TEST(ExportName, ReplacesTheLastExtensionOfTheFileName)
{
    const struct
    {
        const char* file;
        const char* name;
    } cases[] = {
        {"quiz.txt", "quiz.gift.txt"},
        {"quiz.TXT", "quiz.gift.txt"},
        {"tests/quiz.v2.txt", "tests/quiz.v2.gift.txt"},
        {"quiz", "quiz.gift.txt"},
        {"tests.d/quiz", "tests.d/quiz.gift.txt"}, // a dot in a folder's name is no extension
        {".quiz", ".quiz.gift.txt"},               // nor is the dot of a hidden file
        {"вопрос.txt", "вопрос.gift.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(orbelin::outputName(c.file, orbelin::OutputFormat::Gift), c.name) << c.file;
    }
    EXPECT_EQ(orbelin::outputName("quiz.txt", orbelin::OutputFormat::Moodle), "quiz.moodle.xml");
    EXPECT_EQ(orbelin::outputName("quiz.txt", orbelin::OutputFormat::Qti), "quiz.qti.zip");
    EXPECT_EQ(orbelin::outputName("quiz.txt", orbelin::OutputFormat::Scorm), "quiz.scorm.zip");
    EXPECT_EQ(orbelin::outputName("quiz.txt", orbelin::OutputFormat::Classic), "quiz.htm");
}

// The characters XML cannot carry, found and replaced however the text is cut into pieces.
TEST(PlatformText, XmlCharactersAreReplacedInAnyPieces)
{
    const struct
    {
        std::vector<std::string> pieces;
        std::string written;
        std::size_t replaced;
    } cases[] = {
        {{"a\tb"}, "a\tb", 0},
        {{"a\x01"
          "b\x1F"},
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD",
         2},
        {{"x\xEF\xBF\xBEy\xEF\xBF\xBF"},
         "x\xEF\xBF\xBD"
         "y\xEF\xBF\xBD",
         2},
        {{"x\xEF", "\xBF\xBF", "y"},
         "x\xEF\xBF\xBD"
         "y",
         1},
        {{"x\xEF\xBF", "\xBEy"},
         "x\xEF\xBF\xBD"
         "y",
         1},
        {{"\xEF\xBF", "\xBD"}, "\xEF\xBF\xBD", 0}, // U+FFFD itself stays
        {{"\xEF\xBB\xBF\xE2\x82\xAC"}, "\xEF\xBB\xBF\xE2\x82\xAC", 0},
        {{"end \xEF"}, "end \xEF", 0}, // held to the end, then written as it was
    };
    for (const auto& c : cases) {
        orbelin::XmlCharacters xml;
        std::string written;
        std::size_t replaced = 0;
        for (const std::string& piece : c.pieces) {
            replaced += xml.append(piece, &written);
        }
        xml.end(&written);
        EXPECT_EQ(visible(written), visible(c.written));
        EXPECT_EQ(replaced, c.replaced) << visible(c.written);
    }
}

TEST(ZipWriter, Crc32GivesTheCheckValueInAnyPieces)
{
    EXPECT_EQ(orbelin::crc32(0, "123456789"), 0xCBF43926u);
    EXPECT_EQ(orbelin::crc32(orbelin::crc32(0, "1234"), "56789"), 0xCBF43926u);
    EXPECT_EQ(orbelin::crc32(0, ""), 0u);
}

// The packages' entries are deflated as they are written: a long test's package takes a fraction of
// its entries' size, and every entry inflates to what was written.
TEST(ZipWriter, PackagesAreDeflatedAndInflateToTheirEntries)
{
    TempDir dir;
    std::string text = "Quiz\r\n";
    for (int i = 0; i < 5000; ++i) {
        text += "?Capital of France, question " + std::to_string(i) + "\r\n+Paris\r\nLyon\r\nNice\r\n\r\n";
    }
    writeBytes(dir.path("quiz.txt"), text);
    for (const char* format : {"qti", "scorm"}) {
        SCOPED_TRACE(format);
        ASSERT_EQ(runConvertInProcess({"--to", format, dir.path("quiz.txt")}).status, 0);
        const std::string package = readBytes(dir.path(std::string("quiz.") + format + ".zip"));
        const std::map<std::string, std::string> entries = zipEntries(package);
        std::size_t inflated = 0;
        for (const auto& entry : entries) {
            inflated += entry.second.size();
        }
        EXPECT_LT(package.size() * 10, inflated) << package.size();
        ASSERT_TRUE(entries.contains("imsmanifest.xml"));
        const std::string& main = entries.at(format == std::string("qti") ? "assessment.xml" : "index.html");
        EXPECT_NE(main.find("Capital of France, question 4999"), std::string::npos);
    }
}

// --shuffle tells the platform to shuffle: Moodle's shuffleanswers, QTI's render_choice, the SCORM
// package's page; without it each keeps the teacher's order.
TEST(ExportOption, ShuffleReachesTheExports)
{
    TempDir dir;
    writeBytes(dir.path("quiz.txt"), WithBands);
    const struct
    {
        const char* format;
        const char* file;
        std::string shuffled;
        std::string inOrder;
    } cases[] = {
        {"moodle", "quiz.moodle.xml", "<shuffleanswers>true</shuffleanswers>",
         "<shuffleanswers>false</shuffleanswers>"},
        {"qti", "quiz.qti.zip", "<render_choice shuffle=\"Yes\">", "<render_choice shuffle=\"No\">"},
        {"scorm", "quiz.scorm.zip", "<main data-orbelin-order=\"shuffled\">", "<main>"},
    };
    for (const auto& c : cases) {
        for (const bool on : {true, false}) {
            SCOPED_TRACE(std::string(c.format) + (on ? " shuffled" : " in order"));
            std::vector<std::string> args = {"--to", c.format, dir.path("quiz.txt")};
            if (on) {
                args.insert(args.begin(), "--shuffle");
            }
            ASSERT_EQ(runConvertInProcess(args).status, 0);
            const std::string path = dir.path(c.file);
            const std::string written = path.ends_with(".zip") ? readUnzipped(path) : readBytes(path);
            EXPECT_NE(written.find(on ? c.shuffled : c.inOrder), std::string::npos);
        }
    }
}

TEST(ExportOption, WritesTheExportBesideTheQuestionFile)
{
    TempDir dir;
    writeBytes(dir.path("quiz.txt"), WithBands);
    for (const std::vector<std::string> option : {std::vector<std::string>{"--to", "gift"}, {"--to=gift"}}) {
        std::vector<std::string> args = option;
        args.push_back(dir.path("quiz.txt"));
        const CommandOutcome run = runConvertInProcess(args, Language::English);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, dir.path("quiz.gift.txt") + "\n");
        EXPECT_EQ(run.err, "") << "a plain run prints errors only";
        EXPECT_TRUE(readBytes(dir.path("quiz.gift.txt")).starts_with("$CATEGORY: Quiz\r\n"));
        EXPECT_FALSE(std::filesystem::exists(dir.path("quiz.htm")));
    }
}

TEST(ExportOption, CheckSaysAtTheFirstBandThatTheExportLeavesBandsOut)
{
    TempDir dir;
    writeBytes(dir.path("quiz.txt"), WithBands);
    const std::string file = dir.path("quiz.txt");
    const struct
    {
        Language language;
        std::string finding;
    } cases[] = {
        {Language::English, file + ":6: warning: the export for a learning platform leaves the score bands out"},
        {Language::Russian, file + ":6: warning: в экспорте для платформы оценок не будет"},
    };
    for (const auto& c : cases) {
        const CommandOutcome run = runConvertInProcess({"--check", "--to", "gift", file}, c.language);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find(c.finding), std::string::npos) << run.out;
        EXPECT_EQ(runConvertInProcess({"--check", file}, c.language).out.find(c.finding), std::string::npos)
            << "pages show the bands";
    }
}

TEST(ExportOption, CheckNamesTheQuestionsAPlatformTakesOtherwise)
{
    TempDir dir;
    const std::string file = dir.path("quiz.txt");
    writeBytes(file, "Quiz\r\n?none\r\naa\r\nbb\r\n\r\n?all\r\n+aa\r\n+bb\r\n\r\n?fine\r\n+aa\r\nbb\r\n");
    const struct
    {
        Language language;
        std::vector<std::string> findings;
    } cases[] = {
        {Language::English,
         {file + ":2: warning: the choice question has no correct answer: the platform takes it",
          file + ":6: warning: every answer of the question is marked correct"}},
        {Language::Russian,
         {file + ":2: warning: у вопроса с выбором нет правильного ответа: платформа примет его",
          file + ":6: warning: все ответы вопроса отмечены как правильные"}},
    };
    for (const auto& c : cases) {
        for (const char* format : {"gift", "moodle", "qti"}) {
            const std::string out = runConvertInProcess({"--check", "--to", format, file}, c.language).out;
            for (const std::string& finding : c.findings) {
                EXPECT_NE(out.find(finding), std::string::npos) << out;
                EXPECT_EQ(runConvertInProcess({"--check", "--page", "modern", file}, c.language).out.find(finding),
                          std::string::npos);
            }
            EXPECT_EQ(out.find(file + ":10:"), std::string::npos) << out;
        }
    }
}

// What each format takes otherwise of the other kinds and of pictures, on its line, in both
// languages: Moodle and Canvas each have no all-or-nothing rule of their own kind, GIFT no files, and
// no format a picture in its title or a typed answer of blanks; typed answers and numbers all three
// carry.
TEST(ExportOption, CheckSaysWhatEachFormatTakesOtherwise)
{
    TempDir dir;
    const std::string file = dir.path("quiz.txt");
    writeBytes(dir.path("map.png"), "\x89PNG\r\n\x1A\n");
    writeBytes(file, "Quiz <img src=\"map.png\" alt=\"m\">\r\n??Even\r\n+22\r\n+44\r\n33\r\n\r\n"
                     "?Where <img src=\"map.png\" alt=\"m\">\r\n+Here\r\nThere\r\n\r\n?Type\r\n+Yes|Oui\r\n\r\n"
                     "?Number\r\n+42\r\n\r\n?Blank\r\n+ | \r\n");
    const struct
    {
        std::string english;
        std::string russian;
    } allOrNothing{":2: warning: Moodle has no all-or-nothing rule for a question with \"??\"",
                   ":2: warning: в Moodle у вопроса с «??» нет правила «всё или ничего»"},
        partialCredit{":2: warning: Canvas has no all-or-nothing rule for a question with \"??\"",
                      ":2: warning: в Canvas у вопроса с «??» нет правила «всё или ничего»"},
        noFiles{":7: warning: picture \"map.png\" does not go into GIFT: GIFT carries no files",
                ":7: warning: рисунок «map.png» в GIFT не попадёт"},
        inTitle{":1: warning: picture \"map.png\" does not go into the export",
                ":1: warning: рисунок «map.png» в экспорт не попадёт"},
        blank{":17: warning: the answer holds nothing but blanks", ":17: warning: в ответе нет ничего, кроме пробелов"};
    const struct
    {
        const char* format;
        bool allOrNothingLost;
        bool filesLost;
    } formats[] = {{"gift", true, true}, {"moodle", true, false}, {"qti", false, false}};
    for (const Language language : {Language::English, Language::Russian}) {
        for (const auto& f : formats) {
            SCOPED_TRACE(f.format);
            const std::string out = runConvertInProcess({"--check", "--to", f.format, file}, language).out;
            const auto said = [&](const auto& finding) {
                return out.find(file + (language == Language::English ? finding.english : finding.russian)) !=
                       std::string::npos;
            };
            EXPECT_EQ(said(allOrNothing), f.allOrNothingLost) << out;
            EXPECT_EQ(said(partialCredit), !f.allOrNothingLost) << out;
            EXPECT_EQ(said(noFiles), f.filesLost) << out;
            EXPECT_TRUE(said(inTitle)) << out;
            EXPECT_TRUE(said(blank)) << out;
            EXPECT_EQ(out.find(file + ":11:"), std::string::npos) << out;
            EXPECT_EQ(out.find(file + ":14:"), std::string::npos) << out;
        }
    }
    std::string eleven = "Quiz\r\n??Q\r\n";
    for (char c = 'a'; c <= 'k'; ++c) {
        eleven += std::string("+") + c + c + "\r\n";
    }
    writeBytes(file, eleven);
    for (const auto& f : formats) {
        const std::string out = runConvertInProcess({"--check", "--to", f.format, file}, Language::English).out;
        EXPECT_EQ(out.find(file + ":2: warning: the question with \"??\" has more than ten right answers") !=
                      std::string::npos,
                  f.allOrNothingLost)
            << out;
    }
}

// The text a platform reads otherwise, on its line: each case's finding is there for the formats it
// names and for none of the others, nor for the modern page.
TEST(ExportOption, CheckNamesWhatThePlatformsReadOtherwiseInTheText)
{
    TempDir dir;
    const std::string file = dir.path("quiz.txt");
    const struct
    {
        const char* text;
        const char* finding;
        std::vector<const char*> formats;
    } cases[] = {
        {"Quiz\r\n?Q \xEF\xBF\xBF\r\n+a\r\nb\r\n",
         ":2: warning: the line holds characters no XML text can carry",
         {"gift", "moodle", "qti"}},
        {"Quiz\x01\r\n?Q\r\n+a\r\nb\r\n",
         ":1: warning: the line holds characters no XML text can carry",
         {"gift", "moodle", "qti"}},
        {"Quiz\r\n?Q\r\n+a->b|c\r\n", ":3: warning: Moodle reads a GIFT answer with \"->\"", {"gift"}},
        {"Quiz\r\n?Q\r\n+a->b\r\n", "Moodle reads a GIFT answer", {}}, // alone, it is written without "="
        {"Quiz\r\n?Q\r\n+x&&058;y|z\r\n", ":3: warning: Moodle's GIFT reader turns \"&&058;\"", {"gift"}},
        {"Quiz\r\n?Q\r\n+a&amp;&amp;010b\r\n",
         ":3: warning: Moodle's GIFT reader turns",
         {"gift"}},                                                            // as the pupil reads it
        {"Quiz\r\n?Q\r\n+p->q|r&&092;\r\n", "Moodle reads a GIFT answer", {}}, // "p->q" is the one written
        {"Quiz\r\n?Q\r\n+x&&05|8;y\r\n", "Moodle's GIFT reader turns", {}},
        {"A &&092; b\r\n?Q\r\n+a\r\nb\r\n", ":1: warning: Moodle reads \"&&092;\" in GIFT as a backslash", {"gift"}},
        {"C:\\new\\: a/b \\\\ &&058;\r\n?Q\r\n+a\r\nb\r\n",
         "Moodle reads \"&&092;\"",
         {}}, // written so that it comes through
        {"Quiz\r\n?Q\r\n+\xD1\x91\xD0\xB6\r\n",
         ":3: warning: the answer holds \"\xD1\x91\"",
         {"gift", "moodle", "qti"}},
        {"Quiz\r\n?Q\r\n+\xB8\xE6\r\n", ":3: warning: the answer holds \"\xD1\x91\"", {"gift", "moodle", "qti"}},
        {"Quiz\r\n?Q\r\n+\xD1\x91\xD0\xB6|\xD0\xB5\xD0\xB6\r\n", "the answer holds", {}},
        {"Quiz\r\n?Q\r\nonly\r\n", ":2: warning: the choice question has one answer", {"gift", "moodle"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        writeBytes(file, c.text);
        for (const char* format : {"gift", "moodle", "qti"}) {
            const std::string out = runConvertInProcess({"--check", "--to", format, file}, Language::English).out;
            const bool named = std::ranges::find(c.formats, std::string_view(format)) != c.formats.end();
            EXPECT_EQ(out.find(c.finding) != std::string::npos, named) << format << "\n" << out;
        }
        const std::string page = runConvertInProcess({"--check", "--page", "modern", file}, Language::English).out;
        EXPECT_EQ(page.find(c.finding), std::string::npos) << page;
    }
}

TEST(ExportOption, StrictWritesNoExportThatWouldLoseSomething)
{
    TempDir dir;
    writeBytes(dir.path("bands.txt"), WithBands);
    writeBytes(dir.path("plain.txt"), "Quiz\r\n?Q\r\n+yes\r\nno\r\n");
    const CommandOutcome run = runConvertInProcess(
        {"--strict", "--to", "gift", dir.path("bands.txt"), dir.path("plain.txt")}, Language::English);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, dir.path("plain.gift.txt") + "\n");
    EXPECT_NE(run.err.find(dir.path("bands.txt") + ": no export written: it would lose what is named above (--strict)"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path("bands.gift.txt")));
    EXPECT_EQ(runConvertInProcess({"--strict", dir.path("bands.txt")}).status, 0) << "a page keeps its bands";
}

// The package's launch file is the modern page itself, its script followed by the glue that talks
// to the platform.
TEST(ScormPackage, HoldsTheModernPageWithTheGlueAfterItsScript)
{
    TempDir dir;
    writeBytes(dir.path("quiz.txt"), WithBands);
    ASSERT_EQ(runConvertInProcess({"--page", "modern", dir.path("quiz.txt")}).status, 0);
    const CommandOutcome run = runConvertInProcess({"--to", "scorm", dir.path("quiz.txt")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, dir.path("quiz.scorm.zip") + "\n");
    const std::string package = readUnzipped(dir.path("quiz.scorm.zip"));
    const std::string page = readBytes(dir.path("quiz.htm"));
    const std::size_t scriptEnd = page.rfind("</script>");
    ASSERT_NE(scriptEnd, std::string::npos);
    const std::size_t head = package.find(page.substr(0, scriptEnd));
    ASSERT_NE(head, std::string::npos) << "the page up to the end of its script";
    const std::size_t glue = package.find("LMSInitialize", head + scriptEnd);
    EXPECT_NE(glue, std::string::npos);
    EXPECT_NE(package.find(page.substr(scriptEnd), glue), std::string::npos) << "the rest of the page";
    EXPECT_EQ(page.find("LMSInitialize"), std::string::npos) << "the plain modern page knows no platform";
    EXPECT_NE(package.find("<title>Quiz</title>"), std::string::npos) << "the manifest names the test";
}

// The package is the modern page: it shows the bands, so nothing is lost, and the modern page's own
// findings concern it.
TEST(ScormPackage, ChecksAsTheModernPage)
{
    TempDir dir;
    const std::string file = dir.path("quiz.txt");
    writeBytes(file, "Quiz\r\n?typed\r\n+only\r\n\r\n?Q\r\n+yes\r\nno\r\n\r\n=0-2: done\r\n");
    const CommandOutcome modern = runConvertInProcess({"--check", "--page", "modern", file}, Language::English);
    const CommandOutcome scorm = runConvertInProcess({"--check", "--to", "scorm", file}, Language::English);
    EXPECT_EQ(scorm.status, modern.status);
    EXPECT_EQ(scorm.out, modern.out);
    EXPECT_NE(scorm.out.find(file + ":2: note: on the modern page"), std::string::npos) << scorm.out;
    writeBytes(file, WithBands);
    EXPECT_EQ(runConvertInProcess({"--strict", "--to", "scorm", file}).status, 0) << "its page keeps the bands";
}

TEST(ExportOption, RefusesAnUnknownOrMissingFormat)
{
    TempDir dir;
    writeBytes(dir.path("quiz.txt"), "Quiz\r\n");
    const struct
    {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--to", "docx", dir.path("quiz.txt")},
         "orbelin-convert: unknown export format docx (gift, moodle, qti, scorm)\n"},
        {{dir.path("quiz.txt"), "--to"}, "orbelin-convert: --to needs an export format: gift, moodle, qti or scorm\n"},
    };
    for (const auto& c : cases) {
        const CommandOutcome run = runConvertInProcess(c.args, Language::English);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.err + "Try 'orbelin-convert --help'.\n");
    }
}

TEST(ExportOptionExecutable, WritesGiftFromWindows1251AsUtf8)
{
    TempDir dir;
    writeBytes(dir.path("quiz.txt"), "\xD2\xE5\xF1\xF2\r\n?\xC2\xEE\xEF\xF0\xEE\xF1\r\n+\xC4\xE0\r\n\xCD\xE5\xF2\r\n");
    const CommandOutcome run = runConvertExecutable("--to gift '" + dir.path("quiz.txt") + "' 2>&1");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, dir.path("quiz.gift.txt") + "\n");
    EXPECT_EQ(readBytes(dir.path("quiz.gift.txt")),
              "$CATEGORY: Тест\r\n\r\n[html]Вопрос\r\n{\r\n\t=Да\r\n\t~Нет\r\n}\r\n\r\n");
}

} // namespace
