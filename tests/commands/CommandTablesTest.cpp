// The commands' state and failure tables, once for both windows, against a window of plain data.
#include "Commands.h"
#include "FakeWindow.h"
#include "Maker.h"
#include "TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

using namespace orbelin;
using namespace orbelin::test;

namespace {

const std::string Capitals =
    "Capitals\r\n?Capital of France\r\nLyon\r\n+Paris\r\n\r\n=0: try again\r\n=1: well done\r\n";
const std::string Missing = "<missing>";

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
    void answer(const std::string& names)
    {
        static const std::map<std::string, Answer> byName = {{"save", Answer::Save},
                                                             {"dont", Answer::DontSave},
                                                             {"cancel", Answer::Cancel},
                                                             {"replace", Answer::Replace},
                                                             {"keep", Answer::Keep}};
        for (const std::string& name : split(names, ',')) {
            window.answers.push_back(byName.at(name));
        }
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
}

TEST_F(CommandsTest, OpenLoadsTheChosenFileAndTouchesNothingElse)
{
    writeBytes(path("quiz.txt"), "Title\n?Q\r+A\r\n");
    window.panes[1] = "old page";
    open("quiz.txt");
    EXPECT_EQ(commands.fileName(), path("quiz.txt"));
    EXPECT_EQ(window.source(), "Title\r\n?Q\r\n+A\r\n");
    EXPECT_EQ(window.panes[1], "old page");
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

    // Opening another file leaves the page of the last create in the result pane.
    writeBytes(path("other.txt"), "Other\r\n");
    open("other.txt");
    EXPECT_EQ(commands.paneBytes(Pane::Result), page);
    EXPECT_EQ(fs.openHandles(), 0);
}

TEST_F(CommandsTest, CreateWritesTheModernPageWhenTheWindowAsks)
{
    writeBytes(path("quiz.txt"), Capitals);
    open("quiz.txt");
    window.style = PageStyle::Modern;
    ASSERT_TRUE(create());
    EXPECT_TRUE(has(read("quiz.htm"), "<fieldset"));
}

TEST_F(CommandsTest, CancelWritesThePaneIntoTestTxt)
{
    writeBytes(path("test.txt"), "an older test.txt, replaced");
    answer("replace");
    window.openChoice.reset();
    ASSERT_TRUE(commands.run([&] { commands.open(); }));
    ASSERT_EQ(window.notices.size(), 1u);
    EXPECT_EQ(window.notices[0], "Текстовый файл с вопросами не найден.\r\n"
                                 "Создаем файл test.txt, откройте его, пожалуйста!\r\n"
                                 "И потом редактируйте уже его.");
    EXPECT_EQ(read("test.txt"), "\r\n");
    EXPECT_EQ(commands.fileName(), "");
    EXPECT_TRUE(window.answers.empty());
}

// What keeps the teacher's work, row by row of what each command leaves behind.
struct WorkRow
{
    const char* name;
    const char* setup;                                      // "open quiz.txt" or "fresh", then what else is so
    const char* command;                                    // steps, separated by commas
    const char* answers;                                    // of the question boxes, in turn
    const char* current;                                    // the current file afterwards
    const char* pane;                                       // the source pane afterwards
    std::vector<std::pair<const char*, const char*>> files; // name, bytes afterwards ("-": none, "+": some)
};

const WorkRow workRows[] = {
    {"open: edits saved first",
     "open quiz.txt, edit",
     "open other.txt",
     "save",
     "other.txt",
     "Other\r\n",
     {{"quiz.txt", "Edited Quiz\r\n"}, {"quiz.htm", "-"}}},
    {"open: edits let go",
     "open quiz.txt, edit",
     "open other.txt",
     "dont",
     "other.txt",
     "Other\r\n",
     {{"quiz.txt", "Quiz\r\n"}}},
    {"open: question cancelled, no dialog",
     "open quiz.txt, edit",
     "open other.txt",
     "cancel",
     "quiz.txt",
     "Edited Quiz\r\n",
     {{"quiz.txt", "Quiz\r\n"}}},
    {"open: no edits, no question",
     "open quiz.txt",
     "open other.txt",
     "",
     "other.txt",
     "Other\r\n",
     {{"quiz.txt", "Quiz\r\n"}}},
    {"open: edits of a fresh window saved where the save dialog says",
     "fresh, edit, save as new.txt",
     "open other.txt",
     "save",
     "other.txt",
     "Other\r\n",
     {{"new.txt", "Edited \r\n"}, {"new.htm", "-"}}},
    {"cancel: test.txt replaced when the user says so",
     "open quiz.txt",
     "cancel",
     "replace",
     "quiz.txt",
     "Quiz\r\n",
     {{"test.txt", "Quiz\r\n"}}},
    {"cancel: test.txt kept", "open quiz.txt", "cancel", "keep", "quiz.txt", "Quiz\r\n", {{"test.txt", "older\r\n"}}},
    {"cancel: test.txt already holds the pane, no question",
     "open quiz.txt, test.txt holds the pane",
     "cancel",
     "",
     "quiz.txt",
     "Quiz\r\n",
     {{"test.txt", "Quiz\r\n"}}},
    {"cancel: no test.txt yet, no question",
     "open quiz.txt, no test.txt",
     "cancel",
     "",
     "quiz.txt",
     "Quiz\r\n",
     {{"test.txt", "Quiz\r\n"}}},
    {"cancel: edits let go, then into test.txt",
     "open quiz.txt, edit",
     "cancel",
     "dont,replace",
     "quiz.txt",
     "Edited Quiz\r\n",
     {{"quiz.txt", "Quiz\r\n"}, {"test.txt", "Edited Quiz\r\n"}}},
    {"cancel: the edits count as saved in test.txt",
     "open quiz.txt, edit",
     "cancel, close",
     "dont,replace",
     "quiz.txt",
     "Edited Quiz\r\n",
     {{"quiz.txt", "Quiz\r\n"}}},
    {"create: no file yet, saved where the save dialog says",
     "fresh, edit, save as new.txt",
     "create",
     "",
     "new.txt",
     "Edited \r\n",
     {{"new.txt", "Edited \r\n"}, {"new.htm", "+"}}},
    {"given from outside: edits saved first",
     "open quiz.txt, edit",
     "give other.txt",
     "save",
     "other.txt",
     "Other\r\n",
     {{"quiz.txt", "Edited Quiz\r\n"}}},
    {"given from outside: question cancelled",
     "open quiz.txt, edit",
     "give other.txt",
     "cancel",
     "quiz.txt",
     "Edited Quiz\r\n",
     {{"quiz.txt", "Quiz\r\n"}}},
    {"given at start", "fresh", "give other.txt", "", "other.txt", "Other\r\n", {}},
    {"close: edits saved",
     "open quiz.txt, edit",
     "close",
     "save",
     "quiz.txt",
     "Edited Quiz\r\n",
     {{"quiz.txt", "Edited Quiz\r\n"}, {"quiz.htm", "-"}}},
    {"close: edits let go",
     "open quiz.txt, edit",
     "close",
     "dont",
     "quiz.txt",
     "Edited Quiz\r\n",
     {{"quiz.txt", "Quiz\r\n"}}},
    {"close: cancelled, the window stays",
     "open quiz.txt, edit",
     "close",
     "cancel",
     "quiz.txt",
     "Edited Quiz\r\n",
     {{"quiz.txt", "Quiz\r\n"}}},
    {"close: edits saved by create, no question",
     "open quiz.txt, edit",
     "create, close",
     "",
     "quiz.txt",
     "Edited Quiz\r\n",
     {{"quiz.txt", "Edited Quiz\r\n"}, {"quiz.htm", "+"}}},
};

TEST_F(CommandsTest, CommandsKeepTheTeachersWork)
{
    for (const WorkRow& row : workRows) {
        SCOPED_TRACE(row.name);
        TempDir rowDir;
        std::filesystem::current_path(rowDir.root());
        FakeWindow fresh;
        Commands rowCommands(fresh, fs);
        const auto at = [&](const std::string& name) { return rowDir.path(name); };
        const std::string setup = row.setup;
        writeBytes(at("quiz.txt"), "Quiz\r\n");
        writeBytes(at("other.txt"), "Other\r\n");
        if (!has(setup, "no test.txt")) {
            writeBytes(at("test.txt"), has(setup, "test.txt holds the pane") ? "Quiz\r\n" : "older\r\n");
        }
        if (setup.starts_with("open ")) {
            fresh.openChoice = at("quiz.txt");
            rowCommands.open();
        }
        if (has(setup, "edit")) {
            fresh.typeAtStart("Edited ");
        }
        if (has(setup, "save as ")) {
            fresh.saveChoice = at(setup.substr(setup.find("save as ") + 8));
        }
        for (const std::string& name : split(row.answers, ',')) {
            fresh.answers.push_back(name == "save"      ? Answer::Save
                                    : name == "dont"    ? Answer::DontSave
                                    : name == "cancel"  ? Answer::Cancel
                                    : name == "replace" ? Answer::Replace
                                                        : Answer::Keep);
        }
        for (const std::string& step : split(row.command, ',')) {
            const std::string file = step.find(' ') == std::string::npos ? "" : at(step.substr(step.find(' ') + 1));
            if (step.starts_with("open ") || step == "cancel") {
                fresh.openChoice = step == "cancel" ? std::nullopt : std::optional(file);
                rowCommands.run([&] { rowCommands.open(); });
            } else if (step == "create") {
                rowCommands.run([&] { rowCommands.create(); });
            } else if (step == "close") {
                bool mayClose = false;
                rowCommands.run([&] { mayClose = rowCommands.settleChanges(); });
                EXPECT_EQ(mayClose, std::string(row.answers) != "cancel");
            } else if (step.starts_with("give ")) {
                rowCommands.run([&] { rowCommands.openGivenFile(file); });
            }
        }
        EXPECT_TRUE(fresh.answers.empty());
        EXPECT_TRUE(fresh.errors.empty()) << (fresh.errors.empty() ? "" : fresh.errors[0]);
        EXPECT_EQ(rowCommands.fileName(), std::string(row.current).empty() ? "" : at(row.current));
        EXPECT_EQ(fresh.source(), row.pane);
        for (const auto& [name, bytes] : row.files) {
            const bool exists = std::filesystem::exists(rowDir.root() / name);
            if (std::string(bytes) == "+") {
                EXPECT_TRUE(exists) << name;
            } else {
                EXPECT_EQ(exists ? readBytes(at(name)) : "-", bytes) << name;
            }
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
    answer("cancel");
    commands.run([&] { commands.settleChanges(); });
    answer("dont,keep");
    window.openChoice.reset();
    commands.run([&] { commands.open(); });
    EXPECT_EQ(window.questions, (std::vector<std::string>{
                                    "Текст вопросов изменён и не сохранён.\r\nСохранить изменения в файле quiz.txt?",
                                    "Текст вопросов изменён и не сохранён.\r\nСохранить изменения в файле quiz.txt?",
                                    "В папке уже есть файл test.txt с другим текстом.\r\nЗаменить его текстом из окна?",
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

// Create checks the saved file as orbelin-convert --check does and says what to fix.
TEST_F(CommandsTest, CreateReportsWhatToFix)
{
    std::string many = "Many\r\n";
    for (int i = 1; i <= 12; ++i) {
        many += "?Q\r\nab\r\ncd\r\n\r\n";
    }
    many += "=0: none\r\n";
    std::vector<std::string> tenOfThirteen;
    for (int i = 0; i < 10; ++i) {
        tenOfThirteen.push_back("Строка " + std::to_string(2 + 4 * i) +
                                ", предупреждение: у вопроса нет правильного ответа");
    }
    tenOfThirteen.push_back("И ещё 3.");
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
         {"Строка 2, предупреждение: ответ стоит до первого вопроса",
          "Строка 5, ошибка: страница засчитает не этот ответ, а ответ в строке 6"},
         2},
        {"a clean test: no notice", Capitals, {}, 0},
        {"notes on the bytes are left out", Capitals + "\x1A\r\n", {}, 0},
        {"ten findings at most, then how many more", many, tenOfThirteen, 2},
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
TEST_F(CommandsTest, Failures)
{
    const struct
    {
        const char* setup;
        const char* command;
        const char*
            message; // %1 the folder and a separator, %s a separator; empty: the character and the file are named
    } cases[] = {
        {"open quiz.txt, choose missing.txt", "open", "Cannot open file %1missing.txt."},
        {"open quiz.txt, choose folder", "open", "Cannot open file %1folder."},
        {"open quiz.txt, choose huge.txt", "open", "Text exceeds memo capacity."},
        {"test.txt is a folder", "cancel", "Cannot create file test.txt."},
        {"", "create", "Cannot create file "},
        {"save as nowhere", "create", "Cannot create file %1nowhere%snew.txt."},
        {"open gone/quiz.txt, remove gone, edit, answer save", "open", "Cannot create file %1gone%squiz.txt."},
        {"open gone/quiz.txt, remove gone, edit, answer save", "close", "Cannot create file %1gone%squiz.txt."},
        {"open gone/quiz.txt, remove gone", "create", "Cannot create file %1gone%squiz.txt."},
        {"open cp1251.txt, type 中", "create", ""},
        {"open quiz.htm", "create", "I/O error 32."},
        {"open quiz.txt, quiz.htm is a folder", "create", "File access denied."},
        {"open dense.txt", "create", "Text exceeds memo capacity."},
        {"open quiz.txt, edit, the disk is full", "create", "Stream write error."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.setup) + " / " + c.command);
        TempDir rowDir;
        std::filesystem::current_path(rowDir.root());
        const auto at = [&](const std::string& name) {
            return (rowDir.root() / std::filesystem::path(name)).make_preferred().string();
        };
        const std::string setup = c.setup;
        FillingDisk disk;
        FakeWindow fresh;
        Commands rowCommands(fresh, disk);
        writeBytes(at("quiz.txt"), Capitals);
        writeBytes(at("quiz.htm"), Capitals);
        std::filesystem::create_directory(rowDir.root() / "gone");
        std::filesystem::create_directory(rowDir.root() / "folder");
        writeBytes(at("gone/quiz.txt"), Capitals);
        writeBytes(at("cp1251.txt"), "\xD2\xE5\xF1\xF2\r\n"); // "Тест" in Windows-1251
        if (has(setup, "dense.txt")) {                        // a page of more than 8 MiB: many short answers
            std::string dense = "Dense\r\n";
            while (dense.size() < (1 << 20)) {
                dense += "?Q\r\nab\r\n+cd\r\nef\r\n\r\n";
            }
            writeBytes(at("dense.txt"), dense);
        }
        if (setup.starts_with("open ")) {
            fresh.openChoice = at(split(setup, ',')[0].substr(5));
            rowCommands.open();
            ASSERT_TRUE(fresh.errors.empty());
        }
        if (has(setup, "huge.txt")) {
            writeBytes(at("huge.txt"), std::string(9 * 1024 * 1024, 'x'));
        }
        if (has(setup, "remove gone")) {
            std::filesystem::remove_all(rowDir.root() / "gone");
        }
        if (has(setup, "test.txt is a folder")) {
            std::filesystem::create_directory(rowDir.root() / "test.txt");
        }
        if (has(setup, "quiz.htm is a folder")) {
            std::filesystem::remove(rowDir.root() / "quiz.htm");
            std::filesystem::create_directory(rowDir.root() / "quiz.htm");
        }
        if (has(setup, "type 中")) {
            fresh.typeAtEnd("中");
        }
        if (has(setup, "edit")) {
            fresh.typeAtStart("x");
        }
        if (has(setup, "answer save")) {
            fresh.answers.push_back(Answer::Save);
        }
        if (has(setup, "save as ")) {
            fresh.saveChoice = at("nowhere/new.txt");
        }
        if (has(setup, "the disk is full")) {
            disk.full = true;
        }
        fresh.panes[1] = "page before";
        const std::string fileNameBefore = rowCommands.fileName();
        const std::string paneBefore = fresh.source();
        const std::string questionFileBefore =
            fileNameBefore.empty() || !std::filesystem::exists(fileNameBefore) ? Missing : readBytes(fileNameBefore);
        const std::string command = c.command;
        if (command == "open") {
            fresh.openChoice =
                has(setup, "choose ") ? std::optional(at(setup.substr(setup.find("choose ") + 7))) : std::nullopt;
        }
        if (command == "cancel") {
            fresh.openChoice.reset();
        }
        bool ran = false;
        if (command == "close") {
            bool mayClose = false; // as the window keeps it when the command fails
            ran = rowCommands.run([&] { mayClose = rowCommands.settleChanges(); });
            EXPECT_FALSE(mayClose);
        } else {
            ran = rowCommands.run([&] { command == "create" ? rowCommands.create() : rowCommands.open(); });
        }
        EXPECT_FALSE(ran);
        EXPECT_TRUE(fresh.answers.empty());
        ASSERT_EQ(fresh.errors.size(), 1u);
        std::string message = c.message;
        const std::string folder = rowDir.root().string() + PathSeparator;
        for (std::size_t i; (i = message.find("%s")) != std::string::npos;) {
            message.replace(i, 2, 1, PathSeparator);
        }
        if (const std::size_t i = message.find("%1"); i != std::string::npos) {
            message.replace(i, 2, folder);
        }
        if (message.empty()) {
            EXPECT_TRUE(has(fresh.errors[0], "中") && has(fresh.errors[0], fileNameBefore)) << fresh.errors[0];
        } else {
            EXPECT_EQ(fresh.errors[0], message);
        }
        EXPECT_EQ(rowCommands.fileName(), fileNameBefore);
        EXPECT_EQ(fresh.source(), paneBefore);
        EXPECT_EQ(fresh.panes[1], "page before");
        // The question file is never left shortened: as before, or the pane's text when the save was done.
        if (questionFileBefore != Missing && std::filesystem::exists(fileNameBefore)) {
            const std::string now = readBytes(fileNameBefore);
            EXPECT_TRUE(now == questionFileBefore || now == paneBefore);
        }
        if (has(setup, "dense.txt")) { // the page is complete on disk
            const std::string page = readBytes(at("dense.htm"));
            EXPECT_TRUE(page.ends_with("</HTML>\r\n") && page.size() > (8u << 20));
        }
        if (command == "create" && fileNameBefore.empty()) {
            EXPECT_EQ(fresh.saveDialogs, 1);
        }
        EXPECT_EQ(disk.openHandles(), 0);
        std::filesystem::current_path(dir.root());
    }
}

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
        {"LF only", "T\n?Q\n+A\n", "T\r\n?Q\r\n+A\r\n", "T"},
        {"CR only", "T\r?Q\r+A", "T\r\n?Q\r\n+A", "T"},
        {"mixed", "T\r\n?Q\n+A\r\rB\n\r", "T\r\n?Q\r\n+A\r\n\r\nB\r\n\r\n", "T"},
        {"no final line break", "T\r\n?Q", "T\r\n?Q", "T"},
        {"NUL ends the text", std::string("T\r\n?Q\0rest", 10), "T\r\n?Q", "T"},
        {"Ctrl-Z is ordinary", "T\r\n\x1A?Q\r\n", "T\r\n\x1A?Q\r\n", "T"},
        {"no-break space in UTF-8", "T\xC2\xA0x\r\n", "T\xC2\xA0x\r\n", "T\xC2\xA0x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.errors.clear();
        writeBytes(path("quiz.txt"), c.file);
        open("quiz.txt");
        if (!c.shown.empty()) {
            EXPECT_EQ(window.source().substr(0, window.source().find("\r\n")), c.shown);
        }
        // These files are no tests a teacher would write: the checker's notice may come, no error box.
        EXPECT_TRUE(create()) << (window.errors.empty() ? "" : window.errors[0]);
        EXPECT_EQ(visible(read("quiz.txt")), visible(c.saved));
    }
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

TEST_F(CommandsTest, PreviewShowsAndStartsTheCommandLine)
{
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
        {"", "htm"},
        {"/home/t/my tests/quiz.txt", "/home/t/my tests/quiz.htm"},
        {"/tmp/a;$(x)`y`'q\".txt", "/tmp/a;$(x)`y`'q\".htm"},
        {longPath + ".txt", longPath + ".htm"},
    };
    for (const auto& [fileName, pageName] : cases) {
        SCOPED_TRACE(fileName);
        FakeWindow fresh;
        Commands rowCommands(fresh, fs);
        rowCommands.OpenDialog1.FileName = fileName;
        ASSERT_TRUE(rowCommands.run([&] { rowCommands.preview(); }));
        const std::string commandLine = "c:\\progra~1\\intern~1\\iexplore.exe " + pageName;
        EXPECT_EQ(fresh.notices, std::vector<std::string>{"Просмотр Internet Explorer\r\n" + commandLine});
        EXPECT_EQ(fresh.started, std::vector<std::string>{commandLine});
        EXPECT_TRUE(fresh.opened.empty()); // the browser started: the default one is not asked
    }
}

TEST_F(CommandsTest, PreviewFallsBackToTheDefaultBrowserThenTellsTheUser)
{
    for (const bool defaultOpens : {true, false}) {
        SCOPED_TRACE(defaultOpens);
        FakeWindow fresh;
        Commands rowCommands(fresh, fs);
        fresh.startResult = 2;
        fresh.browserOpens = defaultOpens;
        rowCommands.OpenDialog1.FileName = path("quiz.txt");
        rowCommands.run([&] { rowCommands.preview(); });
        EXPECT_EQ(fresh.opened, std::vector<std::string>{path("quiz.htm")});
        ASSERT_EQ(fresh.notices.size(), defaultOpens ? 1u : 2u);
        EXPECT_TRUE(fresh.notices[0].starts_with("Просмотр Internet Explorer\r\n"));
        if (!defaultOpens) {
            EXPECT_EQ(fresh.notices[1], "Да у Вас батенька, Интернет Explorer найти на компе низя:-(\r\n"
                                        "Выйдите из программы и откройте Проводником файл имя_текста.htm");
        }
        EXPECT_TRUE(fresh.errors.empty());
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
    EXPECT_EQ(window.panes[1], "\r\n");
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
    bool after = false;
    EXPECT_FALSE(commands.run([&] {
        throw TextFileError(oscode::FileNotFound);
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_EQ(window.errors.back(), "File not found.");
}

} // namespace
