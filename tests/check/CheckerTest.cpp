// The checker's findings, one fixture per finding, read the way the window reads a question file.
#include "convert/check/Checker.h"

#include "TestSupport.h"
#include "convert/Conversion.h"
#include "convert/files/TextFileError.h"
#include "convert/read/Pictures.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace orbelin;
using namespace orbelin::test;
namespace fs = std::filesystem;

namespace {

// A report holds a bounded number of warnings and notes of each scope whatever the file's size (a
// modern page's note on each of a million typed questions), and still counts every one, before and
// after the findings of other outputs are left out.
TEST(CheckReport, HoldsABoundedNumberOfEachScopeAndCountsTheRest)
{
    // Notes and warnings are added in turn, three times as many of each as the report may hold,
    // and a single error comes last. Each kind has a scope of its own, so the filters below can
    // drop one and leave the others.
    CheckReport report;
    const std::uint64_t many = 3 * CheckReport::MaxShown;
    for (std::uint64_t line = 1; line <= many; ++line) {
        report.add({line, Severity::Note, "typed", FindingScope::ModernPage});
        report.add({line, Severity::Warning, "plain", FindingScope::EveryPage});
    }
    report.add({many, Severity::Error, "numbering", FindingScope::ClassicNumbering});
    // Each of the two kinds fills its own allowance, and the error is held besides them although
    // it arrived when both were full.
    EXPECT_EQ(report.findings.size(), 2 * CheckReport::MaxShown + 1);
    EXPECT_EQ(report.unshown(Severity::Error), 0u);
    EXPECT_EQ(report.count(Severity::Note), many);
    // What is left out is the total less what is held. With 3 times the cap added, that is 2 times
    // the cap.
    EXPECT_EQ(report.unshown(Severity::Note), many - CheckReport::MaxShown);

    // Filtering changes the report itself, so one filter works on a copy and the other, further
    // down, still starts from the complete set.
    CheckReport classic = report;
    // The function returns true for the scopes to keep. Here the modern page's findings go, as
    // they do for a classic page.
    classic.keepFor([](FindingScope scope) { return scope != FindingScope::ModernPage; });
    // Zero, not twice the cap: dropping a scope must also drop the findings that were counted but
    // never stored. This works only if the counts are kept apart by scope, as those findings are
    // no longer there to be looked at.
    EXPECT_EQ(classic.count(Severity::Note), 0u);
    EXPECT_EQ(classic.unshown(Severity::Note), 0u);
    // The mirror image: warnings that were counted but not stored survive the filter, so the total
    // for the kept scope stays exact.
    EXPECT_EQ(classic.count(Severity::Warning), many);
    EXPECT_EQ(classic.unshown(Severity::Warning), many - CheckReport::MaxShown);
    EXPECT_EQ(classic.count(Severity::Error), 1u);
    // One full allowance of warnings plus the error.
    EXPECT_EQ(classic.findings.size(), CheckReport::MaxShown + 1);

    // The second filter, on the original report, removes the scope that holds the one error and
    // leaves both full allowances.
    report.keepFor([](FindingScope scope) { return scope != FindingScope::ClassicNumbering; });
    EXPECT_EQ(report.count(Severity::Error), 0u);
    EXPECT_EQ(report.count(Severity::Note), many);
    EXPECT_EQ(report.findings.size(), 2 * CheckReport::MaxShown);

    // Errors have a bound of their own, which no number of warnings takes from.
    for (std::uint64_t line = 1; line <= many; ++line) {
        // These come after the filter, into a report that already holds two full allowances, and
        // still get a full one of their own.
        report.add({line, Severity::Error, "typed", FindingScope::EveryPage});
    }
    EXPECT_EQ(report.count(Severity::Error), many);
    EXPECT_EQ(report.unshown(Severity::Error), many - CheckReport::MaxShown);
    // Warnings, notes and errors, each at its cap. The size of the report depends on the number of
    // allowances and not on the number of lines in the file.
    EXPECT_EQ(report.findings.size(), 3 * CheckReport::MaxShown);
}

// Checks a file and returns its findings as the lines a user would read. The file system can be
// replaced by one that reads in small pieces, and the language defaults to Russian, in which the
// table below is written.
std::vector<std::string> reportLines(const std::string& file, FileSystem& fileSystem = FileSystem::system(),
                                     Language language = Language::Russian)
{
    std::vector<std::string> lines;
    // Nothing is filtered here by kind of output, so the lines for one file can mix findings about
    // the classic page with notes about the modern one, as several rows of the table do.
    for (const Finding& finding : Checker(fileSystem, language).check(file).findings) {
        lines.push_back(formatFinding(file, finding));
    }
    return lines;
}

// One row of the table: a fixture and the complete list of what the checker says about it. The
// name of the fixture also becomes the name of the test and what is printed when it fails.
struct Case
{
    // A bare file name without its folder. Its letters, digits and hyphens are turned into the
    // test's name, so two rows need names that still differ once the hyphens are gone.
    const char* fixture;
    // The comparison is exact: the order counts, and a finding too many fails just as one too few
    // does. A change to the checker's wording has to be made here as well.
    std::vector<std::string> expected; // report lines after "fixtures/NAME:"
};

// clang-format off
const Case Cases[] = {
    {"never-scores-no-empty-line.txt", {
        "7: error: этот правильный ответ указывает на кнопку, которой на странице нет, и страница никогда не покажет "
        "счёт: ответы вопроса в строке 6 нумеруются дальше ответов над ним; вставьте пустую строку перед строкой 6"}},
    {"never-scores-single-answer.txt", {
        "2: note: на современной странице у вопроса один ответ с «+», и ученик вписывает ответ сам: засчитывается "
        "любой вариант через «|», без учёта заглавных букв, лишних пробелов и разницы между «ё» и «е»",
        "3: error: это вопрос с вводом ответа, а такие вопросы задаёт только современная страница; на классической одна "
        "кнопка не образует группу, и страница никогда не покажет счёт; включите современную страницу: в окне "
        "меню «Тест» → «Современная страница», в командной строке --page modern; или добавьте к вопросу ещё "
        "хотя бы один ответ"}},
    // Explanations: answers on the classic page, and what the modern page cannot show.
    {"explanations.txt", {
        "3: warning: на классической странице эта строка — ответ 1 вместе с «!»: пояснение, которое видно после "
        "подсчёта баллов, из неё делают только современная страница и экспорт; включите современную страницу: в "
        "окне меню «Тест» → «Современная страница», в командной строке --page modern",
        "5: warning: на классической странице эта строка — ответ 3 вместе с «!»: пояснение, которое видно после "
        "подсчёта баллов, из неё делают только современная страница и экспорт; включите современную страницу: в "
        "окне меню «Тест» → «Современная страница», в командной строке --page modern",
        "7: warning: на классической странице эта строка — ответ 5 вместе с «!»: пояснение, которое видно после "
        "подсчёта баллов, из неё делают только современная страница и экспорт; включите современную страницу: в "
        "окне меню «Тест» → «Современная страница», в командной строке --page modern",
        "7: warning: после «!» ничего нет, и пояснения из этой строки не получится; напишите его после «!» или "
        "удалите строку",
        "9: warning: у вопроса нет ни одного ответа, только пояснение; если это не текст для чтения, напишите "
        "ответы в строках под ним",
        "10: warning: на классической странице эта строка — ответ 1 вместе с «!»: пояснение, которое видно после "
        "подсчёта баллов, из неё делают только современная страница и экспорт; включите современную страницу: в "
        "окне меню «Тест» → «Современная страница», в командной строке --page modern"}},
    // Each kind of question the modern page makes, beside what the same lines are on the classic page.
    {"question-kinds.txt", {
        "2: warning: «??» понимает только современная страница, а на классической это вопрос с одним ответом, "
        "текст которого начинается с «?»; включите современную страницу: в окне меню «Тест» → «Современная "
        "страница», в командной строке --page modern",
        "2: note: на современной странице вопрос с «??» просит отметить все подходящие ответы: балл за него, "
        "только если отмечены ровно ответы с «+»",
        "7: warning: «??» понимает только современная страница, а на классической это вопрос с одним ответом, "
        "текст которого начинается с «?»; включите современную страницу: в окне меню «Тест» → «Современная "
        "страница», в командной строке --page modern",
        "7: warning: у вопроса нет правильного ответа, и балла за него не получить; поставьте «+» в начале строки "
        "каждого правильного ответа",
        "11: note: на современной странице у вопроса один ответ с «+», и ученик вписывает ответ сам: засчитывается "
        "любой вариант через «|», без учёта заглавных букв, лишних пробелов и разницы между «ё» и «е»",
        "12: error: это вопрос с вводом ответа, а такие вопросы задаёт только современная страница; на классической одна "
        "кнопка не образует группу, и страница никогда не покажет счёт; включите современную страницу: в окне "
        "меню «Тест» → «Современная страница», в командной строке --page modern; или добавьте к вопросу ещё "
        "хотя бы один ответ",
        "12: warning: в ответе есть пустой вариант (между двумя «|» или у края строки), и вписать его нельзя; "
        "уберите лишний «|»",
        "14: note: на современной странице у вопроса один ответ с «+», и это число: ученик вписывает число, и "
        "засчитывается от 3.13 до 3.15 (через запятую или точку)",
        "15: error: это вопрос с ответом-числом, а такие вопросы задаёт только современная страница; на классической одна "
        "кнопка не образует группу, и страница никогда не покажет счёт; включите современную страницу: в окне "
        "меню «Тест» → «Современная страница», в командной строке --page modern; или добавьте к вопросу ещё "
        "хотя бы один ответ",
        "17: note: на современной странице у вопроса один ответ с «+», и это число: ученик вписывает число, и "
        "засчитывается от 1820 до 1825 (через запятую или точку)",
        "18: error: это вопрос с ответом-числом, а такие вопросы задаёт только современная страница; на классической одна "
        "кнопка не образует группу, и страница никогда не покажет счёт; включите современную страницу: в окне "
        "меню «Тест» → «Современная страница», в командной строке --page modern; или добавьте к вопросу ещё "
        "хотя бы один ответ",
        "18: warning: диапазон ответа записан наоборот; страница всё равно засчитает числа от 1820 до 1825, но "
        "лучше написать меньшее число первым: «1820..1825»",
        "20: note: на современной странице у вопроса один ответ с «+», и это число: ученик вписывает число, и "
        "засчитывается 42 (через запятую или точку)",
        "21: error: это вопрос с ответом-числом, а такие вопросы задаёт только современная страница; на классической одна "
        "кнопка не образует группу, и страница никогда не покажет счёт; включите современную страницу: в окне "
        "меню «Тест» → «Современная страница», в командной строке --page modern; или добавьте к вопросу ещё "
        "хотя бы один ответ"}},
    {"scores-another-answer-no-empty-line.txt", {
        "7: error: страница засчитает не этот ответ, а ответ в строке 9: ответы вопроса в строке 5 нумеруются "
        "дальше ответов над ним; вставьте пустую строку перед строкой 5"}},
    {"scores-another-answer-empty-line-inside.txt", {
        "6: error: страница засчитает не этот ответ, а ответ в строке 3: посреди ответов вопроса строка 5 "
        "считается пустой, и после неё нумерация ответов начинается заново; удалите эту строку"}},
    {"no-correct-answer.txt", {
        "2: warning: у вопроса нет правильного ответа, и балла за него не получить; поставьте «+» в начале строки "
        "правильного ответа"}},
    {"no-answers.txt", {
        "2: warning: у вопроса нет ни одного ответа; напишите ответы в строках под ним"}},
    {"answers-before-first-question.txt", {
        "2: warning: ответ стоит до первого вопроса, и на странице он окажется без вопроса; поставьте над ним "
        "строку вопроса, которая начинается с «?», или удалите его"}},
    {"title-is-a-question.txt", {
        "1: warning: первая строка файла всегда становится названием теста, даже если начинается с «?», поэтому "
        "этот вопрос в тест не попадёт; добавьте в начало файла строку с названием теста",
        "1: warning: в файле нет ни одного вопроса; вопрос — это строка, которая начинается с «?»",
        "2: warning: ответ стоит до первого вопроса, и на странице он окажется без вопроса; поставьте над ним "
        "строку вопроса, которая начинается с «?», или удалите его"}},
    {"one-character-answer.txt", {
        "4: warning: строка из одного символа «B» считается пустой: на странице её не будет, а нумерация ответов "
        "начнётся заново; если это ответ, допишите его хотя бы до двух символов, иначе удалите строку"}},
    {"lone-marker.txt", {
        "5: warning: одиночный знак «+» без текста считается пустой строкой и на страницу не попадёт; допишите "
        "после него текст или удалите строку"}},
    {"blank-before-marker.txt", {
        "2: warning: у вопроса нет правильного ответа, и балла за него не получить; поставьте «+» в начале строки "
        "правильного ответа",
        "4: warning: строка начинается с пробела, а знак «+» действует, только когда стоит в строке первым, "
        "поэтому строка станет неправильным ответом, а не правильным; уберите всё, что стоит перед «+»",
        "7: warning: строка начинается с табуляции, а знак «?» действует, только когда стоит в строке первым, "
        "поэтому строка станет ответом, а не вопросом; уберите всё, что стоит перед «?»"}},
    {"no-questions.txt", {
        "1: warning: в файле нет ни одного вопроса; вопрос — это строка, которая начинается с «?»"}},
    {"no-score-lines.txt", {
        "1: warning: в файле нет оценок, и под тестом не будет итогов; добавьте строки, которые начинаются с «=», "
        "например «=0-1: попробуйте ещё раз»"}},
    {"bands-miss-a-score.txt", {
        "10: warning: ни одна оценка не называет счёт 1, а счёт бывает от 0 до 2 (по баллу за вопрос); допишите "
        "его в строки с «=»"}},
    {"band-beyond-the-questions.txt", {
        "7: warning: оценка называет счёт 3, а наибольший счёт — 1 (по баллу за вопрос); исправьте числа"}},
    {"lf-line-ends.txt", {
        "1: note: строка кончается одиночным LF, а не CR LF, как принято в Windows (таких строк в файле: 12): "
        "Orbelin прочтёт файл верно, но программа, которая читает его как есть, увидит вместо этих строк одну "
        "длинную строку; сохраните файл с концами строк Windows (CR LF)"}},
    {"cr-line-ends.txt", {
        "1: note: строка кончается одиночным CR, а не CR LF, как принято в Windows (таких строк в файле: 12): "
        "Orbelin прочтёт файл верно, но другие программы могут показать его одной строкой; сохраните файл с "
        "концами строк Windows (CR LF)"}},
    {"ctrl-z-before-the-end.txt", {
        "13: note: символ Ctrl-Z (0x1A) обрывает текст: всё, что стоит после него, в тест не попадёт; удалите "
        "этот символ"}},
    {"nul-byte.txt", {
        "12: note: в строке есть байт NUL (0x00; всего в файле: 1): страница теста обрывается на первом из "
        "них, и всё, что стоит дальше, в тест не попадёт, а окно Orbelin откроет такой файл только для чтения; "
        "удалите эти байты"}},
    {"utf-16.txt", {
        "1: warning: в файле нет ни одного вопроса; вопрос — это строка, которая начинается с «?»",
        "1: note: файл сохранён в UTF-16 («Юникод»): окно Orbelin покажет и сохранит его, но сделать из него "
        "страницу теста не сможет; сохраните файл в UTF-8 или в ANSI (Windows-1251)"}},
    {"koi8-r.txt", {
        "1: warning: файл, похоже, записан в кодировке KOI8-R, а страница теста читает его как Windows-1251: буквы "
        "на ней будут искажены; сохраните файл в UTF-8 или в Windows-1251 (окно Orbelin откроет его в KOI8-R и "
        "предложит сохранить в UTF-8)"}},
    {"mixed-encodings.txt", {
        "2: note: эта строка записана не в UTF-8, а строка 1 — в UTF-8: в одном файле смешаны две кодировки, и на "
        "странице часть текста будет искажена; сохраните весь файл в одной кодировке"}},
    {"title-on-line-2.txt", {
        "1: error: первая строка пуста, а название теста стоит во второй: первая строка файла всегда "
        "становится названием, так что у теста не будет названия, а вторая строка станет лишним ответом; "
        "удалите пустую первую строку",
        "2: warning: ответ стоит до первого вопроса, и на странице он окажется без вопроса; поставьте над ним "
        "строку вопроса, которая начинается с «?», или удалите его",
        "4: error: страница засчитает не этот ответ, а ответ в строке 5: ответы вопроса в строке 3 нумеруются "
        "дальше ответов над ним; вставьте пустую строку перед строкой 3"}},
    {"less-than-starts-no-tag.txt", {
        "2: warning: знак «<» здесь не начинает тег, но браузер примет за тег всё, что стоит за ним до "
        "ближайшего «>», и не покажет этого; напишите вместо «<» &lt;"}},
    {"tag-left-open.txt", {
        "3: warning: тег <b> не закрыт в этой строке, и его действие перейдёт на строки ниже; допишите </b>"}},
    {"tag-never-opened.txt", {
        "2: warning: тег </i> закрывает то, что в этой строке не открыто; удалите его"}},
    {"image-without-alt.txt", {
        "2: warning: у картинки <img> нет описания alt, и ученик, который её не видит, не узнает, что на ней; "
        "допишите alt=\"…\" с описанием"}},
    {"element-hides-the-page.txt", {
        "2: warning: тег <textarea> ломает страницу: он может скрыть всё, что стоит ниже, или отключить "
        "кнопки теста; уберите его или напишите «<» как &lt;"}},
    {"one-answer-left.txt", {
        "2: note: на современной странице у вопроса один ответ с «+», и это число: ученик вписывает число, и "
        "засчитывается 8 (через запятую или точку)",
        "3: warning: строка из одного символа «7» считается пустой: на странице её не будет, а нумерация "
        "ответов начнётся заново; если это ответ, допишите его хотя бы до двух символов, иначе удалите строку",
        "4: error: это вопрос с ответом-числом, а такие вопросы задаёт только современная страница; на классической одна "
        "кнопка не образует группу, и страница никогда не покажет счёт; включите современную страницу: в окне "
        "меню «Тест» → «Современная страница», в командной строке --page modern; или добавьте к вопросу ещё "
        "хотя бы один ответ",
        "5: warning: строка из одного символа «9» считается пустой: на странице её не будет, а нумерация "
        "ответов начнётся заново; если это ответ, допишите его хотя бы до двух символов, иначе удалите строку"}},
};
// clang-format on

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.fixture;
}

// Holds no state; it exists so that the two tests below can each run once for every row of the
// table.
class Findings : public testing::TestWithParam<Case>
{
};

TEST_P(Findings, ReportNamesTheLineAndWhatToChange)
{
    // The path is put before each expected line here, which keeps the rows free of the folder's
    // name.
    const Case& c = GetParam();
    const std::string file = std::string("fixtures/") + c.fixture;
    std::vector<std::string> expected;
    for (const std::string& line : c.expected) {
        expected.push_back(file + ":" + line);
    }
    // Whole lists are compared, so a failure prints both and shows which finding was added, lost
    // or moved.
    EXPECT_EQ(reportLines(file), expected);

    // Reads of a few bytes split CR LF pairs and multi-byte characters between buffers.
    FaultyFileSystem trickle;
    // With at most three bytes a read, a CR can be the last byte of one buffer and its LF the
    // first of the next. A checker that looked only inside the current buffer would report lone
    // line ends, or misjudge a character cut in two, and the findings would differ from those of
    // the normal read.
    trickle.maxRead = 3;
    EXPECT_EQ(reportLines(file, trickle), expected) << "read three bytes at a time";
    // Checked after the run is over: whatever the checker opened, it must have closed, even when
    // it needed many reads to get to the end.
    EXPECT_EQ(trickle.openHandles(), 0);
}

// Makes a test name out of the fixture's name, since GoogleTest allows neither hyphens nor dots in
// the names of parameterized tests. "never-scores-no-empty-line.txt" becomes
// "NeverScoresNoEmptyLine", and "utf-16.txt" becomes "Utf16".
std::string caseName(const testing::TestParamInfo<Case>& info)
{
    std::string name;
    // True at the start and after each hyphen, so the next character is written as a capital. A
    // digit passes through unchanged and also uses the flag up.
    bool upper = true;
    // Stops at the first dot, which drops the extension, or at the end of a name that has none.
    for (const char* p = info.param.fixture; *p && *p != '.'; ++p) {
        if (*p == '-') {
            upper = true;
        } else {
            // The cast to unsigned char is needed because std::toupper is undefined for negative
            // values other than EOF, and a plain char may be negative.
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
            upper = false;
        }
    }
    return name;
}

TEST_P(Findings, SayTheSameInEnglish)
{
    // The same rows serve again, but their expected text is not used: the two languages are
    // compared with each other, so a new fixture is covered without writing its English lines.
    const std::string file = std::string("fixtures/") + GetParam().fixture;
    const CheckReport russian = Checker(FileSystem::system(), Language::Russian).check(file);
    const CheckReport english = Checker(FileSystem::system(), Language::English).check(file);
    // This one has to stop the test, as the loop indexes both lists by the same number and would
    // run past the end of a shorter one.
    ASSERT_EQ(english.findings.size(), russian.findings.size());
    for (std::size_t i = 0; i < english.findings.size(); ++i) {
        const Finding& finding = english.findings[i];
        // Line and severity must agree pairwise, so the language may change the words of a finding
        // but not its place in the order, its line or its weight.
        EXPECT_EQ(finding.line, russian.findings[i].line);
        EXPECT_EQ(finding.severity, russian.findings[i].severity);
        EXPECT_FALSE(finding.message.empty());
        // In UTF-8 the letters of the Russian alphabet begin with the byte D0 or D1, so finding
        // neither means that no Russian wording was left in the message. Guillemets and dashes
        // begin with other bytes and are not caught by this.
        EXPECT_EQ(finding.message.find_first_of("\xD0\xD1"), std::string::npos) << "Cyrillic in " << finding.message;
    }
}

// Creates both tests for each row. A row added to the table needs no change here, only its fixture
// file.
INSTANTIATE_TEST_SUITE_P(Fixtures, Findings, testing::ValuesIn(Cases), caseName);

// The comparison of the two languages cannot tell whether the English makes sense, so a few
// messages are spelled out in full.
TEST(Checker, ReportsInEnglishWhenAsked)
{
    // Each fixture gives a single finding, and each shows another way of building a message: a
    // line number put into the text, two line numbers, scores with their range, and a count of
    // similar lines.
    const std::pair<const char*, const char*> cases[] = {
        {"never-scores-no-empty-line.txt",
         "7: error: this correct answer points at a button that is not on the page, so the page never shows a "
         "score: the answers of the question in line 6 are numbered on from the answers above it; insert an empty "
         "line before line 6"},
        {"scores-another-answer-empty-line-inside.txt",
         "6: error: the page counts not this answer but the one in line 3: among the question's answers line 5 "
         "counts as empty, and after it the answers are numbered from 1 again; delete this line"},
        {"bands-miss-a-score.txt",
         "10: warning: no score band names the score 1, and scores run from 0 to 2 (a point a question); add it to "
         "the lines with \"=\""},
        {"cr-line-ends.txt",
         "1: note: the line ends in a lone CR, not in CR LF as is usual on Windows (lines like this in the file: "
         "12): Orbelin reads the file right, but other programs may show it as one line; save the file with "
         "Windows line ends (CR LF)"},
    };
    for (const auto& [fixture, line] : cases) {
        const std::string file = std::string("fixtures/") + fixture;
        const std::vector<std::string> lines = reportLines(file, FileSystem::system(), Language::English);
        // Stops the test before front() is called, which an empty list does not allow.
        ASSERT_EQ(lines.size(), 1u) << fixture;
        EXPECT_EQ(lines.front(), file + ":" + line);
    }
}

// The browser suite relies on these names: clean-*.txt reports nothing, never-scores-*.txt an error.
std::vector<std::string> fixturesNamed(const std::string& prefix)
{
    // The paths are relative, so the tests depend on being run from the folder that holds the
    // fixtures. The files come in whatever order the file system lists them, and the callers look
    // at each one by itself.
    std::vector<std::string> files;
    for (const char* dir : {"fixtures", "../browser/fixtures"}) {
        // A missing folder is skipped, because the iterator below would throw on it. A checkout
        // without the browser suite can therefore still run these tests.
        if (!fs::is_directory(dir)) {
            continue;
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            // Both ends of the name are tested, so pages or other files with the same beginning
            // that lie beside the fixtures are left out.
            if (name.starts_with(prefix) && name.ends_with(".txt")) {
                files.push_back(entry.path().string());
            }
        }
    }
    return files;
}

TEST(Checker, CleanFilesAndTheExamplesReportNothing)
{
    // Any file whose name begins this way joins the test without being listed here, so such a name
    // is a promise that the checker finds nothing in the file.
    std::vector<std::string> files = fixturesNamed("clean-");
    // Without this the test would pass on an empty list, for instance when started from the wrong
    // folder.
    ASSERT_FALSE(files.empty());
    for (const char* example : {"capitals.txt", "russian-cp1251.txt", "russian-utf8.txt"}) {
        // The example files are held to the same rule, in both of the encodings their names
        // mention. They are listed by name, so a new example has to be added here.
        files.push_back(std::string("../../examples/") + example);
    }
    for (const std::string& file : files) {
        // Compared with an empty list rather than by size, so that a failure prints the findings
        // themselves.
        EXPECT_EQ(reportLines(file), std::vector<std::string>()) << file;
    }
}

TEST(Checker, NeverScoringFilesReportAnError)
{
    // The counterpart of the test above: here the beginning of the name promises at least one
    // error. Which error it is, and on which line, is left to the table of findings.
    const std::vector<std::string> files = fixturesNamed("never-scores-");
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        // Counts over all scopes, as the report is not narrowed to one kind of output, and other
        // findings beside the error are allowed.
        EXPECT_GT(Checker().check(file).count(Severity::Error), 0u) << file;
    }
}

TEST(Checker, CountsQuestionsAndAnswersAsThePageShowsThem)
{
    // These counts feed the summary of --check, so they are tested apart from the findings; this
    // file has none, and its numbers would otherwise go unseen here.
    const CheckReport capitals = Checker().check("fixtures/clean-capitals.txt");
    EXPECT_EQ(capitals.questions, 2u);
    EXPECT_EQ(capitals.answers, 5u);
    // Nothing after the Ctrl-Z reaches the page.
    const CheckReport cut = Checker().check("fixtures/ctrl-z-before-the-end.txt");
    EXPECT_EQ(cut.questions, 2u);
    EXPECT_EQ(cut.answers, 5u);
}

TEST(Checker, SeparatorsAmongTheAnswersAreAllNamed)
{
    TempDir dir;
    const std::string file = dir.path("quiz.txt");
    writeBytes(file, "Quiz\r\n?Q\r\nAa\r\n\r\nBb\r\nx\r\nCc\r\n+Dd\r\n\r\n=0-1: ok\r\n");
    EXPECT_EQ(reportLines(file),
              std::vector<std::string>({
                  file + ":6: warning: строка из одного символа «x» считается пустой: на странице её не будет, а "
                         "нумерация ответов начнётся заново; если это ответ, допишите его хотя бы до двух символов, "
                         "иначе удалите строку",
                  file + ":8: error: страница засчитает не этот ответ, а ответ в строке 5: посреди ответов вопроса "
                         "строки 4 и 6 считаются пустыми, и после них нумерация ответов начинается заново; удалите "
                         "эти строки",
              }));
}

// The teacher's markup passes to the page as it is; what spoils the page is found in any title,
// question or answer, and what a browser shows as meant is not.
TEST(Checker, MarkupThatSpoilsThePageIsFoundAndSoundMarkupIsNot)
{
    TempDir dir;
    // Markup beside a part of the expected message, or an empty string where the markup is sound.
    // The rows cover near misses too: "a < b" and "x<5" pass because a space or a digit follows
    // the sign, while "a<b" is reported, and a ">" or a tag inside a quoted attribute does not
    // count as markup.
    const std::pair<const char*, const char*> cases[] = {
        {"<b>bold</b> and <i>slanted</i>", ""},
        {"one<br>two<br/>three<hr>", ""},
        {"<img src=\"map.png\" alt=\"a map\">", ""},
        {"<IMG ALT=map SRC=map.png>", ""},
        {"a < b and c > d, x<5", ""},
        {"<!-- a note --> text", ""},
        {"<a href=\"x>y\" title='<b>'>link</a>", ""},
        {"<b>Paris", "<b> is not closed"},
        {"<i><b>Paris</i>", "<b> is not closed"},
        {"Paris</b>", "</b> closes what this line never opened"},
        {"a<b", "starts no tag"},
        {"<img src=map.png>", "no alt text"},
        {"<script>alert(1)</script>", "<script> breaks the page"},
        {"<STYLE>p{}</STYLE>", "<style> breaks the page"},
        {"<title>x</title>", "<title> breaks the page"},
        {"</form>", "</form> breaks the page"},
        {"<form action=x>", "<form> breaks the page"},
        {"<!-- never closed", "<!-- breaks the page"},
    };
    // The rows that show a picture need it to exist beside the question file. Without it they
    // would bring a finding about a missing picture, and the count of findings below would be
    // wrong.
    writeBytes(dir.path("map.png"), "\x89PNG\r\n\x1A\n");
    for (const auto& [markup, finding] : cases) {
        const std::string file = dir.path("quiz.txt");
        writeBytes(file, std::string("Quiz\r\n?Q1\r\n+") + markup + "\r\nNo\r\n\r\n=0: again\r\n=1: fine\r\n");
        const CheckReport report = Checker(FileSystem::system(), Language::English).check(file);
        if (*finding == '\0') {
            // The message is built only when the check fails, and then there is at least one
            // finding, so front() is valid there.
            EXPECT_TRUE(report.findings.empty()) << markup << ": " << report.findings.front().message;
        } else {
            // Exactly one finding is wanted, which also means that one mistake must not be
            // reported twice: for "<i><b>Paris</i>" the tag left open is named and the closing
            // </i> is not.
            ASSERT_EQ(report.findings.size(), 1u) << markup;
            EXPECT_EQ(report.findings[0].line, 3u) << markup;
            EXPECT_NE(report.findings[0].message.find(finding), std::string::npos) << report.findings[0].message;
        }
    }
}

// The modern page carries the pictures a relative src names, and so do Moodle XML and the QTI
// package; one they cannot carry is an error on its line, for them only, since the classic page
// leaves every src as written and GIFT carries no picture at all.
TEST(Checker, PicturesTheModernPageCannotCarryAreErrorsOnTheirLine)
{
    // The question file gets a folder of its own inside the temporary one, so that a path leading
    // out of it can be tried without leaving the temporary folder.
    TempDir dir;
    fs::create_directories(dir.root() / "test");
    writeBytes(dir.path("test/map.png"), "\x89PNG\r\n\x1A\n");
    // A byte order mark, an XML declaration and a comment all stand before the <svg> tag, so the
    // picture must be recognized although its telling part is not at the start of the file.
    writeBytes(dir.path("test/map.svg"),
               "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- drawn -->\n<svg xmlns=\"x\"></svg>");
    // A file that exists in the right folder and is small enough, which leaves its content as the
    // only reason to refuse it.
    writeBytes(dir.path("test/notes.txt"), "not a picture");
    // Begins as a GIF must and is 6 bytes longer than the limit, the length of "GIF89a", so the
    // size alone is what makes it unfit.
    writeBytes(dir.path("test/big.gif"), "GIF89a" + std::string(MaxPictureBytes, '\0'));
    // A sound picture that does exist, one folder above the question file. It is refused for its
    // place, and the message must say so instead of calling it missing.
    writeBytes(dir.path("outside.png"), "\x89PNG\r\n\x1A\n");
    // The first four need no finding: two name pictures in the folder, one of them with "./"
    // before it and a fragment behind it, and the others are a web address and a data URL, which
    // name no file beside the questions. The absolute path is refused for where it points, and the
    // test creates no such file.
    const std::pair<const char*, const char*> cases[] = {
        {"map.png", ""},
        {"./map.svg#top", ""},
        {"https://example.org/x.png", ""},
        {"data:image/png;base64,iVBORw0KGgo=", ""},
        {"missing.png", "\"missing.png\" is not found beside the question file"},
        {"notes.txt", "is no PNG, JPEG, GIF, WebP or SVG picture"},
        {"big.gif", "is larger than 2 MiB"},
        {"../outside.png", "is not in the question file's folder"},
        {"/tmp/x.png", "is not in the question file's folder"},
    };
    const std::string file = dir.path("test/quiz.txt");
    for (const auto& [src, finding] : cases) {
        SCOPED_TRACE(src);
        writeBytes(file, std::string("Quiz\r\n?Q1\r\n+<img src=\"") + src + "\" alt=\"x\">\r\nNo\r\n\r\n=0-1: x\r\n");
        CheckReport report = Checker(FileSystem::system(), Language::English).check(file);
        if (*finding == '\0') {
            EXPECT_TRUE(report.findings.empty()) << report.findings.front().message;
            continue;
        }
        // Stops before the first element is taken from a list that might be empty.
        ASSERT_EQ(report.findings.size(), 1u);
        // A reference into the report, not a copy. It is good only until the report itself is
        // filtered at the end of the loop, so anything that reads it has to stand before that.
        const Finding& found = report.findings[0];
        EXPECT_EQ(found.line, 3u);
        EXPECT_EQ(found.severity, Severity::Error);
        // The scope is what lets the same finding be kept for some outputs and dropped for others
        // in the checks that follow.
        EXPECT_EQ(found.scope, FindingScope::CarriedPictures);
        EXPECT_NE(found.message.find(finding), std::string::npos) << found.message;
        EXPECT_NE(found.message.find("the page shows its alt text in its place"), std::string::npos);
        // The Russian text is checked just for its beginning, and at() turns a missing finding
        // into a test failure instead of undefined behaviour.
        EXPECT_NE(Checker(FileSystem::system(), Language::Russian).check(file).findings.at(0).message.find("рисунок «"),
                  std::string::npos);
        // The three outputs that take the pictures along keep the finding. Each works on its own
        // copy, as filtering removes findings from the report it is given.
        for (const OutputFormat carries : {OutputFormat::Modern, OutputFormat::Moodle, OutputFormat::Qti}) {
            CheckReport kept = report;
            keepFindingsFor(carries, kept);
            EXPECT_EQ(kept.findings.size(), 1u);
        }
        // Dropped for a format that carries no pictures: a file that cannot be taken along does
        // not matter to it.
        CheckReport gift = report;
        keepFindingsFor(OutputFormat::Gift, gift);
        EXPECT_TRUE(gift.findings.empty());
        // The last filter may use the report itself, since nothing reads it afterwards except the
        // check that it is now empty.
        keepFindingsFor(OutputFormat::Classic, report);
        EXPECT_TRUE(report.findings.empty());
    }
}

TEST(Checker, BandsAreCheckedOnlyWhenAllAreWrittenAsNumbers)
{
    TempDir dir;
    // Three questions that can each be scored, so scores run from 0 to 3. The text ends in an
    // empty line, and each row adds its bands directly after it.
    const std::string questions = "Quiz\r\n?Q1\r\n+Aa\r\nBb\r\n\r\n?Q2\r\n+Cc\r\nDd\r\n\r\n?Q3\r\n+Ee\r\nFf\r\n\r\n";
    // The second string of a pair is part of the expected message, and an empty one means no
    // finding. The first row's text is split after the dash because a hexadecimal escape takes in
    // as many hex digits as follow, and the "3" would have become part of it.
    const std::pair<const char*, const char*> cases[] = {
        {"=0 - 1: poor\r\n=2\xE2\x80\x93"
         "3: good\r\n",
         ""},                                           // spaces and an en dash
        {"=3: best\r\n=2-0: others\r\n", ""},           // any order, a range written backwards
        {"=0-1: poor\r\n=less than all: fine\r\n", ""}, // words: not checked
        {"=1: poor\r\n=3: best\r\n", "счёт 0 и 2, "},
        {"=0: none\r\n", "счёт 1-3, "},
        {"=1234567890: all\r\n", "оценка начинается с числа"}, // ten digits: no band, and no other
        {"=0-3: all\r\n=2.5: half\r\n", "оценка начинается с числа"},
    };
    for (const auto& [bands, missing] : cases) {
        const std::string file = dir.path("quiz.txt");
        writeBytes(file, questions + bands);
        const CheckReport report = Checker().check(file);
        if (*missing == '\0') {
            EXPECT_TRUE(report.findings.empty()) << bands;
        } else {
            // One finding for the whole set of bands, even when several scores are missing, and a
            // line that starts with a number but is no band is not followed by a second complaint
            // about missing scores.
            ASSERT_EQ(report.findings.size(), 1u) << bands;
            EXPECT_NE(report.findings[0].message.find(missing), std::string::npos) << report.findings[0].message;
        }
    }
}

TEST(Checker, EveryFileOperationIsCheckedAndTheFileReleased)
{
    const std::string file = "fixtures/clean-capitals.txt";
    // A first run without failures, made to learn how many file operations a check takes. The
    // number is not written down here, so the test keeps up when the checker reads in a different
    // way.
    FaultyFileSystem counting;
    Checker(counting).check(file);
    // If nothing went through the replaced file system, the loop below would have no rounds and
    // prove nothing.
    ASSERT_GT(counting.calls(), 0);
    // Fails the first operation in the first round, the second in the next, and so on to the last,
    // so that each point at which reading can break off is tried once.
    for (int failAt = 1; failAt <= counting.calls(); ++failAt) {
        // A new object for each round, as both the count of calls and the open handles must start
        // from zero.
        FaultyFileSystem faulty;
        faulty.failAt = failAt;
        faulty.failCode = 1117;
        // A failure has to come out as an exception wherever it happens. A report made from the
        // part read so far would look like a verdict on the whole file.
        EXPECT_THROW(Checker(faulty).check(file), TextFileError) << "call " << failAt;
        // The exception has left the checker by now, so a handle still open here was not released
        // on the way out.
        EXPECT_EQ(faulty.openHandles(), 0) << "call " << failAt;
    }
}

TEST(Checker, MissingFileIsAFileError)
{
    // Written out as try and catch because the exception's code and text are examined too, and
    // EXPECT_THROW looks at the type alone.
    try {
        Checker().check("fixtures/absent.txt");
        // Reached only when the check returns normally. Without this line, a missing file that
        // raised no exception would pass the test.
        ADD_FAILURE() << "no error";
    } catch (const TextFileError& e) {
        EXPECT_EQ(e.code(), 2);
        // The exception's own text is English even though the checker was not asked for English.
        // The Russian wording for a missing file, seen in the command's tests, is therefore not
        // taken from here.
        EXPECT_STREQ(e.what(), "File not found");
    }
}

} // namespace
