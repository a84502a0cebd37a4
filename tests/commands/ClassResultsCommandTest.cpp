// "Результаты класса…": the pupils' codes, from a file or pasted, marked against the question file;
// the table and the report beside it, a notice of where they went and which lines gave no result,
// and the report in the browser. Against a window of plain data.
#include "FakeWindow.h"
#include "TestSupport.h"
#include "commands/Commands.h"
#include "commands/Launcher.h"
#include "commands/Notices.h"
#include "commands/PaneText.h"
#include "convert/results/ClassCodes.h"
#include "convert/results/ResultCode.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace orbelin;
using namespace orbelin::test;

namespace {

const std::string Quiz =
    "Capitals\r\n?France\r\nLyon\r\n+Paris\r\n?Italy\r\n+Rome|Roma\r\n=0-1: again\r\n=2: well done\r\n";
const std::string Missing = "<missing>";
using enum Answer;

// The real files, with a count of what is left open, on a computer with Internet Explorer.
class WithExplorer : public FaultyFileSystem
{
public:
    FileStatus status(const std::string& path) override
    {
        return path + " " == BrowserPath ? FileStatus{.kind = FileKind::Regular} : FaultyFileSystem::status(path);
    }
};

class ClassResultsTest : public ::testing::Test
{
protected:
    ClassResultsTest()
    {
        writeBytes(path("quiz.txt"), Quiz);
        window.openChoice = path("quiz.txt");
        EXPECT_TRUE(commands.run([&] { commands.open(); }));
        window.openChoice.reset();
    }

    std::string path(const std::string& name) const { return dir.path(name); }
    std::string read(const std::string& name) const
    {
        return std::filesystem::exists(dir.root() / name) ? readBytes(path(name)) : Missing;
    }
    // A pupil's line as the modern page copies it.
    std::string codeLine(const std::string& name, std::uint64_t choice, std::string typed,
                         const std::string& between = ": ")
    {
        const TestKey key = keyOf(path("quiz.txt"));
        const CodedResult result{1, {{}, {choice, ""}, {0, std::move(typed)}}};
        return name + between + resultCode(key.test, name, key.slots(), result) + "\r\n";
    }
    bool classResults()
    {
        return commands.run([&] { commands.classResults(); });
    }
    std::string written() const
    {
        return "Результаты класса записаны в файлы\r\n" + path("quiz-results.csv") + "\r\n" + path("quiz-results.htm") +
               "\r\n\r\n";
    }
    // How many codes counted and what they did to the class kept beside the question file.
    std::string accepted(int count, int added, int replaced, int unchanged, int pupils) const
    {
        return "Принято кодов: " + std::to_string(count) + ". Добавлено в класс: новых учеников " +
               std::to_string(added) + ", заменено кодов " + std::to_string(replaced) + ", уже были " +
               std::to_string(unchanged) + "; в классе учеников: " + std::to_string(pupils) + ", их коды хранятся в " +
               path("quiz-codes.txt");
    }

    TempDir dir;
    FakeWindow window;
    WithExplorer fs;
    Commands commands{window, fs};
};

TEST_F(ClassResultsTest, CodesFromAFileGiveTheTableAndTheReportBesideTheQuestionFile)
{
    writeBytes(path("codes.txt"), codeLine("Иванова Мария", 2, "roma") + codeLine("Bo", 1, "rome", "\t"));
    window.answers = {CodesFile};
    window.openChoice = path("codes.txt");
    ASSERT_TRUE(classResults()) << window.errors.front();
    ASSERT_EQ(window.questions.size(), 1u);
    EXPECT_TRUE(window.questions[0].starts_with("Откуда взять коды результатов учеников?")) << window.questions[0];
    EXPECT_EQ(window.openFolder, path("quiz.txt").substr(0, path("quiz.txt").size() - 8)) << "the question file's";
    EXPECT_EQ(window.openFilter, "Текстовые файлы|*.txt|Все файлы|*.*");
    EXPECT_EQ(window.notices, std::vector<std::string>{written() + accepted(2, 2, 0, 0, 2)});
    EXPECT_EQ(read("quiz-results.csv"), "\xEF\xBB\xBF\"Имя\",\"Баллы\",\"Из\",\"%\",\"Оценка\",\"Попытка\"\r\n"
                                        "\"Иванова Мария\",2,2,100,\"well done\",1\r\n"
                                        "\"Bo\",1,2,50,\"again\",1\r\n");
    EXPECT_TRUE(read("quiz-results.htm").starts_with("<!DOCTYPE html>"));
    EXPECT_EQ(window.started, std::vector<std::string>{std::string(BrowserPath) + path("quiz-results.htm")});
    EXPECT_TRUE(window.opened.empty());
    EXPECT_EQ(read("quiz.txt"), Quiz);
    EXPECT_EQ(read("quiz.htm"), Missing);
    EXPECT_EQ(window.busy, 0);
    EXPECT_EQ(fs.openHandles(), 0);
}

// Pasted codes are read as a codes file is: the same lines give the same table.
TEST_F(ClassResultsTest, PastedCodesMarkAsTheSameFileDoes)
{
    const std::string codes = codeLine("Ann Lee", 2, "roma") + "\r\n" + codeLine("Bo", 1, "rome", "\t");
    writeBytes(path("codes.txt"), codes);
    window.answers = {CodesFile};
    window.openChoice = path("codes.txt");
    ASSERT_TRUE(classResults());
    const std::string fromFile = read("quiz-results.csv");
    std::filesystem::remove(path("quiz-results.csv"));

    window.answers = {PasteCodes};
    window.texts = {codes};
    ASSERT_TRUE(classResults()) << window.errors.front();
    ASSERT_EQ(window.textPrompts.size(), 1u);
    EXPECT_EQ(window.textPrompts[0], "Вставьте коды учеников, по строке на ученика: «Имя: КОД».");
    EXPECT_EQ(read("quiz-results.csv"), fromFile);
    EXPECT_EQ(window.notices.back(), written() + accepted(2, 0, 0, 2, 2));
    EXPECT_EQ(window.started.size(), 2u);
}

// Every line that gave no result, and a name given again, by its line: the codes file's name before
// it, or "строка" for pasted codes. Ten at most, then how many more.
TEST_F(ClassResultsTest, LinesThatGiveNoResultAreListedByLine)
{
    const std::string good = codeLine("Ann", 2, "rome");
    std::string changed = codeLine("Cy", 1, "rome");
    changed[changed.size() - 4] = changed[changed.size() - 4] == '7' ? '8' : '7';
    const std::string codes = good + "Ann\r\n" + ": 7KQ4\r\n" + "Bo: " + good.substr(5) + changed + "Di: 7KQ4-!\r\n";
    const std::string listed = "\r\n\r\nПроверьте эти строки:\r\n"
                               "{}2: нет кода после имени (пишите: Имя: КОД)\r\n"
                               "{}3: нет имени перед кодом\r\n"
                               "{}4: код не подходит к имени: ошибка в знаке, или это код другого ученика\r\n"
                               "{}5: код не подходит к имени: ошибка в знаке, или это код другого ученика\r\n"
                               "{}6: это не код результата: в нём есть лишние знаки, или он не полный";
    writeBytes(path("codes.txt"), codes);
    for (const bool pasted : {false, true}) {
        SCOPED_TRACE(pasted);
        window.notices.clear();
        window.answers = {pasted ? PasteCodes : CodesFile};
        window.texts = {codes};
        window.openChoice = path("codes.txt");
        ASSERT_TRUE(classResults()) << window.errors.front();
        std::string expected = listed;
        for (std::size_t at; (at = expected.find("{}")) != std::string::npos;) {
            expected.replace(at, 2, pasted ? "строка " : "codes.txt:");
        }
        ASSERT_EQ(window.notices.size(), 1u);
        EXPECT_EQ(window.notices[0],
                  written() + (pasted ? accepted(1, 0, 0, 1, 1) : accepted(1, 1, 0, 0, 1)) + expected);
    }

    // The same name again keeps the later code, and says so.
    window.notices.clear();
    window.answers = {PasteCodes};
    window.texts = {codeLine("Ann", 1, "") + codeLine("Ann", 2, "rome")};
    ASSERT_TRUE(classResults());
    EXPECT_EQ(window.notices, std::vector<std::string>{written() + accepted(1, 0, 0, 1, 1) +
                                                       "\r\n\r\nПроверьте эти строки:\r\n"
                                                       "строка 2: это имя уже было в строке 1; засчитан код "
                                                       "этой строки"});
    EXPECT_TRUE(read("quiz-results.csv").ends_with("\"Ann\",2,2,100,\"well done\",1\r\n"));

    std::string many;
    for (int i = 0; i < 12; ++i) {
        many += "Pupil " + std::to_string(i) + "\r\n";
    }
    window.notices.clear();
    window.answers = {PasteCodes};
    window.texts = {many};
    ASSERT_TRUE(classResults());
    ASSERT_EQ(window.notices.size(), 1u);
    EXPECT_TRUE(window.notices[0].ends_with("строка 10: нет кода после имени (пишите: Имя: КОД)\r\n"
                                            "… и ещё строк: 2"))
        << window.notices[0];
}

// Unsaved edits are saved first, as "Создать тест" saves them; a new band changes nothing a code
// depends on, so the codes of the pages made before still fit.
TEST_F(ClassResultsTest, UnsavedEditsAreSavedFirst)
{
    const std::string codes = codeLine("Ann", 2, "rome");
    window.typeAtEnd("=3: top\r\n");
    window.answers = {PasteCodes};
    window.texts = {codes};
    ASSERT_TRUE(classResults());
    EXPECT_EQ(read("quiz.txt"), Quiz + "=3: top\r\n");
    EXPECT_FALSE(window.changed[0]);
    ASSERT_EQ(window.notices.size(), 1u);
    EXPECT_EQ(window.notices[0].find("строка 1"), std::string::npos) << window.notices[0];
}

// The right answer changed in the window after the pages went out: saved first, the codes are
// marked with the new key, and the notice says how many were made with the old one.
TEST_F(ClassResultsTest, ACodeOfAnotherKeyIsMarkedWithTheNewOneAndSaidToBe)
{
    const std::string codes = codeLine("Ann", 2, "rome") + codeLine("Bo", 1, "rome");
    std::string rekeyed = Quiz;
    rekeyed.replace(rekeyed.find("Lyon\r\n+Paris"), 12, "+Lyon\r\nParis");
    window.source() = rekeyed;
    window.changed[0] = true;
    window.answers = {PasteCodes};
    window.texts = {codes};
    ASSERT_TRUE(classResults()) << window.errors.front();
    EXPECT_EQ(read("quiz.txt"), rekeyed);
    EXPECT_EQ(window.notices, std::vector<std::string>{written() + accepted(2, 2, 0, 0, 2) +
                                                       "\r\n\r\nКодов, сделанных с другим ключом (правильными были "
                                                       "другие ответы): 2; они оценены по ключу, который сейчас в "
                                                       "файле вопросов"});
    EXPECT_TRUE(read("quiz-results.csv").ends_with("\"Ann\",1,2,50,\"again\",1\r\n\"Bo\",2,2,100,\"well done\",1\r\n"));
}

// A run that takes no code leaves yesterday's results and the kept codes as they were, and says
// why; a second class's codes are added to the first's, pasted or not.
TEST_F(ClassResultsTest, NoCodeAcceptedReplacesNothingAndEveryRunAddsToTheClass)
{
    window.answers = {PasteCodes};
    window.texts = {codeLine("Ann", 2, "rome")};
    ASSERT_TRUE(classResults());
    const std::string table = read("quiz-results.csv");
    const std::string report = read("quiz-results.htm");
    const std::string kept = read("quiz-codes.txt");
    EXPECT_NE(kept.find("Ann: "), std::string::npos) << kept;

    writeBytes(path("other.txt"), "Rivers\r\n?Longest\r\n+Nile\r\nAmazon\r\n?Italy\r\n+Rome\r\n");
    const TestKey other = keyOf(path("other.txt"));
    const std::string otherCode = "Bo: " + resultCode(other.test, "Bo", other.slots(), {1, {{}, {1, ""}, {0, "x"}}});
    writeBytes(path("codes.txt"), otherCode + "\r\nCy\r\n");
    for (const Answer from : {PasteCodes, CodesFile}) {
        window.notices.clear();
        window.answers = {from};
        window.texts = {otherCode + "\r\nCy\r\n"};
        window.openChoice = path("codes.txt");
        ASSERT_TRUE(classResults()) << window.errors.front();
        const std::string source = from == PasteCodes ? "Вставленные коды" : path("codes.txt");
        EXPECT_EQ(window.notices,
                  std::vector<std::string>{source +
                                           ": ни один код не принят; файлы результатов не изменены\r\n\r\n"
                                           "Проверьте эти строки:\r\n" +
                                           (from == PasteCodes ? "строка 1: " : "codes.txt:1: ") +
                                           "код от другого теста\r\n" +
                                           (from == PasteCodes ? "строка 2: " : "codes.txt:2: ") +
                                           "нет кода после имени (пишите: Имя: КОД)"});
        EXPECT_EQ(read("quiz-results.csv"), table);
        EXPECT_EQ(read("quiz-results.htm"), report);
        EXPECT_EQ(read("quiz-codes.txt"), kept);
        EXPECT_EQ(window.started.size(), 1u);
    }

    window.notices.clear();
    window.answers = {PasteCodes};
    window.texts = {codeLine("Bo", 1, "roma")};
    ASSERT_TRUE(classResults());
    EXPECT_EQ(window.notices, std::vector<std::string>{written() + accepted(1, 1, 0, 0, 2)});
    EXPECT_EQ(read("quiz-results.csv"), "\xEF\xBB\xBF\"Имя\",\"Баллы\",\"Из\",\"%\",\"Оценка\",\"Попытка\"\r\n"
                                        "\"Ann\",2,2,100,\"well done\",1\r\n"
                                        "\"Bo\",1,2,50,\"again\",1\r\n");
    EXPECT_EQ(fs.openHandles(), 0);
}

// The table or the report chosen as the codes file would be read and then replaced: it is refused.
TEST_F(ClassResultsTest, AResultsFileIsNoCodesFile)
{
    writeBytes(path("quiz-results.csv"), "yesterday's");
    window.answers = {CodesFile};
    window.openChoice = path("quiz-results.csv");
    ASSERT_TRUE(classResults());
    EXPECT_EQ(window.notices,
              std::vector<std::string>{path("quiz-results.csv") +
                                       ": это файл результатов, который записывает этот запуск; коды учеников дайте в "
                                       "другом файле"});
    EXPECT_EQ(read("quiz-results.csv"), "yesterday's");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"quiz-results.csv", "quiz.txt"}));
}

// Cancelled anywhere, nothing is saved, written or started, and nothing is said.
TEST_F(ClassResultsTest, CancelAnywhereChangesNothing)
{
    writeBytes(path("codes.txt"), codeLine("Ann", 2, "rome"));
    const struct
    {
        const char* what;
        Answer answer;
        std::optional<std::string> chosen;
        std::optional<std::string> pasted;
    } cases[] = {
        {"the question", Cancel, {}, {}},
        {"the file dialog", CodesFile, {}, {}},
        {"the box", PasteCodes, {}, std::nullopt},
    };
    window.typeAtEnd("=3: top\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window.answers = {c.answer};
        window.openChoice = c.chosen;
        if (c.answer == PasteCodes) {
            window.texts = {c.pasted};
        }
        ASSERT_TRUE(classResults());
        EXPECT_TRUE(window.answers.empty());
        EXPECT_TRUE(window.texts.empty());
    }
    EXPECT_EQ(read("quiz.txt"), Quiz);
    EXPECT_TRUE(window.changed[0]);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"codes.txt", "quiz.txt"}));
    EXPECT_TRUE(window.notices.empty());
    EXPECT_TRUE(window.errors.empty());
    EXPECT_TRUE(window.started.empty());
}

// Before a question file is open there is nothing to mark the codes against: the notice says what to
// do, and nothing is asked. Codes that are none, or far too many, are said to be so.
TEST_F(ClassResultsTest, NoQuestionFileOrNoCodesSaysWhatToDo)
{
    FakeWindow fresh;
    Commands noFile{fresh, fs};
    fresh.source() = Quiz;
    ASSERT_TRUE(noFile.run([&] { noFile.classResults(); }));
    EXPECT_EQ(fresh.notices,
              std::vector<std::string>{"Сначала откройте файл вопросов, из которого сделаны страницы учеников (кнопка "
                                       "«Открыть»), затем выберите «Результаты класса…»."});
    EXPECT_TRUE(fresh.questions.empty());
    EXPECT_EQ(fresh.saveDialogs, 0);

    const struct
    {
        std::string pasted;
        std::string notice;
    } cases[] = {
        {"", "Кодов нет: ни одной строки «Имя: КОД». Файлы результатов не записаны."},
        {"\r\n  \r\n", "Кодов нет: ни одной строки «Имя: КОД». Файлы результатов не записаны."},
        {std::string(MaxCodesFile + 1, 'A'),
         "Вставленные коды: это не файл кодов: больше 64 МиБ. Файлы результатов не записаны."},
    };
    for (const auto& c : cases) {
        window.notices.clear();
        window.answers = {PasteCodes};
        window.texts = {c.pasted};
        ASSERT_TRUE(classResults());
        EXPECT_EQ(window.notices, std::vector<std::string>{c.notice});
    }
    EXPECT_EQ(dir.names(), std::vector<std::string>{"quiz.txt"});
}

// The pupils' pages came from a file in UTF-8 or Windows-1251: a question file now in UTF-16 or an
// older code page is marked only once it is saved as UTF-8 (the same text), which the window offers
// as "Создать тест" does; "Отмена" leaves the file and writes nothing.
TEST_F(ClassResultsTest, AFileInAnEncodingNoPageComesFromIsOfferedAsUtf8First)
{
    const std::string russian =
        "Столицы\r\n?Франция\r\nЛион\r\n+Париж\r\n?Италия\r\n+Рим|Roma\r\n=0-1: ещё\r\n=2: да\r\n";
    for (const PaneEncoding encoding : {PaneEncoding::Utf16Le, PaneEncoding::Utf16Be, PaneEncoding::Koi8R,
                                        PaneEncoding::Cp866, PaneEncoding::Iso8859_5}) {
        SCOPED_TRACE(std::string(encodingName(encoding)));
        writeBytes(path("quiz.txt"), russian);
        const std::string code = codeLine("Ann", 2, "рим");
        const std::string bytes = encodePane(russian, encoding, "quiz.txt");
        writeBytes(path("quiz.txt"), bytes);
        window.openChoice = path("quiz.txt");
        ASSERT_TRUE(commands.run([&] { commands.open(); }));
        ASSERT_EQ(commands.encoding(Pane::Source), encoding);
        window.notices.clear();
        window.questions.clear();

        window.answers = {PasteCodes, Cancel};
        window.texts = {code};
        ASSERT_TRUE(classResults());
        ASSERT_EQ(window.questions.size(), 2u);
        EXPECT_EQ(window.questions[1], "Файл quiz.txt сохранён в кодировке " + std::string(encodingName(encoding)) +
                                           ", а коды учеников проверяются только по файлам в UTF-8 или в "
                                           "Windows-1251, из которых делаются страницы.\r\nСохранить файл в UTF-8 "
                                           "и подсчитать результаты? Текст не изменится.");
        EXPECT_EQ(read("quiz.txt"), bytes);
        EXPECT_TRUE(window.notices.empty());
        EXPECT_EQ(read("quiz-results.csv"), Missing);

        window.answers = {PasteCodes, SaveAsUtf8};
        window.texts = {code};
        ASSERT_TRUE(classResults()) << window.errors.front();
        EXPECT_EQ(read("quiz.txt"), russian);
        EXPECT_EQ(commands.encoding(Pane::Source), PaneEncoding::Utf8);
        ASSERT_EQ(window.notices.size(), 1u);
        EXPECT_TRUE(window.notices[0].starts_with(written() + "Принято кодов: 1.")) << window.notices[0];
        EXPECT_TRUE(window.answers.empty());
        std::filesystem::remove(path("quiz-codes.txt"));
        std::filesystem::remove(path("quiz-results.csv"));
        std::filesystem::remove(path("quiz-results.htm"));
    }
}

// A codes file that cannot be read, or results that cannot be written, end in the error box.
TEST_F(ClassResultsTest, FileErrorsEndInTheErrorBox)
{
    window.answers = {CodesFile};
    window.openChoice = path("none.txt");
    EXPECT_FALSE(classResults());
    ASSERT_EQ(window.errors.size(), 1u);
    EXPECT_NE(window.errors[0].find("File not found"), std::string::npos) << window.errors[0];

    writeBytes(path("quiz-results.htm"), "yesterday's");
    std::filesystem::permissions(dir.root() / "quiz-results.htm", std::filesystem::perms::owner_read);
    window.answers = {PasteCodes};
    window.texts = {codeLine("Ann", 2, "rome")};
    EXPECT_FALSE(classResults());
    ASSERT_EQ(window.errors.size(), 2u);
    EXPECT_NE(window.errors[1].find("File access denied"), std::string::npos) << window.errors[1];
    EXPECT_EQ(read("quiz-results.htm"), "yesterday's");
    EXPECT_TRUE(window.started.empty());
    EXPECT_EQ(window.busy, 0);
    EXPECT_EQ(fs.openHandles(), 0);
}

// The report opens as "Просмотр" opens a page: the browser's program, else the default browser,
// else a word to open it by hand.
TEST_F(ClassResultsTest, TheReportOpensAsThePreviewDoes)
{
    for (const bool defaultOpens : {true, false}) {
        SCOPED_TRACE(defaultOpens);
        window.notices.clear();
        window.opened.clear();
        window.startResult = 2;
        window.browserOpens = defaultOpens;
        window.answers = {PasteCodes};
        window.texts = {codeLine("Ann", 2, "rome")};
        ASSERT_TRUE(classResults());
        EXPECT_EQ(window.opened, std::vector<std::string>{path("quiz-results.htm")});
        ASSERT_EQ(window.notices.size(), defaultOpens ? 1u : 2u);
        if (!defaultOpens) {
            EXPECT_EQ(window.notices[1], browserFailureNotice(path("quiz-results.htm")));
        }
    }
}

} // namespace
