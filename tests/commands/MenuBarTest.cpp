// The menu bar both windows build, and the commands only it offers: save, save as, check, the recent
// files, and the window's title.
#include "commands/MenuBar.h"

#include "FakeWindow.h"
#include "TestSupport.h"
#include "commands/Commands.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

using namespace orbelin;
using namespace orbelin::test;

namespace {

const std::string Capitals =
    "Capitals\r\n?Capital of France\r\nLyon\r\n+Paris\r\n\r\n=0: try again\r\n=1: well done\r\n";
const std::string Missing = "<missing>";

// The access letter of a caption, in lower case; empty when it has none.
std::string accessLetter(const std::string& caption)
{
    const std::size_t amp = caption.find('&');
    if (amp == std::string::npos || amp + 1 == caption.size()) {
        return {};
    }
    const std::size_t length = static_cast<unsigned char>(caption[amp + 1]) < 0x80 ? 1 : 2;
    const std::string letter = caption.substr(amp + 1, length);
    // Lower case through the other layout and back: both tables hold small letters only.
    const std::string other = sameKeyLetter(letter);
    return other.empty() ? letter : sameKeyLetter(other);
}

const MenuItem* find(const std::vector<Menu>& menus, MenuCommand command, int argument = 0)
{
    for (const Menu& menu : menus) {
        for (const MenuItem& item : menu.items) {
            if (item.command == command && item.argument == argument && item.submenu.empty()) {
                return &item;
            }
            for (const MenuItem& sub : item.submenu) {
                if (sub.command == command && sub.argument == argument) {
                    return &sub;
                }
            }
        }
    }
    return nullptr;
}

class MenuBarTest : public ::testing::Test
{
protected:
    std::string path(const std::string& name) const { return dir.path(name); }
    std::string read(const std::string& name) const
    {
        return std::filesystem::exists(dir.root() / name) ? readBytes(path(name)) : Missing;
    }
    void open(const std::string& name)
    {
        window.openChoice = path(name);
        ASSERT_TRUE(commands.run([&] { commands.open(); }));
        ASSERT_TRUE(window.errors.empty()) << window.errors.front();
    }

    TempDir dir;
    FakeWindow window;
    Commands commands{window};
};

// Every feature is in the menu bar, each top menu and item with an access letter of its own that
// none of the buttons' letters (С, Л; H, L) takes, and the shortcuts people expect.
TEST_F(MenuBarTest, EveryFeatureHasItsItemAndShortcutInBothLanguages)
{
    for (const Language language : Languages) {
        SCOPED_TRACE(std::string(languageCode(language)));
        chooseLanguage(language);
        const std::vector<Menu> menus = commands.menus();
        std::set<std::string> taken = {accessLetter(std::string(words().helpButton)),
                                       accessLetter(std::string(words().licenceButton))};
        ASSERT_EQ(menus.size(), 5u);
        for (const Menu& menu : menus) {
            const std::string letter = accessLetter(menu.caption);
            EXPECT_FALSE(letter.empty()) << menu.caption;
            EXPECT_TRUE(taken.insert(letter).second) << menu.caption;
            std::set<std::string> inMenu;
            for (const MenuItem& item : menu.items) {
                if (item.command != MenuCommand::Separator && item.command != MenuCommand::Export &&
                    item.command != MenuCommand::ModernPage && item.command != MenuCommand::Shuffle &&
                    item.command != MenuCommand::ShuffleQuestions && item.command != MenuCommand::ClassResults) {
                    EXPECT_TRUE(inMenu.insert(accessLetter(item.caption)).second) << item.caption;
                }
            }
        }
        const std::pair<MenuCommand, std::string_view> shortcuts[] = {
            {MenuCommand::Open, "Ctrl+O"},       {MenuCommand::Save, "Ctrl+S"}, {MenuCommand::SaveAs, "Ctrl+Shift+S"},
            {MenuCommand::MakeTest, "F5"},       {MenuCommand::Help, "F1"},     {MenuCommand::Exit, ""},
            {MenuCommand::Preview, ""},          {MenuCommand::Check, ""},      {MenuCommand::Licence, ""},
            {MenuCommand::ClassResults, ""},     {MenuCommand::ModernPage, ""}, {MenuCommand::Shuffle, ""},
            {MenuCommand::ShuffleQuestions, ""},
        };
        for (const auto& [command, shortcut] : shortcuts) {
            const MenuItem* item = find(menus, command);
            ASSERT_NE(item, nullptr) << static_cast<int>(command);
            EXPECT_EQ(item->shortcut, shortcut) << item->caption;
        }
        EXPECT_EQ(find(menus, MenuCommand::MakeTest)->otherShortcut, "Ctrl+Return");
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(find(menus, MenuCommand::Export, i)->caption, exportChoices()[i].caption);
        }
        EXPECT_EQ(find(menus, MenuCommand::Language, 2)->caption, languageName(Language::English));
    }
    chooseLanguage(Language::Russian);
}

TEST_F(MenuBarTest, ItemStatesFollowTheWindowAndItsSettings)
{
    std::vector<Menu> menus = commands.menus();
    EXPECT_FALSE(find(menus, MenuCommand::ModernPage)->checked);
    EXPECT_FALSE(find(menus, MenuCommand::Shuffle)->enabled); // the classic page does not shuffle
    EXPECT_TRUE(find(menus, MenuCommand::Language, 0)->checked);
    const MenuItem* none = find(menus, MenuCommand::RecentFile, 0);
    EXPECT_FALSE(none->enabled);
    EXPECT_EQ(none->caption, "(пока нет)");

    commands.choose(MenuCommand::Shuffle);
    EXPECT_FALSE(commands.shuffledAnswers());
    commands.choose(MenuCommand::ModernPage);
    commands.choose(MenuCommand::Shuffle);
    commands.choose(MenuCommand::Language, 2);
    menus = commands.menus();
    EXPECT_EQ(window.style, OutputFormat::Modern);
    EXPECT_TRUE(find(menus, MenuCommand::ModernPage)->checked);
    EXPECT_TRUE(find(menus, MenuCommand::Shuffle)->enabled && find(menus, MenuCommand::Shuffle)->checked);
    EXPECT_TRUE(find(menus, MenuCommand::Language, 2)->checked);
    EXPECT_FALSE(find(menus, MenuCommand::Language, 0)->checked);
    EXPECT_EQ(window.kept["window/language"], "en");
    EXPECT_EQ(window.notices.back(), "The window will speak English from its next start.");
    commands.choose(MenuCommand::ModernPage);
    EXPECT_EQ(window.style, OutputFormat::Classic);
}

// Each shuffle item is the modern page's, remembered apart from the other.
TEST_F(MenuBarTest, ShuffleItemsAreTheModernPagesAndRememberedApart)
{
    const struct
    {
        MenuCommand command;
        const char* setting;
        bool (Commands::*on)() const;
    } items[] = {
        {MenuCommand::Shuffle, "page/shuffle", &Commands::shuffledAnswers},
        {MenuCommand::ShuffleQuestions, "page/shuffle-questions", &Commands::shuffledQuestions},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.setting);
        window.style = OutputFormat::Classic;
        EXPECT_FALSE(find(commands.menus(), item.command)->enabled);
        commands.choose(item.command);
        EXPECT_FALSE((commands.*item.on)()) << "the classic page does not shuffle";
        commands.choose(MenuCommand::ModernPage);
        commands.choose(item.command);
        const std::vector<Menu> menus = commands.menus();
        EXPECT_TRUE(find(menus, item.command)->enabled && find(menus, item.command)->checked);
        EXPECT_EQ(window.kept[item.setting], "true");
        EXPECT_TRUE((commands.*item.on)());
        commands.choose(item.command);
        EXPECT_EQ(window.kept[item.setting], "false");
    }
    EXPECT_EQ(window.kept.count("page/shuffle-questions"), 1u);
}

// The items run the commands the buttons and the create button's menu run.
TEST_F(MenuBarTest, ItemsRunTheirCommands)
{
    writeBytes(path("quiz.txt"), Capitals);
    window.openChoice = path("quiz.txt");
    ASSERT_TRUE(commands.run([&] { commands.choose(MenuCommand::Open); }));
    EXPECT_EQ(commands.fileName(), path("quiz.txt"));
    ASSERT_TRUE(commands.run([&] { commands.choose(MenuCommand::MakeTest); }));
    EXPECT_NE(read("quiz.htm"), Missing);
    ASSERT_TRUE(commands.run([&] { commands.choose(MenuCommand::Export, 0); }));
    EXPECT_NE(read("quiz.gift.txt"), Missing);
    window.notices.clear();
    ASSERT_TRUE(commands.run([&] { commands.choose(MenuCommand::Help); }));
    ASSERT_TRUE(commands.run([&] { commands.choose(MenuCommand::Licence); }));
    ASSERT_EQ(window.notices.size(), 2u);
    EXPECT_TRUE(window.notices[0].starts_with("Преобразование текстового файла"));
    EXPECT_TRUE(window.errors.empty());
}

// Save as writes the pane, in the file's own encoding and line ends, into the chosen file, which
// becomes current; the file before keeps its bytes, and no page is written.
TEST_F(MenuBarTest, SaveAsWritesThePaneElsewhereAndMakesItCurrent)
{
    const std::string cp1251 = "\xD2\xE5\xF1\xF2\n?\xC2\xEE\xEF\xF0\xEE\xF1\n+\xC4\xE0\n\xCD\xE5\xF2\n";
    writeBytes(path("quiz.txt"), cp1251);
    open("quiz.txt");
    window.typeAtEnd("=1: ok\r\n");

    window.saveChoice.reset();
    ASSERT_TRUE(commands.run([&] { commands.saveAs(); }));
    EXPECT_EQ(window.proposedName, path("quiz.txt"));
    EXPECT_EQ(commands.fileName(), path("quiz.txt")) << "cancelled: nothing changes";
    EXPECT_TRUE(window.paneChanged(Pane::Source));

    std::filesystem::create_directory(dir.root() / "elsewhere");
    window.saveChoice = path("elsewhere/copy.txt");
    ASSERT_TRUE(commands.run([&] { commands.saveAs(); }));
    EXPECT_EQ(read("elsewhere/copy.txt"), cp1251 + "=1: ok\n");
    EXPECT_EQ(read("quiz.txt"), cp1251);
    EXPECT_EQ(commands.fileName(), path("elsewhere/copy.txt"));
    EXPECT_FALSE(window.paneChanged(Pane::Source));
    EXPECT_EQ(read("elsewhere/copy.htm"), Missing);
    EXPECT_EQ(commands.recentFiles(), (std::vector<std::string>{path("elsewhere/copy.txt"), path("quiz.txt")}));
    EXPECT_EQ(window.kept["files/folder"], path("elsewhere"));
    // The next create writes the new file and its page.
    ASSERT_TRUE(commands.run([&] { commands.create(); }));
    EXPECT_NE(read("elsewhere/copy.htm"), Missing);
    EXPECT_TRUE(window.errors.empty());
}

// Save is create's save without the page; a new text asks where first.
TEST_F(MenuBarTest, SaveWritesTheFileWithoutThePage)
{
    window.source() = Capitals;
    window.changed[0] = true;
    window.saveChoice = path("new.txt");
    ASSERT_TRUE(commands.run([&] { commands.save(); }));
    EXPECT_EQ(window.saveDialogs, 1);
    EXPECT_EQ(read("new.txt"), Capitals);
    EXPECT_EQ(read("new.htm"), Missing);
    EXPECT_EQ(commands.windowTitle(), "Orbelin ver 1.00 — new.txt");
    window.typeAtEnd("x");
    ASSERT_TRUE(commands.run([&] { commands.save(); }));
    EXPECT_EQ(window.saveDialogs, 1);
    EXPECT_EQ(read("new.txt"), Capitals + "x");
}

// Check saves, then says what the checker finds for the chosen page style, or that all is well.
TEST_F(MenuBarTest, CheckSaysWhatToFixOrThatNothingIs)
{
    const std::string kinds = "Kinds\r\n?Capital of France\r\n+Paris\r\n\r\n=0-1: ok\r\n";
    const struct
    {
        const char* name;
        std::string text;
        OutputFormat style;
        std::string notice;
    } cases[] = {
        {"clean", Capitals, OutputFormat::Classic, "Тест проверен: исправлять нечего."},
        {"a typed answer on the classic page", kinds, OutputFormat::Classic, "В тесте есть что исправить:\r\nСтрока 3"},
        {"the same on the modern page", kinds, OutputFormat::Modern, "Тест проверен: исправлять нечего."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path("quiz.txt"), c.text);
        open("quiz.txt");
        window.style = c.style;
        window.notices.clear();
        ASSERT_TRUE(commands.run([&] { commands.choose(MenuCommand::Check); }));
        ASSERT_EQ(window.notices.size(), 1u);
        EXPECT_TRUE(window.notices[0].starts_with(c.notice)) << window.notices[0];
        EXPECT_EQ(read("quiz.htm"), Missing);
    }
}

// Opened and saved files are listed newest first, each once, eight at most; one that is gone is taken
// off the list with a word.
TEST_F(MenuBarTest, RecentFilesListNewestFirstAndDropTheGone)
{
    for (int i = 0; i < 10; ++i) {
        writeBytes(path("q" + std::to_string(i) + ".txt"), Capitals);
        open("q" + std::to_string(i) + ".txt");
    }
    open("q5.txt");
    std::vector<std::string> files = commands.recentFiles();
    ASSERT_EQ(files.size(), RecentFilesKept);
    EXPECT_EQ(files[0], path("q5.txt"));
    EXPECT_EQ(files[1], path("q9.txt"));
    EXPECT_EQ(files[7], path("q2.txt"));
    const std::vector<Menu> menus = commands.menus();
    const MenuItem* second = find(menus, MenuCommand::RecentFile, 1);
    EXPECT_EQ(second->caption, "&2 q9.txt  " + path("q9.txt"));

    ASSERT_TRUE(commands.run([&] { commands.choose(MenuCommand::RecentFile, 1); }));
    EXPECT_EQ(commands.fileName(), path("q9.txt"));
    EXPECT_EQ(commands.recentFiles()[0], path("q9.txt"));

    std::filesystem::remove(path("q5.txt"));
    window.notices.clear();
    ASSERT_TRUE(commands.run([&] { commands.choose(MenuCommand::RecentFile, 1); }));
    EXPECT_EQ(window.notices, std::vector<std::string>{"Файла " + path("q5.txt") +
                                                       " больше нет, он убран из списка последних файлов."});
    EXPECT_EQ(commands.fileName(), path("q9.txt"));
    files = commands.recentFiles();
    EXPECT_EQ(std::ranges::count(files, path("q5.txt")), 0);
}

TEST_F(MenuBarTest, TitleNamesTheFileAndMarksUnsavedEdits)
{
    EXPECT_EQ(commands.windowTitle(), "Orbelin ver 1.00");
    window.typeAtEnd("Capitals");
    EXPECT_EQ(commands.windowTitle(), "Orbelin ver 1.00 *");
    writeBytes(path("geo.txt"), Capitals);
    window.answers = {Answer::DontSave};
    open("geo.txt");
    EXPECT_EQ(commands.windowTitle(), "Orbelin ver 1.00 — geo.txt");
    window.typeAtEnd("x");
    EXPECT_EQ(commands.windowTitle(), "Orbelin ver 1.00 — geo.txt *");
    ASSERT_TRUE(commands.run([&] { commands.create(); }));
    EXPECT_EQ(commands.windowTitle(), "Orbelin ver 1.00 — geo.txt");
}

TEST(MenuShortcuts, ReadAsTheirParts)
{
    const Shortcut saveAs = parseShortcut("Ctrl+Shift+S");
    EXPECT_TRUE(saveAs.ctrl && saveAs.shift && !saveAs.alt);
    EXPECT_EQ(saveAs.key, "S");
    const Shortcut make = parseShortcut("F5");
    EXPECT_FALSE(make.ctrl || make.shift || make.alt);
    EXPECT_EQ(make.key, "F5");
    EXPECT_EQ(parseShortcut("Ctrl+Return").key, "Return");
    EXPECT_EQ(parseShortcut("Ctrl++").key, "+");
}

// An access key answers to its key in either layout: С and C, Л and K, Р and H.
TEST(MenuShortcuts, TheSameKeyInTheOtherLayout)
{
    const std::pair<const char*, const char*> keys[] = {
        {"с", "c"}, {"С", "c"}, {"c", "с"}, {"C", "с"}, {"л", "k"}, {"k", "л"},
        {"h", "р"}, {"l", "д"}, {"ё", "`"}, {"ю", "."}, {"1", ""},  {"ab", ""},
    };
    for (const auto& [letter, other] : keys) {
        EXPECT_EQ(sameKeyLetter(letter), other) << letter;
    }
    const struct
    {
        const char* caption;
        const char* typed;
        bool answers;
    } captions[] = {
        {"&Файл", "ф", true},   {"&Файл", "Ф", true},      {"&Файл", "a", true},       {"&Файл", "A", true},
        {"&Файл", "s", false},  {"&File", "f", true},      {"&File", "а", true},       {"&File", "А", true},
        {"По&мощь", "v", true}, {"Q&&A &Help", "h", true}, {"Q&&A &Help", "a", false}, {"Файл", "a", false},
        {"&Файл", "", false},   {"&Файл", "ab", false},    {"&", "a", false},
    };
    for (const auto& c : captions) {
        EXPECT_EQ(onAccessKey(c.caption, c.typed), c.answers) << c.caption << " " << c.typed;
    }
}

} // namespace

namespace {

// The window's place is kept as its frame, and comes back within the screen's free area at any scale:
// moved in first, made smaller only where the area is smaller.
TEST(WindowPlaceSetting, ComesBackWithinTheFreeArea)
{
    FakeWindow window;
    EXPECT_FALSE(rememberedWindowPlace(window).has_value());
    rememberWindowPlace(window, {100, -20, 900, 700, true});
    EXPECT_EQ(window.kept["window/place"], "100,-20,900,700,max");
    EXPECT_EQ(rememberedWindowPlace(window), (WindowPlace{100, -20, 900, 700, true}));
    window.kept["window/place"] = "garbage";
    EXPECT_FALSE(rememberedWindowPlace(window).has_value());

    const WindowPlace area{0, 30, 640, 420}; // 1280 x 900 at twice the pixels, a panel at the top
    const std::pair<WindowPlace, WindowPlace> cases[] = {
        {{10, 40, 592, 300}, {10, 40, 592, 300}},   // inside: as it was
        {{100, -20, 592, 457}, {48, 30, 592, 420}}, // the caption bar above the screen: moved down, shortened
        {{600, 300, 200, 200}, {440, 250, 200, 200}},
        {{-50, 100, 900, 100}, {0, 100, 640, 100}},
    };
    for (const auto& [kept, fitted] : cases) {
        EXPECT_EQ(fittedPlace(kept, area), fitted);
    }
}

} // namespace
