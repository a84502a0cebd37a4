// The notices' texts, byte for byte where they are fixed.
#include "commands/Notices.h"

#include "TestSupport.h"
#include "commands/Words.h"
#include "convert/check/Checker.h"
#include "convert/output/Maker.h"

#include <gtest/gtest.h>

using namespace orbelin;
using namespace orbelin::test;

namespace {

TEST(Notices, FixedTextsReadExactly)
{
    struct Case
    {
        const char* name;
        std::string notice;
        const char* utf8;
    };
    const Case cases[] = {
        {"help, its first part",
         [] {
             const std::string help = helpNotice("/usr/share/orbelin/examples/");
             return help.substr(0, help.find("\r\n\r\nПустая строка"));
         }(),
         "Преобразование текстового файла\r\n"
         "в тест в формате HTML\r\n"
         "Формат исходного текста:\r\n"
         "\r\n"
         "Название теста\r\n"
         "?Вопрос 1\r\n"
         "Ответ 1\r\n"
         "+Ответ 2 (верный)\r\n"
         "Ответ 3\r\n"
         "и т.д.\r\n"
         "=Баллы 1 Вывод 1\r\n"
         "\r\n"
         "Пример см. в файле /usr/share/orbelin/examples/russian-utf8.txt\r\n"
         "Автор: Orbelin Project, e-mail: orbelin@example.org"},
        {"cancel", cancelNotice(),
         "Текстовый файл с вопросами не найден.\r\n"
         "Создаем файл test.txt, откройте его, пожалуйста!\r\n"
         "И потом редактируйте уже его."},
        {"browser failure", browserFailureNotice("C:\\tests\\quiz.htm"),
         "Да у Вас батенька, Интернет Explorer найти на компе низя:-(\r\n"
         "Выйдите из программы и откройте Проводником файл C:\\tests\\quiz.htm"},
        {"unsaved edits of a file", unsavedChangesQuestion("/home/учитель/тест.txt"),
         "Текст вопросов изменён и не сохранён.\r\n"
         "Сохранить изменения в файле тест.txt?"},
        {"unsaved edits, no file yet", unsavedChangesQuestion(""),
         "Текст вопросов изменён и не сохранён. Сохранить его в файл?"},
        {"replace test.txt", replaceTestTxtQuestion(),
         "В папке уже есть файл test.txt с другим текстом.\r\n"
         "Заменить его текстом из окна?"},
        {"preview", previewNotice("c:\\progra~1\\intern~1\\iexplore.exe /home/учитель/тест.htm"),
         "Просмотр Internet Explorer\r\n"
         "c:\\progra~1\\intern~1\\iexplore.exe /home/учитель/тест.htm"},
        {"export written", exportNotice("/home/учитель/тест.gift.txt", CheckReport{}),
         "Экспорт записан в файл\r\n/home/учитель/тест.gift.txt"},
        {"save before a picture", savePictureFirstNotice(),
         "Сначала сохраните тест: путь к рисунку пишется от папки файла теста, а у нового теста её ещё нет.\r\n"
         "Нажмите кнопку \"Создать тест\", выберите, куда сохранить, и вставьте рисунок снова."},
        {"not a picture", notAPictureNotice("/home/учитель/план.doc", false),
         "Файл план.doc не рисунок PNG, JPEG, GIF, WebP или SVG.\r\n"
         "Сохраните его в одном из этих форматов и вставьте снова."},
        {"picture too large", notAPictureNotice("/home/учитель/карта.png", true),
         "Файл карта.png больше 2 МиБ: такой рисунок в страницу не попадёт.\r\n"
         "Уменьшите его в графическом редакторе и вставьте снова."},
        {"active picture", activePictureNotice("/home/учитель/схема.svg"),
         "В рисунке SVG схема.svg есть сценарий или ссылка на другие файлы: ни страница, ни экспорт его не "
         "возьмут.\r\n"
         "Сохраните его без них (или как PNG) и вставьте снова."},
        {"copy a picture", copyPictureQuestion("/home/учитель/карта.png", "/home/учитель/тест/карта-2.png"),
         "Рисунок /home/учитель/карта.png лежит не в папке теста, и страница его не возьмёт.\r\n"
         "Скопировать его в папку теста как карта-2.png?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(visible(c.notice), visible(c.utf8));
    }
}

// After the first part the help teaches every kind, the empty line, pictures and the page styles, and
// names a real example of every kind.
TEST(Notices, HelpTeachesEveryKindAndNamesTheExamples)
{
    const std::string help = helpNotice("/usr/share/orbelin/examples/");
    for (const char* part : {"\r\n\r\nПустая строка ставится после ответов каждого вопроса", "??Какие реки",
                             "+Париж|Paris", "+3,14 ± 0,01", "+1682..1725", "<img src=", "«Современная страница»",
                             "Пример со всеми видами вопросов: /usr/share/orbelin/examples/question-kinds.txt"}) {
        EXPECT_NE(help.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(help.find('\n'), help.find("\r\n") + 1);
    chooseLanguage(Language::English);
    const std::string english = helpNotice("C:\\Program Files\\Orbelin\\examples");
    chooseLanguage(Language::Russian);
    EXPECT_NE(english.find("See the sample in C:\\Program Files\\Orbelin\\examples"), std::string::npos);
    EXPECT_NE(english.find("+Moscow|Moskva"), std::string::npos);
}

TEST(Notices, LicenceNamesTheMakersAndTheMitLicenceInCrLfLines)
{
    const std::string licence = licenceNotice();
    const auto count = [&](std::string_view what) {
        std::size_t n = 0;
        for (std::size_t at = licence.find(what); at != std::string::npos; at = licence.find(what, at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_TRUE(licence.find(maker::Name) != std::string::npos);
    EXPECT_TRUE(licence.find(maker::Email) != std::string::npos);
    EXPECT_TRUE(licence.find("\r\nЭто свободная программа под лицензией MIT.\r\n") != std::string::npos);
    EXPECT_GE(count("\r\n"), 4u);
    EXPECT_EQ(count("\n"), count("\r\n"));
    EXPECT_EQ(count("\r"), count("\r\n"));
    EXPECT_FALSE(licence.ends_with('\n'));
}

TEST(Notices, CheckNoticeListsErrorsAndWarningsWithTheirLinesButNoNotes)
{
    CheckReport report;
    EXPECT_EQ(checkNotice(report), "");
    report.add({3, Severity::Note, "note"});
    EXPECT_EQ(checkNotice(report), ""); // notes alone: nothing to say
    report.add({4, Severity::Error, "первая"});
    report.add({9, Severity::Warning, "вторая"});
    report.add({12, Severity::Warning, "третья"});
    EXPECT_EQ(visible(checkNotice(report)), visible("Тест создан, но в нём есть что исправить:\r\n"
                                                    "Строка 4, ошибка: первая\r\n"
                                                    "Строка 9, предупреждение: вторая\r\n"
                                                    "Строка 12, предупреждение: третья"));
    EXPECT_EQ(visible(checkNotice(report, 2)), visible("Тест создан, но в нём есть что исправить:\r\n"
                                                       "Строка 4, ошибка: первая\r\n"
                                                       "Строка 9, предупреждение: вторая\r\n"
                                                       "И ещё 1."));
}

} // namespace
