// orbelin-convert --check and the checker's part in a plain conversion, in-process and as the built executable.
#include "CommandRun.h"
#include "TestSupport.h"
#include "convert/check/CheckReport.h"
#include "convert/read/QuestionPass.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

using namespace orbelin;
using namespace orbelin::test;
namespace fs = std::filesystem;

namespace {

// This path does double duty: the tests pass it to the command, and they cut its length off the
// front of the expected finding to put another file's path there. It has to stay defined above the
// error text, which is built from it during static initialization in order of definition.
const std::string NoEmptyLine = "fixtures/never-scores-no-empty-line.txt";
const std::string NoEmptyLineError =
    NoEmptyLine + ":7: error: этот правильный ответ указывает на кнопку, которой на странице нет, и страница никогда "
                  "не покажет счёт: ответы вопроса в строке 6 нумеруются дальше ответов над ним; вставьте пустую "
                  "строку перед строкой 6\n";

TEST(CheckCommand, PrintsTheFindingsThenASummary)
{
    // The clean file comes first and adds nothing to the output except its counts. Each of the two
    // files has 2 questions and 5 answers, which gives the 4 and 10 in the summary.
    const CommandOutcome run = runConvertInProcess({"--check", "fixtures/clean-capitals.txt", NoEmptyLine});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              NoEmptyLineError + "Итого: файлов 2, вопросов 4, ответов 10, ошибок 1, предупреждений 0, заметок 0\n");
    EXPECT_EQ(run.err, "");
}

TEST(CheckCommand, ExitStatusTellsErrorsFromUnreadableFiles)
{
    // Status 0 means no errors, 1 means a finding of error severity, and 2 means a file that could
    // not be read. The last row puts the unreadable file between a file with an error and a clean
    // one, so 2 has to win over the 1 already earned and survive the clean file that follows.
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{"fixtures/clean-capitals.txt"}, 0},
        {{"fixtures/no-correct-answer.txt", "fixtures/lf-line-ends.txt"}, 0}, // warnings and notes only
        {{NoEmptyLine}, 1},
        {{"fixtures/absent.txt"}, 2},
        {{NoEmptyLine, "fixtures/absent.txt", "fixtures/clean-capitals.txt"}, 2},
    };
    for (const auto& [files, status] : cases) {
        std::vector<std::string> args{"--check"};
        args.insert(args.end(), files.begin(), files.end());
        EXPECT_EQ(runConvertInProcess(args).status, status) << files.front();
    }
}

TEST(CheckCommand, UnreadableFileIsReportedInRussianAndTheOthersAreStillChecked)
{
    // The two missing paths differ on purpose: one lacks the file, the other its folder, and each
    // has a message of its own. The readable file stands last, so its finding appears only if the
    // run goes on after both failures.
    const CommandOutcome run =
        runConvertInProcess({"--check", "fixtures/absent.txt", "fixtures/no-such-folder/x.txt", NoEmptyLine});
    EXPECT_EQ(run.err, "fixtures/absent.txt: error: файл не найден\n"
                       "fixtures/no-such-folder/x.txt: error: неверное имя файла или папки\n");
    // Unread files still count among the 3 files and are named again at the end of the summary,
    // while the questions and answers come from the one file that was read.
    EXPECT_EQ(run.out, NoEmptyLineError + "Итого: файлов 3, вопросов 2, ответов 5, ошибок 1, предупреждений 0, "
                                          "заметок 0, не прочитано файлов 2\n");
}

TEST(CheckCommand, FolderStandsForItsTxtFilesInNameOrder)
{
    // The folder holds a match at the top, a match with an upper-case extension one level down,
    // and two names that must be passed over. The search therefore has to descend into subfolders
    // and ignore the case of the extension.
    TempDir dir;
    fs::create_directory(dir.root() / "sub");
    writeBytes(dir.path("b.txt"), "Only a title\r\n");
    writeBytes(dir.path("sub/A.TXT"), readBytes(NoEmptyLine));
    // Were this file or the next one read, its single line would become a title without any
    // question, which is a warning, and both the findings and the file count below would change.
    writeBytes(dir.path("notes.htm"), "?not a question file\r\n");
    writeBytes(dir.path("readme"), "?not a question file\r\n");

    const CommandOutcome run = runConvertInProcess({"--check", dir.root().string()});
    EXPECT_EQ(run.status, 1);
    // The top-level file gives the warning, as it has a title and no question. The copy in the
    // subfolder gives the usual error under its own path, made by swapping the fixture's path for
    // the new one.
    EXPECT_EQ(run.out, dir.path("b.txt") +
                           ":1: warning: в файле нет ни одного вопроса; вопрос — это строка, которая начинается с "
                           "«?»\n" +
                           dir.path("sub/A.TXT") + NoEmptyLineError.substr(NoEmptyLine.size()) +
                           "Итого: файлов 2, вопросов 2, ответов 5, ошибок 1, предупреждений 1, заметок 0\n");

    // Removing the one match leaves the subfolder in place but empty. That is no failure: the
    // status stays 0 and a remark goes to stderr.
    fs::remove(dir.path("sub/A.TXT"));
    const CommandOutcome none = runConvertInProcess({"--check", dir.path("sub")});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.err, dir.path("sub") + ": в папке нет файлов .txt\n");
}

TEST(CheckCommand, ShowsTheFirstThousandFindingsAndCountsTheRest)
{
    // The file is sound up to its score line, and then each added line of one character earns a
    // warning. Such a line counts as empty, not as an answer, so the summary still says 2 answers.
    TempDir dir;
    const std::string file = dir.path("letters.txt");
    std::string text = "Letters\r\n?Q\r\n+yes\r\nno\r\n\r\n=0-1: ok\r\n";
    for (int i = 0; i < 1200; ++i) {
        text += "x\r\n";
    }
    writeBytes(file, text);

    const CommandOutcome run = runConvertInProcess({"--check", file});
    EXPECT_EQ(run.status, 0);
    // 1000 findings are shown, then the line that says 200 were left out, then the summary: 1002
    // line ends.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1002);
    // Only the end of the output is compared, and a failure prints just its last 300 bytes instead
    // of a thousand findings.
    EXPECT_TRUE(run.out.ends_with(file + ": не показано предупреждений: 200, заметок: 0 (все ошибки показаны)\n"
                                         "Итого: файлов 1, вопросов 1, ответов 2, ошибок 0, предупреждений 1200, "
                                         "заметок 0\n"))
        << run.out.substr(run.out.size() - 300);
}

// Warnings past the cap are only counted, but an error after them is shown in every mode: it is
// the one thing that spoils the page.
TEST(CheckCommand, AnErrorAfterAThousandWarningsIsShownInEveryMode)
{
    // The warnings come first, so the cap for them is used up before the checker reaches the
    // question. If errors shared that cap, the one on the late question would be lost.
    TempDir dir;
    const std::string file = dir.path("late.txt");
    std::string text = "Late\r\n";
    for (int i = 0; i < 1100; ++i) {
        text += "x\r\n";
    }
    text += "?Only one answer\r\n+yes\r\n\r\n=0-1: ok\r\n";
    writeBytes(file, text);
    const std::string error =
        file + ":1103: error: это вопрос с вводом ответа, а такие вопросы задаёт только современная страница";

    const CommandOutcome check = runConvertInProcess({"--check", file});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find(error), std::string::npos);
    // 1100 warnings less the 1000 shown leave 100. The modern page's note about a typed answer is
    // not counted here, since the run is for the classic page.
    EXPECT_NE(check.out.find("не показано предупреждений: 100, заметок: 0"), std::string::npos);
    const CommandOutcome plain = runConvertInProcess({file});
    EXPECT_NE(plain.err.find(error), std::string::npos) << plain.err;
    const CommandOutcome strict = runConvertInProcess({"--strict", file});
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.err.find(error), std::string::npos) << strict.err;
    EXPECT_NE(strict.err.find("страница не записана: в файле есть ошибки"), std::string::npos);
}

// Errors past the cap are counted too, so a file of any size keeps a bounded report: the run still
// fails, the totals stay exact, and both routes say how many errors they left out, in either language.
TEST(CheckCommand, ErrorsPastTheCapAreCountedAndSaidInBothLanguages)
{
    // One more kind of overflow: 1200 questions with a single answer each, every one an error on
    // the classic page, against a cap of 1000.
    TempDir dir;
    const std::string file = dir.path("typed.txt");
    const std::uint64_t many = CheckReport::MaxShown + 200;
    std::string text = "Typed\r\n";
    for (std::uint64_t i = 0; i < many; ++i) {
        text += "?Type it\r\n+yes\r\n\r\n";
    }
    writeBytes(file, text);
    // Counts the places where the text occurs. The search position is assigned inside the loop
    // condition, and stepping one past each match keeps the loop from finding the same place
    // again.
    const auto lines = [](const std::string& out, std::string_view what) {
        std::size_t count = 0;
        for (std::size_t at = 0; (at = out.find(what, at)) != std::string::npos; ++at) {
            ++count;
        }
        return count;
    };

    const CommandOutcome check = runConvertInProcess({"--check", file});
    EXPECT_EQ(check.status, 1);
    // The line about errors left out does not contain the searched text, so the count is exactly
    // the number of findings shown.
    EXPECT_EQ(lines(check.out, ": error: "), CheckReport::MaxShown);
    EXPECT_NE(check.out.find(file + ": не показано ошибок: 200, предупреждений: 0, заметок: 0"), std::string::npos);
    EXPECT_NE(check.out.find("ошибок 1200,"), std::string::npos) << check.out.substr(check.out.size() - 300);

    // A conversion without --check reports to stderr and words the remainder differently: it
    // speaks of errors alone, while --check also gives the numbers of warnings and notes left out.
    const CommandOutcome plain = runConvertInProcess({file}, Language::English);
    EXPECT_EQ(lines(plain.err, ": error: "), CheckReport::MaxShown);
    EXPECT_NE(plain.err.find(file + ": errors not shown: 200 (the first ones are)"), std::string::npos);
    const CommandOutcome english = runConvertInProcess({"--check", file}, Language::English);
    EXPECT_NE(english.out.find(file + ": errors not shown: 200, warnings not shown: 0, notes not shown: 0"),
              std::string::npos);
}

// Gives each test a fresh folder with a copy of the faulty question file, so that pages are
// written beside the copy and not among the fixtures.
class ConvertWithChecker : public testing::Test
{
protected:
    // Members are initialized in the order they are declared, and the paths and the error text
    // below are built from this folder and from each other. Moving it down would make them use an
    // object not yet constructed.
    TempDir dir;
    std::string question = dir.path("quiz.txt");
    std::string page = dir.path("quiz.htm");
    // The expected finding under the copy's path: the fixture's path is cut from the front and the
    // rest, from ":7: error" on, is kept.
    std::string error = question + NoEmptyLineError.substr(NoEmptyLine.size());

    void SetUp() override { writeBytes(question, readBytes(NoEmptyLine)); }
};

TEST_F(ConvertWithChecker, ErrorsGoToStderrAndThePageIsStillWritten)
{
    // A second file that has a warning but no error. Its page must be written like the first
    // one's, and its warning must stay out of stderr, which the exact comparison below proves.
    writeBytes(dir.path("warned.txt"), readBytes("fixtures/no-correct-answer.txt"));
    const CommandOutcome run = runConvertInProcess({question, dir.path("warned.txt")});
    EXPECT_EQ(run.status, 0);
    // Stdout carries just the paths of the pages written, in the order the question files were
    // given, so a script can read them without sorting out findings.
    EXPECT_EQ(run.out, page + "\n" + dir.path("warned.htm") + "\n");
    EXPECT_EQ(run.err, error) << "warnings are left to --check";
    EXPECT_TRUE(fs::exists(page));
}

TEST_F(ConvertWithChecker, StrictFailsAFileWithErrorsAndWritesNoPage)
{
    // The sound file follows the faulty one, which shows that --strict refuses a page file by
    // file: the run goes on, writes this page and still ends with status 1.
    writeBytes(dir.path("good.txt"), readBytes("fixtures/clean-capitals.txt"));
    const CommandOutcome run = runConvertInProcess({"--strict", question, dir.path("good.txt")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, dir.path("good.htm") + "\n");
    EXPECT_EQ(run.err, error + question + ": страница не записана: в файле есть ошибки (--strict)\n");
    EXPECT_FALSE(fs::exists(page));
}

TEST_F(ConvertWithChecker, FolderRunEndsWithASummaryOnStderr)
{
    // Now the two files are found through their folder instead of being named, and that is what
    // adds the summary.
    writeBytes(dir.path("warned.txt"), readBytes("fixtures/no-correct-answer.txt"));
    const CommandOutcome run = runConvertInProcess({dir.root().string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, page + "\n" + dir.path("warned.htm") + "\n");
    // The summary goes to stderr to leave stdout to the page paths. It counts the warning that a
    // plain conversion does not print and points to --check for it. The faulty file brings 2
    // questions and 5 answers, the other one 1 and 2, hence 3 and 7.
    EXPECT_EQ(run.err, error + "Итого: файлов 2, вопросов 3, ответов 7, ошибок 1, предупреждений 1, заметок 0; "
                               "предупреждения и заметки покажет orbelin-convert --check\n");
}

TEST(CheckCommand, HelpNamesTheNewOptions)
{
    // Looks for fragments, not for the whole text, so the help can be reworded as long as the
    // options, the form of a finding and the use of a folder are still mentioned.
    const std::string help = runConvertInProcess({"--help"}).out;
    for (const char* text : {"--check", "--strict", "FILE:LINE: error", "folder"}) {
        EXPECT_NE(help.find(text), std::string::npos) << text;
    }
}

TEST(CheckCommandExecutable, ReportsInUtf8WithTheRightStatus)
{
    // The same finding as in the in-process tests, this time through a real process, which also
    // covers the exit status and the bytes that reach stdout. The summary follows the finding,
    // hence the comparison of the start alone.
    const CommandOutcome bad = runConvertExecutable("--check " + NoEmptyLine);
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(bad.out.starts_with(NoEmptyLineError)) << bad.out;
    Utf8Detector utf8;
    utf8.feed(bad.out);
    EXPECT_TRUE(utf8.isUtf8());

    EXPECT_EQ(runConvertExecutable("--check fixtures/clean-capitals.txt").status, 0);
    // The order of the redirections matters: stderr is first joined to the captured stdout, and
    // only then is stdout itself thrown away. The other way round, both would be discarded and
    // there would be nothing to compare.
    const CommandOutcome missing = runConvertExecutable("--check fixtures/absent.txt 2>&1 >/dev/null");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "fixtures/absent.txt: error: файл не найден\n");
}

TEST(CheckCommandExecutable, SpeaksEnglishUnderAnEnglishLocale)
{
    // The language reaches the process from outside rather than as an option on its command line.
    // The complete output is compared, so a single phrase left in Russian, in the finding or in
    // the summary, fails the test.
    const CommandOutcome run = runConvertExecutable("--check " + NoEmptyLine, Language::English);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, NoEmptyLine +
                           ":7: error: this correct answer points at a button that is not on the page, so the page "
                           "never shows a score: the answers of the question in line 6 are numbered on from the "
                           "answers above it; insert an empty line before line 6\n"
                           "Total: files 1, questions 2, answers 5, errors 1, warnings 0, notes 0\n");
}

TEST(CheckCommandExecutable, StrictConversionFailsOnErrors)
{
    TempDir dir;
    writeBytes(dir.path("quiz.txt"), readBytes(NoEmptyLine));
    // The path becomes part of a command line, and the quotes keep it one argument even if the
    // temporary folder's name contains spaces.
    const std::string quoted = "'" + dir.path("quiz.txt") + "'";
    EXPECT_EQ(runConvertExecutable("--strict " + quoted + " 2>/dev/null").status, 1);
    // This has to be checked before the next run, which converts the same file without --strict
    // and does write the page.
    EXPECT_FALSE(fs::exists(dir.path("quiz.htm")));
    EXPECT_EQ(runConvertExecutable(quoted + " 2>/dev/null").out, dir.path("quiz.htm") + "\n");
}

} // namespace

namespace {

// The classic page numbers a question's answers from the last empty line; the modern page counts
// the answers marked "+" under their own question, so the numbering errors do not concern it.
TEST(CheckCommand, NumberingErrorsOfTheClassicPageDoNotConcernAModernPage)
{
    TempDir dir;
    writeBytes(dir.path("quiz.txt"), readBytes(NoEmptyLine));
    const std::string quiz = dir.path("quiz.txt");
    // The same file gives the same 2 questions and 5 answers as on the classic page; only the
    // error is gone. The file is judged for the chosen page and not read differently.
    const std::string summary = "Итого: файлов 1, вопросов 2, ответов 5, ошибок 0, предупреждений 0, заметок 0\n";

    const CommandOutcome check = runConvertInProcess({"--check", "--page", "modern", quiz});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, summary);
    // With no error left for this page style, --strict writes the page and has nothing to say on
    // stderr.
    const CommandOutcome strict = runConvertInProcess({"--strict", "--page", "modern", quiz});
    EXPECT_EQ(strict.status, 0) << strict.err;
    EXPECT_EQ(strict.out, dir.path("quiz.htm") + "\n");
    EXPECT_EQ(strict.err, "");
    // Without --page the run is for the classic page, so the error returns and the status is 1
    // again.
    EXPECT_EQ(runConvertInProcess({"--strict", quiz}).status, 1) << "the classic page still has the error";
}

} // namespace

namespace {

// A finding shows in every kind of run, for the page styles it concerns: errors in a plain
// conversion and in --strict, everything in --check.
TEST(CheckCommand, FindingsShowInEveryRunForThePageStylesTheyConcern)
{
    const struct
    {
        const char* fixture;
        const char* style;
        const char* finding; // after "fixtures/NAME:"; "" for none
        // Decides three things below: whether a plain conversion prints the finding, whether
        // --strict prints it, and whether --strict fails.
        bool error;
    } cases[] = {
        {"title-on-line-2.txt", "classic", "1: error: первая строка пуста", true},
        {"title-on-line-2.txt", "modern", "1: error: первая строка пуста", true},
        {"one-answer-left.txt", "classic",
         "4: error: это вопрос с ответом-числом, а такие вопросы задаёт только современная страница", true},
        {"one-answer-left.txt", "modern", "2: note: на современной странице у вопроса один ответ с «+», и это число",
         false},
        {"tag-left-open.txt", "classic", "3: warning: тег <b> не закрыт", false},
        {"tag-left-open.txt", "modern", "3: warning: тег <b> не закрыт", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " --page " + c.style);
        // A new folder for each row, so no page left by an earlier row can play a part in a later
        // one.
        TempDir dir;
        const std::string quiz = dir.path("quiz.txt");
        writeBytes(quiz, readBytes(std::string("fixtures/") + c.fixture));
        const std::string finding = quiz + ":" + c.finding;
        const auto shows = [&](const std::string& output) { return output.find(finding) != std::string::npos; };

        EXPECT_TRUE(shows(runConvertInProcess({"--check", "--page", c.style, quiz}).out));
        const CommandOutcome plain = runConvertInProcess({"--page", c.style, quiz});
        // Compares two truth values, so the rows with a warning or a note also prove that these
        // stay out of stderr.
        EXPECT_EQ(shows(plain.err), c.error) << plain.err;
        const CommandOutcome strict = runConvertInProcess({"--strict", "--page", c.style, quiz});
        EXPECT_EQ(shows(strict.err), c.error) << strict.err;
        EXPECT_EQ(strict.status, c.error ? 1 : 0);
    }
}

} // namespace

// "*" lines: the classic page's check names each as the answer it is there; the modern page's finds
// what would give a pupil another test than meant, and takes a line above the first question for
// the section it opens.
TEST(CheckCommand, StarLinesAreNamedOnTheClassicPageAndCheckedOnTheModernOne)
{
    TempDir dir;
    const std::string file = dir.path("sections.txt");
    writeBytes(file, "T\r\n*Text 1\r\n?Passage\r\n?A\r\n+aa\r\nbb\r\n\r\n*5 Big\r\n?B\r\n+bb\r\ncc\r\n\r\n*0\r\n?C\r\n"
                     "+cc\r\ndd\r\n\r\n*1\r\n?Read\r\n?D\r\n+dd\r\nee\r\n\r\n*2\r\n?E\r\n+ee\r\nff\r\n\r\n?F\r\n+ff\r\n"
                     "gg\r\n\r\n*End\r\n=0-6: x\r\n");
    // Runs the command on the file and returns the line numbers of the findings that contain the
    // given words. The arguments are taken by value, since the file's path is appended to them.
    const auto findings = [&](std::vector<std::string> args, const std::string& kind) {
        args.push_back(file);
        std::vector<std::string> lines;
        std::istringstream out(runConvertInProcess(args, Language::English).out);
        for (std::string line; std::getline(out, line);) {
            if (line.find(kind) != std::string::npos) {
                // Skips the path and its colon and takes what stands before the next colon:
                // "sections.txt:13: warning" gives "13". Starting after the known path means that
                // a colon inside the path does no harm.
                lines.push_back(line.substr(file.size() + 1, line.find(':', file.size() + 1) - file.size() - 1));
            }
        }
        return lines;
    };
    const std::string classic = "a line that begins with \"*\" makes groups and pools";
    EXPECT_EQ(findings({"--check"}, classic), (std::vector<std::string>{"2", "8", "13", "18", "24", "33"}));
    EXPECT_EQ(findings({"--check", "--page", "modern"}, classic), std::vector<std::string>{});
    const struct
    {
        const char* says;
        std::vector<std::string> lines;
    } modern[] = {
        {"the pool asks for more questions than it holds", {"8"}}, {"a pool of 0 questions", {"13"}},
        {"the pool holds a question without answers", {"18"}},     {"no question follows this line", {"33"}},
        {"the answer comes before the first question", {}},
    };
    for (const auto& m : modern) {
        EXPECT_EQ(findings({"--check", "--page", "modern"}, m.says), m.lines) << m.says;
    }
    // The tests above read the English wording; this one makes sure the Russian one exists for the
    // pool of none.
    EXPECT_NE(
        runConvertInProcess({"--check", "--page", "modern", file}, Language::Russian).out.find("пул из 0 вопросов"),
        std::string::npos);
}

TEST(CheckCommand, ScoreBandsWithAPoolRunToTheQuestionsEachPupilGets)
{
    TempDir dir;
    const std::string file = dir.path("pool.txt");
    // Three questions that score, two of them in a pool of which each pupil gets one: the classic page
    // shows all three, a pupil on the modern page gets two.
    const auto says = [&](const std::string& bands, const std::string& page) {
        // Rewrites the same file on each call, so the questions stay fixed and only the score
        // bands and the page style vary.
        writeBytes(file, "T\r\n?A\r\n+a\r\nb\r\n\r\n*1\r\n?B\r\n+b\r\nc\r\n\r\n?C\r\n+c\r\nd\r\n**\r\n" + bands);
        return runConvertInProcess({"--check", "--page", page, file}, Language::English).out;
    };
    // These bands name 0 to 2. That leaves out the classic page's highest score, 3, but is exactly
    // right for the modern page, where a pupil gets one question outside the pool and one from it.
    const std::string upToTwo = "=0-1: x\r\n=2: y\r\n";
    EXPECT_NE(says(upToTwo, "classic").find("no score band names the score 3, and scores run from 0 to 3"),
              std::string::npos);
    EXPECT_EQ(says(upToTwo, "modern").find("no score band names"), std::string::npos);
    // The opposite case: bands up to 3 fit the classic page and go one too far for the modern one.
    EXPECT_NE(says("=0-3: x\r\n", "modern").find("names the score 3, but the highest score is 2"), std::string::npos);
    EXPECT_EQ(says("=0-3: x\r\n", "classic").find("but the highest score"), std::string::npos);
}
