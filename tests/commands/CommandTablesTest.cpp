// The commands' state and failure tables, once for both windows, against a window of plain data.
#include "FakeWindow.h"
#include "TestSupport.h"
#include "commands/Commands.h"
#include "commands/FormLayout.h"
#include "commands/Notices.h"
#include "convert/output/Maker.h"
#include "convert/read/Pictures.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

using namespace orbelin;
using namespace orbelin::test;

namespace {

const std::string Capitals =
    "Capitals\r\n?Capital of France\r\nLyon\r\n+Paris\r\n\r\n=0: try again\r\n=1: well done\r\n";
const std::string Missing = "<missing>";
using enum Answer;

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);) {
        const std::size_t start = part.find_first_not_of(' ');
        if (start != std::string::npos) {
            parts.push_back(part.substr(start));
        }
    }
    return parts;
}

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The file layer of a disk that fills up: once full, every write fails.
class FillingDisk : public FaultyFileSystem
{
public:
    bool full = false;

    void write(Handle file, const char* data, std::size_t size) override
    {
        if (full) {
            throw TextFileError(oscode::DiskFull, FileOp::Write);
        }
        FaultyFileSystem::write(file, data, size);
    }
};

// A window and its commands over a fresh folder, which is the current one ("test.txt" goes there).
class CommandsTest : public ::testing::Test
{
protected:
    CommandsTest() : m_previous(std::filesystem::current_path()) { std::filesystem::current_path(dir.root()); }
    ~CommandsTest() override { std::filesystem::current_path(m_previous); }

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
    bool create()
    {
        return commands.run([&] { commands.create(); });
    }

    TempDir dir;
    FakeWindow window;
    FaultyFileSystem fs; // the real files, with a count of what is left open
    Commands commands{window, fs};

private:
    std::filesystem::path m_previous;
};

TEST_F(CommandsTest, StartsWithEmptyPanesAndNoFile)
{
    EXPECT_EQ(commands.fileName(), "");
    EXPECT_EQ(commands.OpenDialog1.Filter, "Текстовые файлы|*.txt|Все файлы|*.*");
    EXPECT_EQ(commands.OpenDialog1.FilterIndex, 1);
    EXPECT_EQ(commands.OpenDialog1.DefaultExt, "*.txt");
    EXPECT_EQ(commands.encoding(Pane::Source), PaneEncoding::Utf8);
    // Both windows take their panes' first text from the layout table: nothing, so that what the
    // teacher types first is line 1, the title.
    EXPECT_EQ(captionOf(form::SrcText), "");
    EXPECT_EQ(captionOf(form::HtmText), "");
}

TEST_F(CommandsTest, OpenLoadsTheChosenFileAndEmptiesTheResultPane)
{
    writeBytes(path("quiz.txt"), "Title\n?Q\r+A\r\n");
    window.panes[1] = "old page";
    open("quiz.txt");
    EXPECT_EQ(commands.fileName(), path("quiz.txt"));
    EXPECT_EQ(window.source(), "Title\r\n?Q\r\n+A\r\n");
    EXPECT_EQ(window.panes[1], ""); // the page of the file before is gone
    EXPECT_EQ(read("quiz.txt"), "Title\n?Q\r+A\r\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"quiz.txt"});
    EXPECT_TRUE(window.notices.empty());
    EXPECT_EQ(fs.openHandles(), 0);
}

TEST_F(CommandsTest, CreateSavesConvertsShowsThePageAndSaysWhatToFix)
{
    writeBytes(path("quiz.txt"), Capitals);
    open("quiz.txt");
    window.typeAtEnd("=2: top");
    ASSERT_TRUE(create());
    // A band for a score the test cannot reach: the page is written all the same, and the window says so.
    ASSERT_EQ(window.notices.size(), 1u);
    EXPECT_TRUE(
        window.notices[0].starts_with("Тест создан, но в нём есть что исправить:\r\nСтрока 8, предупреждение: "));
    const std::string saved = Capitals + "=2: top";
    EXPECT_EQ(read("quiz.txt"), saved);
    const std::string page = read("quiz.htm");
    EXPECT_TRUE(has(page, "Capital of France") && has(page, "2: top"));
    // The page's own phrases are Windows-1251: the result pane reads them, and holds the page's bytes.
    EXPECT_TRUE(has(window.panes[1], "Нажми на кнопку"));
    EXPECT_EQ(commands.paneBytes(Pane::Result), page);
    EXPECT_EQ(commands.encoding(Pane::Result), PaneEncoding::Windows1251);
    EXPECT_EQ(commands.fileName(), path("quiz.txt"));
    EXPECT_FALSE(window.changed[0]);

    // A second create without edits writes the same bytes and the same page.
    ASSERT_TRUE(create());
    EXPECT_EQ(read("quiz.txt"), saved);
    EXPECT_EQ(read("quiz.htm"), page);

    // Opening another file empties the result pane: the page there was the file before's.
    writeBytes(path("other.txt"), "Other\r\n");
    open("other.txt");
    EXPECT_EQ(window.panes[1], "");
    EXPECT_EQ(commands.encoding(Pane::Result), PaneEncoding::Utf8);
    EXPECT_EQ(fs.openHandles(), 0);
}

TEST_F(CommandsTest, CreateWritesTheModernPageWhenTheWindowAsks)
{
    writeBytes(path("quiz.txt"), Capitals);
    open("quiz.txt");
    window.style = OutputFormat::Modern;
    ASSERT_TRUE(create());
    EXPECT_TRUE(has(read("quiz.htm"), "data-orbelin-q=\"1\""));

    // The classic page's numbering errors do not concern it: a missing empty line between two
    // questions gives no notice.
    window.notices.clear();
    window.setPaneText(Pane::Source, "Capitals\r\n?France\r\nLyon\r\n+Paris\r\n?Italy\r\n+Rome\r\nMilan\r\n\r\n"
                                     "=0: try again\r\n=1-2: well done\r\n");
    ASSERT_TRUE(create());
    EXPECT_EQ(window.notices, std::vector<std::string>{});
}

TEST_F(CommandsTest, ShuffledAnswersAreRememberedAndGoIntoTheModernPageOnly)
{
    writeBytes(path("quiz.txt"), Capitals);
    open("quiz.txt");
    EXPECT_FALSE(commands.shuffledAnswers());
    commands.setShuffledAnswers(true);
    EXPECT_TRUE(Commands(window, fs).shuffledAnswers()) << "the next run's window";
    ASSERT_TRUE(create());
    const std::string classic = read("quiz.htm");
    EXPECT_FALSE(has(classic, "shuffled"));
    window.style = OutputFormat::Modern;
    ASSERT_TRUE(create());
    EXPECT_TRUE(has(read("quiz.htm"), "<main data-orbelin-order=\"shuffled\">"));
    commands.setShuffledAnswers(false);
    ASSERT_TRUE(create());
    EXPECT_TRUE(has(read("quiz.htm"), "<main>"));
}

// Shuffled questions are the modern page's script's, so the modern page and the SCORM package's only.
TEST_F(CommandsTest, ShuffledQuestionsAreRememberedAndGoIntoTheModernPageAndScormOnly)
{
    writeBytes(path("quiz.txt"), Capitals);
    open("quiz.txt");
    EXPECT_FALSE(commands.shuffledQuestions());
    commands.setShuffledQuestions(true);
    EXPECT_TRUE(Commands(window, fs).shuffledQuestions()) << "the next run's window";
    const std::string on = "<main data-orbelin-questions=\"shuffled\">";
    ASSERT_TRUE(create());
    EXPECT_FALSE(has(read("quiz.htm"), "shuffled"));
    window.style = OutputFormat::Modern;
    ASSERT_TRUE(create());
    EXPECT_TRUE(has(read("quiz.htm"), on));
    ASSERT_TRUE(commands.run([&] { commands.exportTo(OutputFormat::Scorm); }));
    EXPECT_TRUE(has(readUnzipped(outputName(path("quiz.txt"), OutputFormat::Scorm)), on));
    ASSERT_TRUE(commands.run([&] { commands.exportTo(OutputFormat::Moodle); }));
    EXPECT_FALSE(has(readBytes(outputName(path("quiz.txt"), OutputFormat::Moodle)), "shuffled"));
    commands.setShuffledQuestions(false);
    ASSERT_TRUE(create());
    EXPECT_TRUE(has(read("quiz.htm"), "<main>"));
}

// The same choice goes into the exports: Moodle's "shuffleanswers", QTI's render_choice, the SCORM page.
TEST_F(CommandsTest, ShuffledAnswersGoIntoTheExports)
{
    writeBytes(path("quiz.txt"), Capitals);
    open("quiz.txt");
    const struct
    {
        OutputFormat format;
        std::string shuffled;
        std::string inOrder;
    } cases[] = {
        {OutputFormat::Moodle, "<shuffleanswers>true</shuffleanswers>", "<shuffleanswers>false</shuffleanswers>"},
        {OutputFormat::Qti, "<render_choice shuffle=\"Yes\">", "<render_choice shuffle=\"No\">"},
        {OutputFormat::Scorm, "data-orbelin-order=\"shuffled\"", "<main>"},
    };
    for (const auto& c : cases) {
        for (const bool on : {true, false}) {
            commands.setShuffledAnswers(on);
            ASSERT_TRUE(commands.run([&] { commands.exportTo(c.format); }));
            const std::string exported = outputName(path("quiz.txt"), c.format);
            const std::string written = c.format == OutputFormat::Moodle ? readBytes(exported) : readUnzipped(exported);
            EXPECT_TRUE(has(written, on ? c.shuffled : c.inOrder)) << written;
        }
    }
}

// "Вставить рисунок…": the chosen picture's path from the question file goes in at the caret; one
// from elsewhere is copied beside the file first, never over a different file of the same name.
TEST_F(CommandsTest, InsertPictureWritesItsPathFromTheQuestionFile)
{
    const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + "map";
    const std::string otherPng = std::string("\x89PNG\r\n\x1A\n", 8) + "other";
    const struct
    {
        const char* name;
        const char* chosen; // from the folder above the test's; empty: the dialog is cancelled
        std::vector<std::pair<std::string, std::string>> files;
        std::deque<Answer> answers;
        const char* inserted; // empty: nothing
        const char* copy;     // the copy's name in test/, empty: none written
        const char* notice;   // a part of it, empty: none
    } rows[] = {
        {"beside", "test/map.png", {{"test/map.png", png}}, {}, "<img src=\"map.png\" alt=\"\">", "", ""},
        {"in a folder below",
         "test/pics/a b&c#1.png",
         {{"test/pics/a b&c#1.png", png}},
         {},
         "<img src=\"pics/a b&amp;c%231.png\" alt=\"\">",
         "",
         ""},
        {"cancelled", "", {}, {}, "", "", ""},
        {"elsewhere, copied",
         "other/map.png",
         {{"other/map.png", png}},
         {Copy},
         "<img src=\"map.png\" alt=\"\">",
         "map.png",
         ""},
        {"elsewhere, not copied", "other/map.png", {{"other/map.png", png}}, {Cancel}, "", "", ""},
        {"elsewhere, a different file has its name",
         "other/map.png",
         {{"other/map.png", png}, {"test/map.png", otherPng}, {"test/map-2.png", otherPng}},
         {Copy},
         "<img src=\"map-3.png\" alt=\"\">",
         "map-3.png",
         ""},
        {"elsewhere, the same file is there",
         "other/map.png",
         {{"other/map.png", png}, {"test/map.png", png}},
         {Copy},
         "<img src=\"map.png\" alt=\"\">",
         "",
         ""},
        {"no picture",
         "test/notes.png",
         {{"test/notes.png", "just text"}},
         {},
         "",
         "",
         "не рисунок PNG, JPEG, GIF, WebP или SVG"},
        {"too large",
         "test/big.gif",
         {{"test/big.gif", "GIF89a" + std::string(MaxPictureBytes, 'x')}},
         {},
         "",
         "",
         "больше 2 МиБ"},
        {"a scripted SVG",
         "test/active.svg",
         {{"test/active.svg", "<svg onload=\"alert(1)\"/>"}},
         {},
         "",
         "",
         "есть сценарий или ссылка на другие файлы"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir root;
        std::filesystem::create_directories(root.root() / "test" / "pics");
        std::filesystem::create_directories(root.root() / "other");
        for (const auto& [name, bytes] : row.files) {
            writeBytes(root.path(name), bytes);
        }
        writeBytes(root.path("test/quiz.txt"), "Maps\r\n?Where\r\n");
        FakeWindow shown;
        Commands insert(shown, fs);
        shown.openChoice = root.path("test/quiz.txt");
        ASSERT_TRUE(insert.run([&] { insert.open(); }));
        shown.caret = 7; // after "?"
        shown.openChoice = *row.chosen ? std::optional(root.path(row.chosen)) : std::nullopt;
        shown.answers = row.answers;
        ASSERT_TRUE(insert.run([&] { insert.insertPicture(); }));
        EXPECT_EQ(shown.openFolder, root.path("test/"));
        EXPECT_TRUE(has(shown.openFilter, "*.png;*.jpg;*.jpeg;*.gif;*.webp;*.svg"));
        EXPECT_EQ(shown.source(), "Maps\r\n?" + std::string(row.inserted) + "Where\r\n");
        EXPECT_EQ(shown.changed[0], *row.inserted != '\0');
        EXPECT_EQ(shown.questions.size(), row.files.size() > 0 && has(row.chosen, "other/") ? 1u : 0u);
        EXPECT_TRUE(shown.answers.empty());
        if (*row.copy) {
            EXPECT_EQ(readBytes(root.path("test/") + row.copy), png);
        }
        EXPECT_EQ(std::filesystem::exists(root.root() / "test" / "map.png"),
                  *row.copy || has(row.name, "beside") || has(row.name, "has its name") || has(row.name, "same file"));
        EXPECT_EQ(shown.notices.empty(), *row.notice == '\0');
        if (*row.notice) {
            EXPECT_TRUE(has(shown.notices.at(0), row.notice)) << shown.notices.at(0);
        }
        EXPECT_EQ(fs.openHandles(), 0);
    }
}

TEST_F(CommandsTest, InsertPictureInANewTestAsksToSaveItFirst)
{
    window.openChoice = path("map.png");
    ASSERT_TRUE(commands.run([&] { commands.insertPicture(); }));
    EXPECT_EQ(window.openDialogs, 0);
    ASSERT_EQ(window.notices.size(), 1u);
    EXPECT_TRUE(has(window.notices[0], "Сначала сохраните тест")) << window.notices[0];
    EXPECT_EQ(window.source(), "");
}

TEST_F(CommandsTest, CancelWritesThePaneIntoTestTxt)
{
    writeBytes(path("test.txt"), "an older test.txt, replaced");
    window.answers = {Replace};
    window.openChoice.reset();
    ASSERT_TRUE(commands.run([&] { commands.open(); }));
    ASSERT_EQ(window.notices.size(), 1u);
    EXPECT_EQ(window.notices[0], "Текстовый файл с вопросами не найден.\r\n"
                                 "Создаем файл test.txt, откройте его, пожалуйста!\r\n"
                                 "И потом редактируйте уже его.");
    EXPECT_EQ(read("test.txt"), "");
    EXPECT_EQ(commands.fileName(), "");
    EXPECT_TRUE(window.answers.empty());
}

// What keeps the teacher's work, row by row of what each command leaves behind.

// What the user does, in turn. Open with a file chooses it in the open dialog; without one, the
// dialog is cancelled.
enum class Do { Open, Create, Close, Give };
struct Step
{
    Do command;
    const char* file = nullptr;
};

// What is in test.txt before the row.
enum class TestTxt { Older, HoldsThePane, None };

struct WorkRow
{
    const char* name;
    // Before the commands.
    const char* opened = nullptr; // opened through the dialog; none: a fresh window
    bool edited = false;          // "Edited " typed at the start of the source pane
    const char* saveAs = nullptr; // the save dialog's answer
    TestTxt testTxt = TestTxt::Older;
    std::vector<Step> steps = {};
    std::vector<Answer> answers = {}; // of the question boxes, in turn
    // Afterwards.
    bool stays = false;                                     // Close: the window stays open
    const char* current;                                    // the current file; "": none
    const char* pane;                                       // the source pane
    std::vector<std::pair<const char*, const char*>> files; // name, bytes
    std::vector<const char*> absent = {};
    std::vector<const char*> present = {};
};

const Step OpenOther{Do::Open, "other.txt"}, CancelOpen{Do::Open}, Create{Do::Create}, Close{Do::Close},
    GiveOther{Do::Give, "other.txt"};

// clang-format off
const WorkRow workRows[] = {
    {.name = "open: edits saved first", .opened = "quiz.txt", .edited = true, .steps = {OpenOther}, .answers = {Save},
     .current = "other.txt", .pane = "Other\r\n", .files = {{"quiz.txt", "Edited Quiz\r\n"}}, .absent = {"quiz.htm"}},
    {.name = "open: edits let go", .opened = "quiz.txt", .edited = true, .steps = {OpenOther}, .answers = {DontSave},
     .current = "other.txt", .pane = "Other\r\n", .files = {{"quiz.txt", "Quiz\r\n"}}},
    {.name = "open: question cancelled, the chosen file not opened", .opened = "quiz.txt", .edited = true,
     .steps = {OpenOther}, .answers = {Cancel}, .current = "quiz.txt", .pane = "Edited Quiz\r\n",
     .files = {{"quiz.txt", "Quiz\r\n"}}},
    {.name = "open: no edits, no question", .opened = "quiz.txt", .steps = {OpenOther},
     .current = "other.txt", .pane = "Other\r\n", .files = {{"quiz.txt", "Quiz\r\n"}}},
    {.name = "open: edits of a fresh window saved where the save dialog says", .edited = true, .saveAs = "new.txt",
     .steps = {OpenOther}, .answers = {Save},
     .current = "other.txt", .pane = "Other\r\n", .files = {{"new.txt", "Edited "}}, .absent = {"new.htm"}},
    {.name = "open: edits of a fresh window, the save dialog cancelled: the chosen file not opened", .edited = true,
     .steps = {OpenOther}, .answers = {Save}, .current = "", .pane = "Edited ", .files = {}},
    {.name = "cancel: test.txt replaced when the user says so", .opened = "quiz.txt", .steps = {CancelOpen},
     .answers = {Replace}, .current = "quiz.txt", .pane = "Quiz\r\n", .files = {{"test.txt", "Quiz\r\n"}}},
    {.name = "cancel: test.txt kept", .opened = "quiz.txt", .steps = {CancelOpen}, .answers = {Keep},
     .current = "quiz.txt", .pane = "Quiz\r\n", .files = {{"test.txt", "older\r\n"}}},
    {.name = "cancel: test.txt already holds the pane, no question", .opened = "quiz.txt",
     .testTxt = TestTxt::HoldsThePane, .steps = {CancelOpen},
     .current = "quiz.txt", .pane = "Quiz\r\n", .files = {{"test.txt", "Quiz\r\n"}}},
    {.name = "cancel: no test.txt yet, no question", .opened = "quiz.txt", .testTxt = TestTxt::None,
     .steps = {CancelOpen}, .current = "quiz.txt", .pane = "Quiz\r\n", .files = {{"test.txt", "Quiz\r\n"}}},
    {.name = "cancel: no question about the edits, which go into test.txt", .opened = "quiz.txt", .edited = true,
     .steps = {CancelOpen}, .answers = {Replace}, .current = "quiz.txt", .pane = "Edited Quiz\r\n",
     .files = {{"quiz.txt", "Quiz\r\n"}, {"test.txt", "Edited Quiz\r\n"}}},
    {.name = "cancel: the edits still belong to the current file", .opened = "quiz.txt", .edited = true,
     .steps = {CancelOpen, Close}, .answers = {Replace, DontSave},
     .current = "quiz.txt", .pane = "Edited Quiz\r\n", .files = {{"quiz.txt", "Quiz\r\n"}, {"test.txt", "Edited Quiz\r\n"}}},
    {.name = "cancel: the next create saves the edits into the current file", .opened = "quiz.txt", .edited = true,
     .steps = {CancelOpen, Create}, .answers = {Replace},
     .current = "quiz.txt", .pane = "Edited Quiz\r\n", .files = {{"quiz.txt", "Edited Quiz\r\n"}}, .present = {"quiz.htm"}},
    {.name = "create: no file yet, saved where the save dialog says", .edited = true, .saveAs = "new.txt",
     .steps = {Create}, .current = "new.txt", .pane = "Edited ", .files = {{"new.txt", "Edited "}},
     .present = {"new.htm"}},
    {.name = "create: no file yet, the save dialog cancelled: nothing happens", .edited = true, .steps = {Create},
     .current = "", .pane = "Edited ", .files = {{"test.txt", "older\r\n"}}, .absent = {"quiz.htm", "test.htm"}},
    {.name = "given from outside: edits saved first", .opened = "quiz.txt", .edited = true, .steps = {GiveOther},
     .answers = {Save}, .current = "other.txt", .pane = "Other\r\n", .files = {{"quiz.txt", "Edited Quiz\r\n"}}},
    {.name = "given from outside: question cancelled", .opened = "quiz.txt", .edited = true, .steps = {GiveOther},
     .answers = {Cancel}, .current = "quiz.txt", .pane = "Edited Quiz\r\n", .files = {{"quiz.txt", "Quiz\r\n"}}},
    {.name = "given at start", .steps = {GiveOther}, .current = "other.txt", .pane = "Other\r\n", .files = {}},
    {.name = "close: edits saved", .opened = "quiz.txt", .edited = true, .steps = {Close}, .answers = {Save},
     .current = "quiz.txt", .pane = "Edited Quiz\r\n", .files = {{"quiz.txt", "Edited Quiz\r\n"}},
     .absent = {"quiz.htm"}},
    {.name = "close: edits let go", .opened = "quiz.txt", .edited = true, .steps = {Close}, .answers = {DontSave},
     .current = "quiz.txt", .pane = "Edited Quiz\r\n", .files = {{"quiz.txt", "Quiz\r\n"}}},
    {.name = "close: cancelled, the window stays", .opened = "quiz.txt", .edited = true, .steps = {Close},
     .answers = {Cancel}, .stays = true, .current = "quiz.txt", .pane = "Edited Quiz\r\n", .files = {{"quiz.txt", "Quiz\r\n"}}},
    {.name = "close: edits saved by create, no question", .opened = "quiz.txt", .edited = true,
     .steps = {Create, Close}, .current = "quiz.txt", .pane = "Edited Quiz\r\n",
     .files = {{"quiz.txt", "Edited Quiz\r\n"}}, .present = {"quiz.htm"}},
    {.name = "close: a fresh window's edits, the save dialog cancelled: the window stays", .edited = true,
     .steps = {Close}, .answers = {Save}, .stays = true, .current = "", .pane = "Edited ", .files = {}},
};
// clang-format on

TEST_F(CommandsTest, CommandsKeepTheTeachersWork)
{
    for (const WorkRow& row : workRows) {
        SCOPED_TRACE(row.name);
        TempDir rowDir;
        std::filesystem::current_path(rowDir.root());
        FakeWindow fresh;
        Commands rowCommands(fresh, fs);
        const auto at = [&](const std::string& name) { return rowDir.path(name); };
        writeBytes(at("quiz.txt"), "Quiz\r\n");
        writeBytes(at("other.txt"), "Other\r\n");
        if (row.testTxt != TestTxt::None) {
            writeBytes(at("test.txt"), row.testTxt == TestTxt::HoldsThePane ? "Quiz\r\n" : "older\r\n");
        }
        if (row.opened) {
            fresh.openChoice = at(row.opened);
            rowCommands.open();
        }
        if (row.edited) {
            fresh.typeAtStart("Edited ");
        }
        if (row.saveAs) {
            fresh.saveChoice = at(row.saveAs);
        }
        fresh.answers.assign(row.answers.begin(), row.answers.end());
        for (const Step& step : row.steps) {
            const std::string file = step.file ? at(step.file) : "";
            switch (step.command) {
            case Do::Open:
                fresh.openChoice = step.file ? std::optional(file) : std::nullopt;
                rowCommands.run([&] { rowCommands.open(); });
                break;
            case Do::Create:
                rowCommands.run([&] { rowCommands.create(); });
                break;
            case Do::Close: {
                bool mayClose = false;
                rowCommands.run([&] { mayClose = rowCommands.settleChanges(); });
                EXPECT_EQ(mayClose, !row.stays);
                break;
            }
            case Do::Give:
                rowCommands.run([&] { rowCommands.openGivenFile(file); });
                break;
            }
        }
        EXPECT_TRUE(fresh.answers.empty());
        EXPECT_TRUE(fresh.errors.empty()) << (fresh.errors.empty() ? "" : fresh.errors[0]);
        if (!*row.current) { // a cancelled save dialog: not a word
            EXPECT_EQ(fresh.notices, std::vector<std::string>{});
        }
        EXPECT_EQ(rowCommands.fileName(), *row.current ? at(row.current) : "");
        EXPECT_EQ(fresh.source(), row.pane);
        for (const auto& [name, bytes] : row.files) {
            EXPECT_EQ(std::filesystem::exists(rowDir.root() / name) ? readBytes(at(name)) : Missing, bytes) << name;
        }
        for (const char* name : row.absent) {
            EXPECT_FALSE(std::filesystem::exists(rowDir.root() / name)) << name;
        }
        for (const char* name : row.present) {
            EXPECT_TRUE(std::filesystem::exists(rowDir.root() / name)) << name;
        }
        EXPECT_EQ(fs.openHandles(), 0);
        std::filesystem::current_path(dir.root());
    }
}

TEST_F(CommandsTest, QuestionsReadAsTheUserSeesThem)
{
    writeBytes(path("quiz.txt"), "Quiz\r\n");
    writeBytes(path("test.txt"), "older\r\n");
    open("quiz.txt");
    window.typeAtStart("Edited ");
    window.answers = {Cancel};
    commands.run([&] { commands.settleChanges(); });
    window.answers = {Keep};
    window.openChoice.reset();
    commands.run([&] { commands.open(); });
    window.answers = {DontSave};
    window.openChoice = path("quiz.txt");
    commands.run([&] { commands.open(); });
    EXPECT_EQ(window.questions, (std::vector<std::string>{
                                    "Текст вопросов изменён и не сохранён.\r\nСохранить изменения в файле quiz.txt?",
                                    "В папке уже есть файл test.txt с другим текстом.\r\nЗаменить его текстом из окна?",
                                    "Текст вопросов изменён и не сохранён.\r\nСохранить изменения в файле quiz.txt?",
                                }));
}

TEST_F(CommandsTest, CreateWithoutAFileProposesTestTxt)
{
    window.source() = Capitals;
    window.saveChoice = path("first.txt");
    ASSERT_TRUE(create());
    EXPECT_EQ(window.saveDialogs, 1);
    EXPECT_EQ(window.proposedName, "test.txt");
    EXPECT_EQ(commands.fileName(), path("first.txt"));
    EXPECT_EQ(read("first.txt"), Capitals);
    EXPECT_NE(read("first.htm"), Missing);
}

// The exports beside the page style: the file saved as create saves it, the export written beside
// it, and a notice naming the written file and what the platform will not get. No page is written
// and the result pane keeps what it shows.
TEST_F(CommandsTest, ExportSavesTheFileWritesBesideItAndSaysWhere)
{
    const std::vector<std::string> captions = {"Экспорт для Moodle (GIFT)…", "Экспорт для Moodle (XML)…",
                                               "Экспорт QTI (Canvas, Brightspace, Blackboard)…", "Экспорт SCORM…"};
    std::vector<std::string> offered;
    for (const ExportChoice& choice : exportChoices()) {
        offered.emplace_back(choice.caption);
    }
    EXPECT_EQ(offered, captions);

    writeBytes(path("quiz.txt"), Capitals);
    open("quiz.txt");
    window.panes[1] = "the result pane's text";
    for (const ExportChoice& choice : exportChoices()) {
        SCOPED_TRACE(choice.caption);
        window.notices.clear();
        window.caretLine = 0;
        window.typeAtEnd("\r\n=1: top");
        ASSERT_TRUE(commands.run([&] { commands.exportTo(choice.format); })) << window.errors.front();
        const std::string exported = outputName(path("quiz.txt"), choice.format);
        EXPECT_TRUE(read("quiz.txt").ends_with("=1: top")) << "saved first";
        EXPECT_FALSE(window.changed[0]);
        EXPECT_TRUE(std::filesystem::exists(exported));
        ASSERT_EQ(window.notices.size(), 1u);
        const std::string written = "Экспорт записан в файл\r\n" + exported;
        if (choice.format == OutputFormat::Scorm) {
            EXPECT_EQ(window.notices[0], written) << "its page shows the bands";
            EXPECT_EQ(window.caretLine, 0u);
        } else {
            EXPECT_TRUE(window.notices[0].starts_with(written + "\r\n\r\nПроверьте перед загрузкой на платформу:\r\n"
                                                                "Строка 6, предупреждение: в экспорте для платформы "
                                                                "оценок не будет"))
                << window.notices[0];
            EXPECT_EQ(window.caretLine, 6u);
        }
    }
    EXPECT_EQ(read("quiz.htm"), Missing);
    EXPECT_EQ(window.panes[1], "the result pane's text");
    EXPECT_EQ(window.busy, 0);
    EXPECT_EQ(fs.openHandles(), 0);
}

TEST_F(CommandsTest, ExportWithoutAFileAsksWhereToSaveFirst)
{
    window.source() = Capitals;
    ASSERT_TRUE(commands.run([&] { commands.exportTo(OutputFormat::Gift); })) << "a cancelled dialog is no failure";
    EXPECT_EQ(window.saveDialogs, 1);
    EXPECT_EQ(dir.names(), std::vector<std::string>{});
    EXPECT_TRUE(window.notices.empty());

    window.saveChoice = path("first.txt");
    ASSERT_TRUE(commands.run([&] { commands.exportTo(OutputFormat::Gift); }));
    EXPECT_EQ(window.proposedName, "test.txt");
    EXPECT_EQ(read("first.txt"), Capitals);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"first.gift.txt", "first.txt"}));
}

// An export that cannot be written ends in the error box, and yesterday's export stays.
TEST_F(CommandsTest, AnExportThatCannotBeWrittenLeavesTheOldOne)
{
    writeBytes(path("quiz.txt"), Capitals);
    writeBytes(path("quiz.moodle.xml"), "yesterday's");
    std::filesystem::permissions(dir.root() / "quiz.moodle.xml", std::filesystem::perms::owner_read);
    open("quiz.txt");
    EXPECT_FALSE(commands.run([&] { commands.exportTo(OutputFormat::Moodle); }));
    ASSERT_EQ(window.errors.size(), 1u);
    EXPECT_TRUE(has(window.errors[0], "File access denied")) << window.errors[0];
    EXPECT_EQ(read("quiz.moodle.xml"), "yesterday's");
    EXPECT_TRUE(window.notices.empty());
    EXPECT_EQ(window.busy, 0);
    EXPECT_EQ(fs.openHandles(), 0);
}

// A page too large for the pane: its beginning, whole lines, then where the whole page is. The busy
// cursor is up while the commands work, and never under a box.
TEST_F(CommandsTest, ALargePageShowsItsBeginningAndWhereItWasWritten)
{
    std::string dense = "Dense\r\n";
    while (dense.size() < (1 << 20)) {
        dense += "?Q\r\nab\r\n+cd\r\nef\r\n\r\n";
    }
    writeBytes(path("dense.txt"), dense);
    open("dense.txt");
    EXPECT_EQ(window.busySpans, 1);
    ASSERT_TRUE(create());
    EXPECT_EQ(window.busySpans, 3); // the save, then the conversion with the page and the check
    const std::string page = read("dense.htm");
    ASSERT_TRUE(page.ends_with("</HTML>\r\n") && page.size() > PageShown);
    const std::string& shown = window.panes[1];
    const std::size_t last = shown.rfind("\r\n") + 2;
    EXPECT_LE(last, PageShown);
    EXPECT_EQ(commands.paneBytes(Pane::Result).substr(0, last), page.substr(0, last));
    EXPECT_EQ(shown.substr(last), "[Здесь только начало страницы. Она записана целиком, " +
                                      std::to_string(page.size()) + " байт, в файл " + path("dense.htm") + "]");
    EXPECT_EQ(window.busy, 0);
    EXPECT_EQ(fs.openHandles(), 0);
}

// Both dialogs open in the folder last used, this run or an earlier one, and a cancelled open dialog
// puts test.txt where the dialog will show it next.
TEST_F(CommandsTest, DialogsOpenInTheFolderLastUsed)
{
    std::filesystem::create_directory(path("tests"));
    writeBytes(path("tests/quiz.txt"), Capitals);
    window.openChoice.reset();
    window.answers = {Replace};
    ASSERT_TRUE(commands.run([&] { commands.open(); }));
    EXPECT_EQ(window.openFolder, ""); // the current folder, as nothing was used yet
    EXPECT_EQ(read("test.txt"), "");

    open("tests/quiz.txt");
    EXPECT_EQ(window.kept["files/folder"], path("tests"));
    window.openChoice.reset();
    ASSERT_TRUE(commands.run([&] { commands.open(); }));
    EXPECT_EQ(window.openFolder, path("tests"));
    EXPECT_EQ(readBytes(path("tests/test.txt")), Capitals);

    // The next run: the save dialog of a new test proposes test.txt there.
    FakeWindow next;
    next.kept = window.kept;
    Commands nextCommands(next, fs);
    next.typeAtStart("New");
    ASSERT_TRUE(nextCommands.run([&] { nextCommands.create(); }));
    EXPECT_EQ(next.proposedName, path("tests") + PathSeparator + "test.txt");

    // A folder that is gone: the current folder again. The root keeps its separator.
    std::filesystem::remove_all(path("tests"));
    window.openChoice = "/no such file.txt";
    EXPECT_FALSE(commands.run([&] { commands.open(); }));
    EXPECT_EQ(window.kept["files/folder"], "/");
    window.kept["files/folder"] = path("tests");
    window.openChoice.reset();
    window.answers = {Replace};
    ASSERT_TRUE(commands.run([&] { commands.open(); }));
    EXPECT_EQ(window.openFolder, "");
    EXPECT_EQ(read("test.txt"), Capitals);
    EXPECT_EQ(fs.openHandles(), 0);
}

// Create checks the saved file as orbelin-convert --check does and says what to fix.
TEST_F(CommandsTest, CreateReportsWhatToFix)
{
    std::string many = "Many\r\n";
    for (int i = 1; i <= 12; ++i) {
        many += "?Q\r\nab\r\ncd\r\n\r\n";
    }
    many += "=0: none\r\n";
    std::vector<std::string> tenOfTwelve;
    for (int i = 0; i < 10; ++i) {
        tenOfTwelve.push_back("Строка " + std::to_string(2 + 4 * i) +
                              ", предупреждение: у вопроса нет правильного ответа");
    }
    tenOfTwelve.push_back("И ещё 2."); // no band warning: questions without a correct answer do not score
    const struct
    {
        const char* name;
        std::string file;
        std::vector<std::string> lines; // the notice's lines after its first, as far as given; none: no notice
        std::uint64_t caretLine;        // 0: not moved
    } cases[] = {
        {"no empty line between two questions",
         "Capitals\r\n?Capital of France\r\nLyon\r\n+Paris\r\nNice\r\n?Capital of Italy\r\n+Rome\r\nMilan\r\n\r\n"
         "=0: try again\r\n=1-2: well done\r\n",
         {"Строка 7, ошибка: этот правильный ответ указывает на кнопку, которой на странице нет"},
         7},
        {"an empty first line: the title is lost",
         "\r\nCapitals\r\n?Capital of France\r\nLyon\r\n+Paris\r\nNice\r\n\r\n=0: x\r\n=1: y\r\n",
         {"Строка 1, ошибка: первая строка пуста, а название теста стоит во второй",
          "Строка 2, предупреждение: ответ стоит до первого вопроса",
          "Строка 5, ошибка: страница засчитает не этот ответ, а ответ в строке 6"},
         1},
        {"a clean test: no notice", Capitals, {}, 0},
        {"notes on the bytes are left out", Capitals + "\x1A\r\n", {}, 0},
        {"ten findings at most, then how many more", many, tenOfTwelve, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.notices.clear();
        window.caretLine = 0;
        writeBytes(path("quiz.txt"), c.file);
        open("quiz.txt");
        ASSERT_TRUE(create());
        EXPECT_TRUE(has(read("quiz.htm"), "</HTML>")); // the page is written all the same
        ASSERT_EQ(window.notices.size(), c.lines.empty() ? 0u : 1u);
        if (!c.lines.empty()) {
            const std::vector<std::string> shown = split(window.notices[0], '\n');
            ASSERT_EQ(shown.size(), c.lines.size() + 1);
            EXPECT_EQ(shown[0], "Тест создан, но в нём есть что исправить:\r");
            for (std::size_t i = 0; i < c.lines.size(); ++i) {
                EXPECT_TRUE(shown[i + 1].starts_with(c.lines[i])) << shown[i + 1];
            }
        }
        EXPECT_EQ(window.caretLine, c.caretLine);
    }
}

// Every failure ends the command in the error box and leaves what the table says.

// A file too large to write for every row: made when a row opens it. More than the pane takes.
const char* const HugeFile = "huge.txt";

struct FailureRow
{
    const char* name;
    // Before the command. Every row's folder has quiz.txt, quiz.htm (both the capitals example),
    // gone/quiz.txt, cp1251.txt, other.txt and the folder "folder".
    const char* opened = nullptr;  // opened through the dialog; none: a fresh window
    const char* removed = nullptr; // a folder removed after the open
    bool testTxtIsAFolder = false;
    bool pageIsAFolder = false;       // quiz.htm
    const char* typed = nullptr;      // at the end of the source pane
    std::vector<Answer> answers = {}; // of the question boxes, in turn
    const char* saveAs = nullptr;     // the save dialog's answer
    bool diskFull = false;            // every write fails
    // The command: Open with a file chooses it in the open dialog; without one, the dialog is cancelled.
    Step command;
    // %1 the row's folder and a separator, %s a separator; empty: the character and the file are named.
    const char* message;
    // Beneath the message, in the window's language: the file and what to do (%1, %s as above);
    // none: the message is all.
    const char* help = nullptr;
    // The box is the question that offers another place ("Сохранить как…"), answered Cancel.
    bool offersSaveAs = false;
};

// clang-format off
const FailureRow failureRows[] = {
    {.name = "open: the chosen file does not exist", .opened = "quiz.txt",
     .command = {Do::Open, "missing.txt"}, .message = "Cannot open file %1missing.txt.",
     .help = "Файл %1missing.txt: такого файла нет. Проверьте имя и папку в окне «Открыть»."},
    {.name = "open: the chosen file is a folder", .opened = "quiz.txt",
     .command = {Do::Open, "folder"}, .message = "Cannot open file %1folder.",
     .help = "Файл %1folder: это не обычный файл"},
    {.name = "open: more than the pane takes", .opened = "quiz.txt",
     .command = {Do::Open, "huge.txt"}, .message = "Text exceeds memo capacity."},
    {.name = "cancel: test.txt cannot be created", .testTxtIsAFolder = true, .answers = {Cancel},
     .command = CancelOpen, .message = "Cannot create file test.txt.",
     .help = "Файл test.txt: в него нельзя писать", .offersSaveAs = true},
    {.name = "create: the file chosen in the save dialog cannot be created", .answers = {Cancel},
     .saveAs = "nowhere/new.txt", .command = Create, .message = "Cannot create file %1nowhere%snew.txt.",
     .help = "Файл %1nowhere%snew.txt: папки, в которой он должен лежать, нет", .offersSaveAs = true},
    {.name = "open: the edits cannot be saved first, nor where the teacher chose", .opened = "gone/quiz.txt",
     .removed = "gone", .typed = "x", .answers = {Save, SaveAs, Cancel}, .saveAs = "nowhere/new.txt",
     .command = OpenOther, .message = "Cannot create file %1nowhere%snew.txt.",
     .help = "Файл %1nowhere%snew.txt: папки", .offersSaveAs = true},
    {.name = "close: the edits cannot be saved", .opened = "gone/quiz.txt", .removed = "gone", .typed = "x",
     .answers = {Save, SaveAs, Cancel}, .saveAs = "nowhere/new.txt", .command = Close,
     .message = "Cannot create file %1nowhere%snew.txt.", .offersSaveAs = true},
    {.name = "create: the folder is gone, and so is the one chosen", .opened = "gone/quiz.txt", .removed = "gone",
     .answers = {SaveAs, Cancel}, .saveAs = "nowhere/new.txt",
     .command = Create, .message = "Cannot create file %1nowhere%snew.txt.", .offersSaveAs = true},
    {.name = "create: a character the file's encoding lacks", .opened = "cp1251.txt", .typed = "中",
     .command = Create, .message = ""},
    {.name = "create: the page is the question file", .opened = "quiz.htm",
     .command = Create, .message = "I/O error 32.",
     .help = "Файл %1quiz.htm: страница теста записывается в файл с тем же именем, а он открыт здесь как файл "
             "вопросов. Откройте вместо страницы (.htm) файл вопросов (.txt), из которого она сделана."},
    {.name = "create: the page cannot be written", .opened = "quiz.txt", .pageIsAFolder = true,
     .command = Create, .message = "File access denied.", .help = "Файл %1quiz.htm: в него нельзя писать"},
    {.name = "create: the disk is full", .opened = "quiz.txt", .typed = "x", .answers = {Cancel}, .diskFull = true,
     .command = Create, .message = "Stream write error.",
     .help = "Файл %1quiz.txt: на диске не хватает места. Освободите место или сохраните текст на другом диске "
             "или флешке.", .offersSaveAs = true},
};
// clang-format on

TEST_F(CommandsTest, Failures)
{
    for (const FailureRow& row : failureRows) {
        SCOPED_TRACE(row.name);
        TempDir rowDir;
        std::filesystem::current_path(rowDir.root());
        const auto at = [&](const std::string& name) {
            return (rowDir.root() / std::filesystem::path(name)).make_preferred().string();
        };
        FillingDisk disk;
        FakeWindow fresh;
        Commands rowCommands(fresh, disk);
        writeBytes(at("quiz.txt"), Capitals);
        writeBytes(at("quiz.htm"), Capitals);
        std::filesystem::create_directory(rowDir.root() / "gone");
        std::filesystem::create_directory(rowDir.root() / "folder");
        writeBytes(at("gone/quiz.txt"), Capitals);
        writeBytes(at("cp1251.txt"), "\xD2\xE5\xF1\xF2\r\n"); // "Тест" in Windows-1251
        writeBytes(at("other.txt"), "Other\r\n");
        if (row.command.file && row.command.file == std::string(HugeFile)) {
            writeBytes(at(HugeFile), std::string(9 * 1024 * 1024, 'x'));
        }
        if (row.opened) {
            fresh.openChoice = at(row.opened);
            rowCommands.open();
            ASSERT_TRUE(fresh.errors.empty());
        }
        if (row.removed) {
            std::filesystem::remove_all(rowDir.root() / row.removed);
        }
        if (row.testTxtIsAFolder) {
            std::filesystem::create_directory(rowDir.root() / "test.txt");
        }
        if (row.pageIsAFolder) {
            std::filesystem::remove(rowDir.root() / "quiz.htm");
            std::filesystem::create_directory(rowDir.root() / "quiz.htm");
        }
        if (row.typed) {
            fresh.typeAtEnd(row.typed);
        }
        fresh.answers.assign(row.answers.begin(), row.answers.end());
        if (row.saveAs) {
            fresh.saveChoice = at(row.saveAs);
        }
        disk.full = row.diskFull;
        fresh.panes[1] = "page before";
        const std::string fileNameBefore = rowCommands.fileName();
        const std::string paneBefore = fresh.source();
        const std::string questionFileBefore =
            fileNameBefore.empty() || !std::filesystem::exists(fileNameBefore) ? Missing : readBytes(fileNameBefore);
        bool ran = false;
        switch (row.command.command) {
        case Do::Open:
            fresh.openChoice = row.command.file ? std::optional(at(row.command.file)) : std::nullopt;
            ran = rowCommands.run([&] { rowCommands.open(); });
            break;
        case Do::Create:
            ran = rowCommands.run([&] { rowCommands.create(); });
            break;
        case Do::Close: {
            bool mayClose = false; // as the window keeps it when the command fails
            ran = rowCommands.run([&] { mayClose = rowCommands.settleChanges(); });
            EXPECT_FALSE(mayClose);
            break;
        }
        case Do::Give:
            ran = rowCommands.run([&] { rowCommands.openGivenFile(at(row.command.file)); });
            break;
        }
        EXPECT_FALSE(ran);
        EXPECT_TRUE(fresh.answers.empty());
        const auto expand = [&](std::string text) {
            for (std::size_t i; (i = text.find("%s")) != std::string::npos;) {
                text.replace(i, 2, 1, PathSeparator);
            }
            if (const std::size_t i = text.find("%1"); i != std::string::npos) {
                text.replace(i, 2, rowDir.root().string() + PathSeparator);
            }
            return text;
        };
        const std::string message = expand(row.message);
        std::string shown;
        if (row.offersSaveAs) {
            EXPECT_TRUE(fresh.errors.empty());
            ASSERT_FALSE(fresh.questions.empty());
            shown = fresh.questions.back();
            EXPECT_TRUE(shown.ends_with("\r\n\r\nСохранить текст в другом месте?")) << shown;
        } else {
            ASSERT_EQ(fresh.errors.size(), 1u);
            shown = fresh.errors[0];
        }
        if (message.empty()) {
            EXPECT_TRUE(has(shown, "中") && has(shown, fileNameBefore)) << shown;
        } else if (!row.help && !row.offersSaveAs) {
            EXPECT_EQ(shown, message);
        } else {
            EXPECT_TRUE(shown.starts_with(message + "\r\n")) << shown;
            EXPECT_TRUE(!row.help || has(shown, expand(row.help))) << shown;
        }
        EXPECT_EQ(rowCommands.fileName(), fileNameBefore);
        EXPECT_EQ(fresh.source(), paneBefore);
        EXPECT_EQ(fresh.panes[1], "page before");
        // The question file is never left shortened: as before, or the pane's text when the save was done.
        if (questionFileBefore != Missing && std::filesystem::exists(fileNameBefore)) {
            const std::string now = readBytes(fileNameBefore);
            EXPECT_TRUE(now == questionFileBefore || now == paneBefore);
        }
        if (row.command.command == Do::Create && fileNameBefore.empty()) {
            EXPECT_EQ(fresh.saveDialogs, 1);
        }
        EXPECT_EQ(disk.openHandles(), 0);
        std::filesystem::current_path(dir.root());
    }
}

// A Russian test as files from other systems and DOS hold it.
const char* const KoiText = "Столицы Европы\r\n?Столица Франции\r\nЛион\r\n+Париж\r\n";
const std::string Koi8r = "\xF3\xD4\xCF\xCC\xC9\xC3\xD9 \xE5\xD7\xD2\xCF\xD0\xD9\r\n?\xF3\xD4\xCF\xCC\xC9\xC3\xC1 "
                          "\xE6\xD2\xC1\xCE\xC3\xC9\xC9\r\n\xEC\xC9\xCF\xCE\r\n+\xF0\xC1\xD2\xC9\xD6\r\n";
const std::string Cp866 = "\x91\xE2\xAE\xAB\xA8\xE6\xEB \x85\xA2\xE0\xAE\xAF\xEB\r\n?\x91\xE2\xAE\xAB\xA8\xE6\xA0 "
                          "\x94\xE0\xA0\xAD\xE6\xA8\xA8\r\n\x8B\xA8\xAE\xAD\r\n+\x8F\xA0\xE0\xA8\xA6\r\n";

// "Тест\r\n?Q\r\n" as Notepad's "Unicode" and "Unicode big endian" save it.
const std::string utf16le("\xFF\xFE\x22\x04\x35\x04\x41\x04\x42\x04\r\0\n\0?\0Q\0\r\0\n\0", 22);
const std::string utf16be("\xFE\xFF\x04\x22\x04\x35\x04\x41\x04\x42\0\r\0\n\0?\0Q\0\r\0\n", 22);

// What comes from a file goes back to it byte for byte.
TEST_F(CommandsTest, BytesRoundTrip)
{
    std::string all;
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n') {
            all += char(b);
        }
    }
    const struct
    {
        const char* name;
        std::string file;
        std::string saved; // after open and create
        std::string shown; // the pane's first line as the user reads it; empty: not checked
    } cases[] = {
        {"every byte in Windows-1251", all + "\r\n", all + "\r\n", ""},
        {"Russian in Windows-1251", "\xD2\xE5\xF1\xF2\r\n?\xC2\xEE\xEF\xF0\xEE\xF1",
         "\xD2\xE5\xF1\xF2\r\n?\xC2\xEE\xEF\xF0\xEE\xF1", "Тест"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFТест\r\n?Вопрос\r\n", "\xEF\xBB\xBFТест\r\n?Вопрос\r\n",
         "\xEF\xBB\xBFТест"},
        {"LF only keeps LF", "T\n?Q\n+A\n", "T\n?Q\n+A\n", "T"},
        {"CR only keeps CR", "T\r?Q\r+A", "T\r?Q\r+A", "T"},
        {"mixed: the first line end for all", "T\r\n?Q\n+A\r\rB\n\r", "T\r\n?Q\r\n+A\r\n\r\nB\r\n\r\n", "T"},
        {"mixed, LF first", "T\n?Q\r\n+A", "T\n?Q\n+A", "T"},
        {"no final line break", "T\r\n?Q", "T\r\n?Q", "T"},
        {"UTF-16 LE with its byte-order mark", utf16le, utf16le, "\uFEFFТест"},
        {"UTF-16 BE with its byte-order mark", utf16be, utf16be, "\uFEFFТест"},
        {"UTF-16 LE without a mark", utf16le.substr(2), utf16le.substr(2), "Тест"},
        {"UTF-16 BE without a mark", utf16be.substr(2), utf16be.substr(2), "Тест"},
        {"Ctrl-Z is ordinary", "T\r\n\x1A?Q\r\n", "T\r\n\x1A?Q\r\n", "T"},
        {"no-break space in UTF-8", "T\xC2\xA0x\r\n", "T\xC2\xA0x\r\n", "T\xC2\xA0x"},
        {"KOI8-R", Koi8r, Koi8r, "Столицы Европы"},
        {"CP866", Cp866, Cp866, "Столицы Европы"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.errors.clear();
        writeBytes(path("quiz.txt"), c.file);
        open("quiz.txt");
        // No page is made from these: the file is kept as it is when the teacher declines UTF-8.
        if (givesNoPage(commands.encoding(Pane::Source))) {
            window.answers.push_back(Cancel);
        }
        if (!c.shown.empty()) {
            EXPECT_EQ(window.source().substr(0, window.source().find("\r\n")), c.shown);
        }
        // These files are no tests a teacher would write: the checker's notice may come, no error box.
        EXPECT_TRUE(create()) << (window.errors.empty() ? "" : window.errors[0]);
        EXPECT_EQ(visible(read("quiz.txt")), visible(c.saved));
    }
}

// A UTF-16, KOI8-R or CP866 file is saved whole, but gives no page, which is made from bytes it
// cannot show: the window offers to save it as UTF-8, the same text, and then makes the page.
TEST_F(CommandsTest, AFileNoPageComesFromIsSavedAsUtf8WhenTheTeacherSays)
{
    const struct
    {
        const char* name;
        std::string file;
        const char* encoding;
        const char* utf8; // the file as UTF-8
    } cases[] = {
        {"UTF-16 LE", utf16le, "UTF-16", "\xEF\xBB\xBFТест\r\n?Q\r\n"},
        {"UTF-16 BE", utf16be, "UTF-16", "\xEF\xBB\xBFТест\r\n?Q\r\n"},
        {"UTF-16 LE without a mark", utf16le.substr(2), "UTF-16", "Тест\r\n?Q\r\n"},
        {"UTF-16 BE without a mark", utf16be.substr(2), "UTF-16", "Тест\r\n?Q\r\n"},
        {"KOI8-R", Koi8r, "KOI8-R", KoiText},
        {"CP866", Cp866, "CP866", KoiText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.notices.clear();
        window.questions.clear();
        std::filesystem::remove(dir.root() / "quiz.htm");
        writeBytes(path("quiz.txt"), c.file);
        open("quiz.txt");
        // The 8-bit ones are named at once; UTF-16 when a page is asked for.
        EXPECT_EQ(window.notices.size(), std::string(c.encoding) == "UTF-16" ? 0u : 1u);
        if (!window.notices.empty()) {
            EXPECT_EQ(window.notices[0],
                      "Файл quiz.txt записан в кодировке " + std::string(c.encoding) +
                          ". Окно показывает его в ней и сохранит в ней же.\r\nСтраницу теста из "
                          "такого файла не сделать: «Создать тест» предложит сохранить его в UTF-8.");
        }
        window.notices.clear();
        window.answers = {Cancel};
        EXPECT_TRUE(create());
        EXPECT_EQ(read("quiz.txt"), c.file);
        EXPECT_EQ(read("quiz.htm"), Missing);
        ASSERT_EQ(window.questions.size(), 1u);
        EXPECT_EQ(window.questions[0], toUtf8Question(path("quiz.txt"), commands.encoding(Pane::Source)));
        EXPECT_TRUE(has(window.questions[0], c.encoding));

        window.answers = {SaveAsUtf8};
        EXPECT_TRUE(create());
        EXPECT_EQ(visible(read("quiz.txt")), visible(c.utf8));
        EXPECT_EQ(commands.encoding(Pane::Source), PaneEncoding::Utf8);
        EXPECT_TRUE(has(read("quiz.htm"), "</HTML>"));
        EXPECT_FALSE(window.changed[0]);
        EXPECT_TRUE(window.answers.empty());
    }
}

// A file renamed, moved or deleted while the window shows it is not written again under its old
// name, which would leave two copies: the teacher chooses where the text goes.
TEST_F(CommandsTest, ARenamedOrDeletedFileIsNoticedBeforeTheSave)
{
    const struct
    {
        const char* name;
        bool renamed; // else deleted
        std::deque<Answer> answers;
        std::optional<std::string> saveChoice; // in the dialog
        const char* current;                   // the current file afterwards
        bool paged;                            // a page was made
    } cases[] = {
        {"renamed, saved where the teacher chose", true, {SaveAs}, "moved.txt", "moved.txt", true},
        {"renamed, saved under the old name again", true, {SaveAs}, "quiz.txt", "quiz.txt", true},
        {"deleted, the question cancelled", false, {Cancel}, std::nullopt, "quiz.txt", false},
        {"deleted, the dialog cancelled", false, {SaveAs}, std::nullopt, "quiz.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"quiz.txt", "quiz.htm", "renamed.txt", "moved.txt", "moved.htm"}) {
            std::filesystem::remove(dir.root() / name);
        }
        writeBytes(path("quiz.txt"), Capitals);
        window.setPaneUnchanged(Pane::Source);
        open("quiz.txt");
        window.typeAtEnd("=2: top");
        if (c.renamed) {
            std::filesystem::rename(dir.root() / "quiz.txt", dir.root() / "renamed.txt");
        } else {
            std::filesystem::remove(dir.root() / "quiz.txt");
        }
        window.questions.clear();
        window.answers = c.answers;
        window.saveChoice = c.saveChoice ? std::optional(path(*c.saveChoice)) : std::nullopt;
        window.saveDialogs = 0;
        EXPECT_TRUE(create());
        ASSERT_EQ(window.questions.size(), 1u);
        EXPECT_EQ(window.questions[0], "Файла quiz.txt больше нет там, откуда он открыт: его переименовали, "
                                       "перенесли или удалили.\r\nВыберите, куда сохранить текст из окна.");
        EXPECT_EQ(window.saveDialogs, c.answers.front() == SaveAs ? 1 : 0);
        if (window.saveDialogs == 1) {
            EXPECT_EQ(window.proposedName, path("quiz.txt"));
        }
        EXPECT_EQ(commands.fileName(), path(c.current));
        EXPECT_EQ(read(c.renamed ? "renamed.txt" : "quiz.txt"), c.renamed ? Capitals : Missing);
        if (c.paged) {
            EXPECT_EQ(read(c.current), Capitals + "=2: top");
            EXPECT_NE(read(pageName(c.current)), Missing);
        }
        EXPECT_EQ(window.changed[0], !c.paged);
    }
}

// "Сохранить как…" saves the pane where the teacher chooses, in the file's own form, and that file
// is current from then on.
TEST_F(CommandsTest, SaveAsWritesThePaneElsewhereAndMakesItCurrent)
{
    writeBytes(path("quiz.txt"), "\xD2\xE5\xF1\xF2\n?Q\n"); // "Тест" in Windows-1251, LF line ends
    open("quiz.txt");
    window.panes[1] = "page of quiz.txt";
    window.typeAtEnd("+A");
    window.saveChoice = path("copy.txt");
    ASSERT_TRUE(commands.run([&] { commands.saveAs(); }));
    EXPECT_EQ(read("copy.txt"), "\xD2\xE5\xF1\xF2\n?Q\n+A");
    EXPECT_EQ(read("quiz.txt"), "\xD2\xE5\xF1\xF2\n?Q\n");
    EXPECT_EQ(commands.fileName(), path("copy.txt"));
    EXPECT_FALSE(window.changed[0]);
    EXPECT_EQ(window.panes[1], ""); // the page there was quiz.txt's
    EXPECT_EQ(window.proposedName, path("quiz.txt"));

    // Cancelled, nothing changes; without a file yet, test.txt is proposed.
    window.saveChoice.reset();
    window.typeAtEnd("x");
    ASSERT_TRUE(commands.run([&] { commands.saveAs(); }));
    EXPECT_EQ(commands.fileName(), path("copy.txt"));
    EXPECT_TRUE(window.changed[0]);
    Commands fresh(window, fs);
    ASSERT_TRUE(fresh.run([&] { fresh.saveAs(); }));
    EXPECT_EQ(window.proposedName, path("test.txt"));

    // A save that fails offers another place; the one chosen then holds the text. (A folder took the
    // file's name: no one may write there, the superuser neither.)
    window.setPaneUnchanged(Pane::Source);
    writeBytes(path("held.txt"), Capitals);
    open("held.txt");
    window.typeAtEnd("=2: top");
    std::filesystem::remove(dir.root() / "held.txt");
    std::filesystem::create_directory(dir.root() / "held.txt");
    window.answers = {SaveAs};
    window.saveChoice = path("elsewhere.txt");
    window.questions.clear();
    EXPECT_FALSE(create());
    ASSERT_EQ(window.questions.size(), 1u);
    EXPECT_TRUE(window.questions[0].starts_with("Cannot create file " + path("held.txt") + ".\r\nФайл " +
                                                path("held.txt") + ": в него нельзя писать"))
        << window.questions[0];
    EXPECT_EQ(read("elsewhere.txt"), Capitals + "=2: top");
    EXPECT_EQ(commands.fileName(), path("elsewhere.txt"));
    EXPECT_TRUE(window.errors.empty());
}

TEST_F(CommandsTest, AnEditKeepsEveryOtherByte)
{
    std::string all;
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n') {
            all += char(b);
        }
    }
    writeBytes(path("quiz.txt"), "T\r\n" + all);
    open("quiz.txt");
    window.typeAtStart("Edited ");
    EXPECT_TRUE(create());
    EXPECT_EQ(visible(read("quiz.txt")), visible("Edited T\r\n" + all));
}

// A file the pane cannot hold whole is shown read-only and never written back, until it is mended.
TEST_F(CommandsTest, AFileThePaneCannotHoldWholeIsNeverWritten)
{
    const struct
    {
        const char* name;
        std::string file;
        std::string shown;
        const char* why;
    } cases[] = {
        {"a NUL byte", std::string("T\r\n?Q\0rest\r\n=1: ok", 18), "T\r\n?Q␀rest\r\n=1: ok", "байт NUL"},
        {"UTF-16 of an odd length", utf16le + "x", "\uFEFFТест\r\n?Q\r\n\uFFFD", "UTF-16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path("test.txt"), "older\r\n");
        std::filesystem::remove(dir.root() / "quiz.htm");
        window.notices.clear();
        window.errors.clear();
        writeBytes(path("quiz.txt"), c.file);
        open("quiz.txt");
        EXPECT_EQ(window.source(), c.shown);
        EXPECT_TRUE(window.readOnly[0]);
        ASSERT_EQ(window.notices.size(), 1u);
        EXPECT_TRUE(has(window.notices[0], "Файл quiz.txt открыт только для чтения: ") && has(window.notices[0], c.why))
            << window.notices[0];

        window.typeAtStart("x");
        EXPECT_FALSE(create());
        EXPECT_EQ(window.errors, std::vector<std::string>{"Файл quiz.txt открыт только для чтения: окно показывает "
                                                          "его не целиком, и он не перезаписан."});
        window.openChoice.reset(); // the cancel path's test.txt is not written from it either
        EXPECT_TRUE(commands.run([&] { commands.settleChanges(); }));
        EXPECT_FALSE(commands.run([&] { commands.open(); }));
        EXPECT_EQ(visible(read("quiz.txt")), visible(c.file));
        EXPECT_EQ(read("quiz.htm"), Missing);
        EXPECT_EQ(read("test.txt"), "older\r\n");
        EXPECT_EQ(window.errors.size(), 2u);
        EXPECT_EQ(window.errors.back(), window.errors.front());

        // Mended in another program: the window loads it again on the focus, and it can be edited.
        writeBytes(path("quiz.txt"), Capitals);
        window.notices.clear();
        ASSERT_TRUE(commands.run([&] { commands.reloadIfChangedElsewhere(); }));
        EXPECT_EQ(window.notices,
                  std::vector<std::string>{"Файл quiz.txt изменён другой программой и загружен в окно заново."});
        EXPECT_FALSE(window.readOnly[0]);
        EXPECT_EQ(window.source(), Capitals);
        EXPECT_TRUE(create());
        EXPECT_EQ(fs.openHandles(), 0);
    }
}

// Another program's change to the current file is never overwritten without the user's answer.
TEST_F(CommandsTest, AFileChangedElsewhereIsNotOverwrittenWithoutTheAnswer)
{
    const std::string theirs = Capitals + "=2: theirs\r\n";
    std::string sameSize = Capitals; // as long as the file the pane loaded
    sameSize[0] = 'K';
    const std::string mine = "Mine " + Capitals;
    const struct
    {
        const char* name;
        std::string disk; // what the other program wrote
        Answer answer;
        std::string pane; // afterwards
        std::string file;
        bool page; // the create wrote the page
    } cases[] = {
        {"reload loads the disk's version", theirs, Reload, theirs, theirs, false},
        {"overwrite writes the pane", theirs, Overwrite, mine, mine, true},
        {"cancel changes nothing", theirs, Cancel, mine, theirs, false},
        {"a change of the same size is seen", sameSize, Reload, sameSize, sameSize, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir.root() / "quiz.htm");
        window.questions.clear();
        window.changed[0] = false; // the last row's edits are let go
        writeBytes(path("quiz.txt"), Capitals);
        open("quiz.txt");
        window.typeAtStart("Mine ");
        writeBytes(path("quiz.txt"), c.disk);
        // Written within one tick of the file system's clock, the time may not have moved.
        std::filesystem::last_write_time(path("quiz.txt"),
                                         std::filesystem::last_write_time(path("quiz.txt")) + std::chrono::seconds(2));
        window.answers = {c.answer};
        EXPECT_TRUE(create());
        EXPECT_EQ(window.questions, std::vector<std::string>{"Файл quiz.txt изменён другой программой.\r\nЗагрузить "
                                                             "его заново (текст в окне заменится текстом из файла) "
                                                             "или записать поверх текст из окна?"});
        EXPECT_EQ(window.defaults, std::vector<Answer>{Cancel}); // Enter and Esc keep the window's text
        window.defaults.clear();
        EXPECT_EQ(window.source(), c.pane);
        EXPECT_EQ(read("quiz.txt"), c.file);
        EXPECT_EQ(read("quiz.htm") != Missing, c.page);
        EXPECT_TRUE(window.errors.empty());
        // Once answered with the disk's version or the pane's, the next create asks nothing.
        if (c.answer != Cancel) {
            window.questions.clear();
            EXPECT_TRUE(create());
            EXPECT_TRUE(window.questions.empty());
        }
    }
    // A file only touched, its bytes as they were, is no change.
    writeBytes(path("quiz.txt"), Capitals);
    open("quiz.txt");
    std::filesystem::last_write_time(path("quiz.txt"),
                                     std::filesystem::last_write_time(path("quiz.txt")) + std::chrono::seconds(2));
    window.questions.clear();
    EXPECT_TRUE(create());
    EXPECT_TRUE(window.questions.empty());
    // Nor is a change hidden by keeping the size and the time.
    const auto time = std::filesystem::last_write_time(path("quiz.txt"));
    writeBytes(path("quiz.txt"), sameSize);
    std::filesystem::last_write_time(path("quiz.txt"), time);
    window.answers = {Reload};
    EXPECT_TRUE(create());
    EXPECT_EQ(window.questions.size(), 1u);
    EXPECT_EQ(window.source(), sameSize);
}

// The focus back in the window: an unedited file changed elsewhere is loaded again, once.
TEST_F(CommandsTest, FocusReloadsAnUneditedFileChangedElsewhere)
{
    writeBytes(path("quiz.txt"), "Quiz\n");
    open("quiz.txt");
    const auto focus = [&] { ASSERT_TRUE(commands.run([&] { commands.reloadIfChangedElsewhere(); })); };
    focus();
    EXPECT_TRUE(window.notices.empty()); // unchanged

    writeBytes(path("quiz.txt"), "Quiz, changed\n");
    focus();
    EXPECT_EQ(window.source(), "Quiz, changed\r\n");
    EXPECT_EQ(window.notices.size(), 1u);
    focus();
    EXPECT_EQ(window.notices.size(), 1u); // told once

    // Another program's change that kept the size and the time is seen in the bytes.
    const auto time = std::filesystem::last_write_time(path("quiz.txt"));
    writeBytes(path("quiz.txt"), "Quiz, CHANGED\n");
    std::filesystem::last_write_time(path("quiz.txt"), time);
    focus();
    EXPECT_EQ(window.source(), "Quiz, CHANGED\r\n");
    EXPECT_EQ(window.notices.size(), 2u);
    focus();
    EXPECT_EQ(window.notices.size(), 2u);

    window.typeAtEnd("edit");
    writeBytes(path("quiz.txt"), "Quiz, changed again\n");
    focus();
    EXPECT_EQ(window.source(), "Quiz, CHANGED\r\nedit"); // edits are never dropped on a focus
    EXPECT_EQ(window.notices.size(), 2u);

    window.setPaneUnchanged(Pane::Source);
    std::filesystem::remove(dir.root() / "quiz.txt");
    focus();
    EXPECT_EQ(window.notices.size(), 2u); // a file that is gone is made again by the next create
    EXPECT_TRUE(window.errors.empty());
}

// Every page the preview asks about is there.
class EveryPageExists : public FaultyFileSystem
{
public:
    FileStatus status(const std::string& path) override
    {
        const bool there = path.ends_with("htm") || path == "c:\\progra~1\\intern~1\\iexplore.exe";
        return there ? FileStatus{.kind = FileKind::Regular} : FaultyFileSystem::status(path);
    }
};

TEST_F(CommandsTest, PreviewShowsAndStartsTheCommandLine)
{
    EveryPageExists pages;
    const std::string longPath = "/tmp/" + [] {
        std::string k;
        for (int i = 0; i < 300; ++i) {
            k += "к";
        }
        return k;
    }();
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\tests\\quiz.txt", "C:\\tests\\quiz.htm"},
        {"C:\\tests\\quiz.text", "C:\\tests\\quiz.thtm"},
        {"C:\\tests\\quiz.md", "C:\\tests\\quizhtm"},
        {"C:\\tests\\quiz.t", "C:\\tests\\quihtm"},
        {"C:\\tests\\quiz", "C:\\tests\\qhtm"},
        {"/home/t/my tests/quiz.txt", "/home/t/my tests/quiz.htm"},
        {"/tmp/a;$(x)`y`'q\".txt", "/tmp/a;$(x)`y`'q\".htm"},
        {longPath + ".txt", longPath + ".htm"},
    };
    for (const auto& [fileName, pageName] : cases) {
        SCOPED_TRACE(fileName);
        FakeWindow fresh;
        Commands rowCommands(fresh, pages);
        rowCommands.OpenDialog1.FileName = fileName;
        ASSERT_TRUE(rowCommands.run([&] { rowCommands.preview(); }));
        const std::string commandLine = "c:\\progra~1\\intern~1\\iexplore.exe " + pageName;
        EXPECT_EQ(fresh.notices, std::vector<std::string>{"Просмотр Internet Explorer\r\n" + commandLine});
        EXPECT_EQ(fresh.started, std::vector<std::string>{commandLine});
        EXPECT_TRUE(fresh.opened.empty()); // the browser started: the default one is not asked
    }
}

TEST_F(CommandsTest, PreviewWithoutAPageSaysToCreateItFirst)
{
    writeBytes(path("quiz.txt"), Capitals);
    writeBytes(path("folder.txt"), Capitals);
    std::filesystem::create_directory(path("folder.htm"));
    for (const std::string& fileName : {std::string(), path("quiz.txt"), path("folder.txt")}) {
        SCOPED_TRACE(fileName);
        FakeWindow fresh;
        Commands rowCommands(fresh, fs);
        rowCommands.OpenDialog1.FileName = fileName;
        ASSERT_TRUE(rowCommands.run([&] { rowCommands.preview(); }));
        EXPECT_EQ(fresh.notices, std::vector<std::string>{"Тест ещё не создан, смотреть пока нечего.\r\n"
                                                          "Сначала нажмите кнопку \"Создать тест\"."});
        EXPECT_TRUE(fresh.started.empty() && fresh.opened.empty());
    }
}

// Internet Explorer's command is shown and run only where its program is; otherwise, or when it does
// not start, the default browser opens the page, and when that fails too the user is told its name.
TEST_F(CommandsTest, PreviewFallsBackToTheDefaultBrowserThenTellsTheUser)
{
    writeBytes(path("quiz.htm"), Capitals);
    EveryPageExists withExplorer;
    for (const bool explorerThere : {true, false}) {
        for (const bool defaultOpens : {true, false}) {
            SCOPED_TRACE(std::to_string(explorerThere) + std::to_string(defaultOpens));
            FakeWindow fresh;
            Commands rowCommands(fresh, explorerThere ? static_cast<FileSystem&>(withExplorer) : fs);
            fresh.startResult = 2;
            fresh.browserOpens = defaultOpens;
            rowCommands.OpenDialog1.FileName = path("quiz.txt");
            rowCommands.run([&] { rowCommands.preview(); });
            EXPECT_EQ(fresh.started.size(), explorerThere ? 1u : 0u);
            EXPECT_EQ(fresh.opened, std::vector<std::string>{path("quiz.htm")});
            std::vector<std::string> notices;
            if (explorerThere) {
                notices.push_back("Просмотр Internet Explorer\r\nc:\\progra~1\\intern~1\\iexplore.exe " +
                                  path("quiz.htm"));
            }
            if (!defaultOpens) {
                notices.push_back("Да у Вас батенька, Интернет Explorer найти на компе низя:-(\r\n"
                                  "Выйдите из программы и откройте Проводником файл " +
                                  path("quiz.htm"));
            }
            EXPECT_EQ(fresh.notices, notices);
            EXPECT_TRUE(fresh.errors.empty());
        }
    }
}

TEST_F(CommandsTest, NoticesShowTheirTextAndChangeNothing)
{
    window.source() = "source";
    commands.OpenDialog1.FileName = path("quiz.txt");
    ASSERT_TRUE(commands.run([&] { commands.help(); }));
    ASSERT_TRUE(commands.run([&] { commands.licence(); }));
    ASSERT_EQ(window.notices.size(), 2u);
    EXPECT_TRUE(window.notices[0].starts_with("Преобразование текстового файла\r\nв тест в формате HTML\r\n"));
    for (const std::string& notice : window.notices) {
        EXPECT_TRUE(has(notice, std::string(maker::Email)));
    }
    EXPECT_EQ(window.source(), "source");
    EXPECT_EQ(window.panes[1], "");
    EXPECT_EQ(commands.fileName(), path("quiz.txt"));
    EXPECT_TRUE(window.started.empty());
    EXPECT_TRUE(dir.names().empty());
}

TEST(CommandErrors, ErrorBoxGetsThePeriodRule)
{
    const std::pair<const char*, const char*> cases[] = {
        {"I/O error 32", "I/O error 32."},
        {"Cannot open file /tmp/quiz.txt", "Cannot open file /tmp/quiz.txt."},
        {"Нет файла", "Нет файла."},
        {"/", "/."},
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"(x)", "(x)"},
        {"a-", "a-"},
        {"Cannot create file ", "Cannot create file "},
        {"two\r\n", "two\r\n"},
        {"", ""},
    };
    FakeWindow window;
    Commands commands(window);
    for (const auto& [message, shown] : cases) {
        commands.run([m = std::string(message)] { throw std::runtime_error(m); });
        EXPECT_EQ(window.errors.back(), shown);
    }
    // A command that fails reports that it did not finish; the next one runs as usual.
    EXPECT_FALSE(commands.run([] { throw TextFileError(oscode::FileNotFound); }));
    EXPECT_EQ(window.errors.back(), "File not found.");
    bool nextCommandRan = false;
    EXPECT_TRUE(commands.run([&] { nextCommandRan = true; }));
    EXPECT_TRUE(nextCommandRan);
    EXPECT_EQ(window.errors.back(), "File not found.");
}

} // namespace
