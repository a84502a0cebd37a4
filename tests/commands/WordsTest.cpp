// The word tables: every text in every language, the values in their places, the language chosen,
// and the shared commands speaking the chosen language against a window of plain data.
#include "commands/Words.h"

#include "FakeWindow.h"
#include "TestSupport.h"
#include "commands/Commands.h"
#include "commands/Notices.h"
#include "commands/WindowSettings.h"
#include "convert/files/TextFileError.h"

#include <algorithm>
#include <array>
#include <bit>
#include <filesystem>
#include <gtest/gtest.h>

using namespace orbelin;
using namespace orbelin::test;

namespace {

// The table's texts in the order of their fields: Words holds string views only.
constexpr std::size_t WordCount = sizeof(Words) / sizeof(std::string_view);
static_assert(sizeof(Words) == WordCount * sizeof(std::string_view));

std::array<std::string_view, WordCount> texts(const Words& words)
{
    return std::bit_cast<std::array<std::string_view, WordCount>>(words);
}

std::size_t count(std::string_view text, std::string_view what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

bool cyrillic(std::string_view text)
{
    return text.find("\xD0") != std::string_view::npos || text.find("\xD1") != std::string_view::npos;
}

TEST(Words, EveryLanguageGivesEveryTextWithTheSameValuesAndLines)
{
    // The English file errors the platform words itself are left to its messages.
    std::string_view Words::*const platformWorded[] = {&Words::fileNotFound,     &Words::pathNotFound,
                                                       &Words::tooManyOpenFiles, &Words::accessDenied,
                                                       &Words::changedWhileRead, &Words::ioError};
    const Words& russian = wordsFor(Language::Russian);
    const Words& english = wordsFor(Language::English);
    const auto ru = texts(russian);
    const auto en = texts(english);
    Words marked{};
    for (const auto field : platformWorded) {
        marked.*field = "platform";
    }
    const auto platform = texts(marked);
    for (std::size_t i = 0; i < WordCount; ++i) {
        SCOPED_TRACE(ru[i]);
        EXPECT_FALSE(ru[i].empty());
        const bool leftToPlatform = platform[i] == "platform";
        EXPECT_EQ(en[i].empty(), leftToPlatform) << en[i];
        if (!en[i].empty()) {
            EXPECT_EQ(count(en[i], "{}"), count(ru[i], "{}")) << en[i];
            EXPECT_FALSE(cyrillic(en[i]) && en[i] != languageName(Language::Russian)) << en[i];
        }
    }
}

TEST(Words, FillPutsTheValuesInOrder)
{
    struct Case
    {
        std::string_view text;
        std::initializer_list<std::string_view> values;
        std::string filled;
    };
    const Case cases[] = {
        {"Line {}, {}: {}", {"3", "error", "no answer"}, "Line 3, error: no answer"},
        {"{}{}", {"a", "{}"}, "a{}"}, // a value is not filled again
        {"no values", {}, "no values"},
        {"{} and {}", {"one"}, "one and {}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fill(c.text, c.values), c.filled);
    }
}

TEST(Words, FileErrorsSpeakTheLanguageAndLeaveThePlatformItsOwn)
{
    struct Case
    {
        Language language;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {Language::English, oscode::FileNotFound, "File not found"},
        {Language::English, oscode::AccessDenied, "File access denied"},
        {Language::English, 87, "I/O error 87"},
        {Language::English, oscode::ChangedWhileRead, textFileMessage(oscode::ChangedWhileRead)},
        {Language::English, oscode::DiskFull, "the disk is full or the file is over its size limit (I/O error 112)"},
        {Language::Russian, oscode::FileNotFound, "файл не найден"},
        {Language::Russian, 87, "ошибка ввода-вывода 87"},
        {Language::Russian, oscode::ChangedWhileRead, "Файл изменился, пока его читали; страница не заменена"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileError(wordsFor(c.language), c.code), c.message);
    }
}

TEST(Words, LanguagesAreNamedByTheirCodes)
{
    struct Case
    {
        std::string_view code;
        std::optional<Language> language;
    };
    const Case cases[] = {
        {"ru", Language::Russian},    {"ru_RU.UTF-8", Language::Russian},
        {"ru-RU", Language::Russian}, {"en", Language::English},
        {"en_GB", Language::English}, {"de", std::nullopt},
        {"", std::nullopt},           {"rus", std::nullopt},
        {"C", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(languageNamed(c.code), c.language) << c.code;
    }
    for (const Language language : Languages) {
        EXPECT_EQ(languageNamed(languageCode(language)), language);
    }
}

TEST(WindowSettings, TheLangOptionIsTakenOutOfTheArguments)
{
    struct Case
    {
        std::vector<std::string> args;
        std::optional<Language> language;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {{"--lang", "en", "quiz.txt"}, Language::English, {"quiz.txt"}},
        {{"quiz.txt", "--lang=ru"}, Language::Russian, {"quiz.txt"}},
        {{"quiz.txt"}, std::nullopt, {"quiz.txt"}},
        {{"--lang", "fr"}, std::nullopt, {}},
        {{"--lang"}, std::nullopt, {"--lang"}}, // nothing after it: a file of that name
    };
    for (Case c : cases) {
        EXPECT_EQ(takeLanguageOption(c.args), c.language);
        EXPECT_EQ(c.args, c.left);
    }
}

TEST(WindowSettings, TheLanguageIsTheForcedOneThenTheChosenOneThenTheSystems)
{
    FakeWindow store;
    EXPECT_EQ(windowLanguage(std::nullopt, store, Language::English), Language::English);
    rememberLanguage(store, Language::Russian);
    EXPECT_EQ(store.kept[setting::Language], "ru");
    EXPECT_EQ(windowLanguage(std::nullopt, store, Language::English), Language::Russian);
    EXPECT_EQ(windowLanguage(Language::English, store, Language::Russian), Language::English);
    rememberLanguage(store, std::nullopt);
    EXPECT_EQ(windowLanguage(std::nullopt, store, Language::Russian), Language::Russian);
    EXPECT_EQ(rememberedLanguage(store), std::nullopt);

    EXPECT_EQ(rememberedPageStyle(store), OutputFormat::Classic);
    rememberPageStyle(store, OutputFormat::Modern);
    EXPECT_EQ(store.kept[setting::ModernPage], "true");
    EXPECT_EQ(rememberedPageStyle(store), OutputFormat::Modern);
}

// The interface's language for the time of a test, Russian again after it.
struct Speaking
{
    explicit Speaking(Language language) { chooseLanguage(language); }
    ~Speaking() { chooseLanguage(Language::Russian); }
    Speaking(const Speaking&) = delete;
    Speaking& operator=(const Speaking&) = delete;
};

std::string crlf(std::string_view text)
{
    std::string lines;
    for (const char c : text) {
        lines += c == '\n' ? "\r\n" : std::string(1, c);
    }
    return lines;
}

// The commands in each language: what the window shows comes from that language's table.
class CommandsSpeak : public ::testing::TestWithParam<Language>
{
protected:
    CommandsSpeak() : m_previous(std::filesystem::current_path()) { std::filesystem::current_path(dir.root()); }
    ~CommandsSpeak() override { std::filesystem::current_path(m_previous); }

    const Words& w = wordsFor(GetParam());
    Speaking speaking{GetParam()};
    TempDir dir;
    FakeWindow window;
    Commands commands{window};

private:
    std::filesystem::path m_previous;
};

TEST_P(CommandsSpeak, NoticesQuestionsAndErrorsComeFromTheTable)
{
    commands.run([&] { commands.help(); });
    commands.run([&] { commands.licence(); });
    commands.run([&] { commands.preview(); });
    commands.run([&] { commands.open(); }); // cancelled: test.txt is written
    ASSERT_EQ(window.notices.size(), 4u);
    EXPECT_TRUE(window.notices[0].starts_with(crlf(w.helpNotice.substr(0, w.helpNotice.find("{}")))));
    EXPECT_TRUE(window.notices[1].find(crlf(w.licenceNotice.substr(w.licenceNotice.find('\n'), 30))) !=
                std::string::npos);
    EXPECT_EQ(window.notices[2], crlf(w.noPageNotice));
    EXPECT_EQ(window.notices[3], crlf(w.cancelNotice));

    window.typeAtStart("edited");
    window.answers = {Answer::Cancel};
    window.openChoice = dir.path("test.txt");
    commands.run([&] { commands.open(); });
    ASSERT_EQ(window.questions.size(), 1u);
    EXPECT_EQ(window.questions[0], crlf(w.unsavedNoFile));

    commands.run([] { throw 42; });
    commands.run([] { throw TextFileError(oscode::ChangedWhileRead); });
    commands.run([] { throw TextFileError(oscode::FileNotFound); });
    ASSERT_EQ(window.errors.size(), 3u);
    EXPECT_EQ(window.errors[0], w.unknownError);
    EXPECT_EQ(window.errors[1], withPeriod(fileError(w, oscode::ChangedWhileRead)));
    EXPECT_EQ(window.errors[2], "File not found."); // the platform's message in every language

    EXPECT_EQ(answerCaption(Answer::Save), w.save);
    EXPECT_EQ(answerCaption(Answer::Overwrite), w.overwrite);
    EXPECT_EQ(commands.OpenDialog1.Filter, std::string(w.textFiles) + "|*.txt|" + std::string(w.allFiles) + "|*.*");
    if (GetParam() == Language::English) {
        for (const auto* shown : {&window.notices, &window.questions, &window.errors}) {
            for (const std::string& text : *shown) {
                EXPECT_FALSE(cyrillic(text)) << text;
            }
        }
    }
}

TEST_P(CommandsSpeak, ExportsAndPicturesComeFromTheTable)
{
    const auto exports = exportChoices();
    EXPECT_EQ(exports[0].caption, w.giftExportItem);
    EXPECT_EQ(exports[3].caption, w.scormExportItem);
    EXPECT_EQ(answerCaption(Answer::Copy), w.copy);

    commands.run([&] { commands.insertPicture(); }); // no file yet
    // A score band, which no question-bank export takes: the notice says what to check.
    writeBytes(dir.path("capitals.txt"), "Capitals\r\n?France\r\n+Paris\r\n=1: well done\r\n");
    commands.openGivenFile(dir.path("capitals.txt"));
    writeBytes(dir.path("notes.png"), "not a picture");
    window.openChoice = dir.path("notes.png");
    commands.run([&] { commands.insertPicture(); });
    commands.run([&] { commands.exportTo(OutputFormat::Gift); });
    ASSERT_EQ(window.notices.size(), 3u);
    EXPECT_EQ(window.notices[0], crlf(w.savePictureFirst));
    EXPECT_EQ(window.notices[1], crlf(fill(w.notAPicture, {"notes.png"})));
    EXPECT_TRUE(window.notices[2].starts_with(crlf(fill(w.exportWritten, {dir.path("capitals.gift.txt")}))))
        << window.notices[2];
    EXPECT_NE(window.notices[2].find(crlf(w.exportCheckHeading)), std::string::npos) << window.notices[2];
    EXPECT_TRUE(window.openFilter.starts_with(std::string(w.pictures) + "|*.png;")) << window.openFilter;
    if (GetParam() == Language::English) {
        for (const std::string& text : window.notices) {
            EXPECT_FALSE(cyrillic(text)) << text;
        }
    }
}

// The window's files in each language: a file error names the file and what to do after the
// platform's message, a failed save offers another place, and what the window found in a file is
// said in the table's words.
TEST_P(CommandsSpeak, FilesAndTheirErrorsComeFromTheTable)
{
    EXPECT_EQ(answerCaption(Answer::SaveAs), w.saveAs);
    EXPECT_EQ(answerCaption(Answer::SaveAsUtf8), w.saveAsUtf8);
    window.openChoice = dir.path("missing.txt");
    commands.run([&] { commands.open(); });
    ASSERT_EQ(window.errors.size(), 1u);
    EXPECT_EQ(window.errors[0], "Cannot open file " + dir.path("missing.txt") + ".\r\n" +
                                    fill(w.fileErrorFile, {dir.path("missing.txt"), w.helpNotFound}));

    // KOI8-R: named at opening, UTF-8 offered for the page.
    writeBytes(dir.path("koi.txt"),
               "\xF3\xD4\xCF\xCC\xC9\xC3\xD9 \xE5\xD7\xD2\xCF\xD0\xD9\r\n?\xF3\xD4\xCF\xCC\xC9\xC3\xC1 "
               "\xE6\xD2\xC1\xCE\xC3\xC9\xC9\r\n+\xF0\xC1\xD2\xC9\xD6\r\n\xEC\xC9\xCF\xCE\r\n");
    commands.openGivenFile(dir.path("koi.txt"));
    window.answers = {Answer::Cancel};
    commands.run([&] { commands.create(); });
    // Renamed meanwhile: where to save is asked; then that place cannot take it either.
    window.typeAtEnd("x");
    std::filesystem::rename(dir.root() / "koi.txt", dir.root() / "renamed.txt");
    window.answers = {Answer::SaveAs, Answer::Cancel};
    window.saveChoice = dir.path("nowhere/koi.txt");
    commands.run([&] { commands.create(); });
    // A Word document.
    writeBytes(dir.path("quiz.docx"), std::string("PK\x03\x04\x14\0\0\0word/document.xml", 26));
    window.answers = {Answer::DontSave};
    commands.run([&] { commands.openGivenFile(dir.path("quiz.docx")); });

    ASSERT_EQ(window.notices.size(), 2u);
    EXPECT_EQ(window.notices[0], crlf(fill(w.codePageNotice, {"koi.txt", "KOI8-R"})));
    EXPECT_EQ(window.notices[1],
              crlf(fill(w.readOnlyNotice, {"quiz.docx", fill(w.documentWhy, {w.wordDocument}), w.documentFix})));
    ASSERT_EQ(window.questions.size(), 4u);
    EXPECT_EQ(window.questions[0], crlf(fill(w.toUtf8Question, {"koi.txt", "KOI8-R"})));
    EXPECT_EQ(window.questions[1], crlf(fill(w.goneQuestion, {"koi.txt"})));
    EXPECT_EQ(window.questions[2], "Cannot create file " + dir.path("nowhere/koi.txt") + ".\r\n" +
                                       fill(w.fileErrorFile, {dir.path("nowhere/koi.txt"), w.helpFolderGone}) +
                                       "\r\n\r\n" + std::string(w.saveElsewhere));
    EXPECT_EQ(window.questions[3], crlf(fill(w.unsavedFile, {"koi.txt"})));
    EXPECT_EQ(window.errors.size(), 1u);
    if (GetParam() == Language::English) {
        for (const auto* shown : {&window.notices, &window.questions, &window.errors}) {
            for (const std::string& text : *shown) {
                EXPECT_FALSE(cyrillic(text)) << text;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, CommandsSpeak, ::testing::ValuesIn(Languages),
                         [](const auto& info) { return std::string(languageCode(info.param)); });

} // namespace
