// The notices' texts, byte for byte where they are fixed.
#include "Notices.h"

#include "Checker.h"
#include "Maker.h"
#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

using namespace orbelin;
using namespace orbelin::test;

namespace {

TEST(Notices, FixedTextsReadExactly)
{
    struct Case
    {
        const char* name;
        QString notice;
        const char* utf8;
    };
    const Case cases[] = {
        {"help", helpNotice(),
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
         "Пример см. в файле test.txt\r\n"
         "Автор: Orbelin Project, e-mail: orbelin@example.org"},
        {"cancel", cancelNotice(),
         "Текстовый файл с вопросами не найден.\r\n"
         "Создаем файл test.txt, откройте его, пожалуйста!\r\n"
         "И потом редактируйте уже его."},
        {"browser failure", browserFailureNotice(),
         "Да у Вас батенька, Интернет Explorer найти на компе низя:-(\r\n"
         "Выйдите из программы и откройте Проводником файл имя_текста.htm"},
        {"unsaved edits of a file", unsavedChangesQuestion("/home/учитель/тест.txt"),
         "Текст вопросов изменён и не сохранён.\r\n"
         "Сохранить изменения в файле тест.txt?"},
        {"unsaved edits, no file yet", unsavedChangesQuestion(QString()),
         "Текст вопросов изменён и не сохранён. Сохранить его в файл?"},
        {"replace test.txt", replaceTestTxtQuestion(),
         "В папке уже есть файл test.txt с другим текстом.\r\n"
         "Заменить его текстом из окна?"},
        {"preview", previewNotice("c:\\progra~1\\intern~1\\iexplore.exe /home/учитель/тест.htm"),
         "Просмотр Internet Explorer\r\n"
         "c:\\progra~1\\intern~1\\iexplore.exe /home/учитель/тест.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(visible(c.notice.toUtf8()), visible(c.utf8));
    }
}

TEST(Notices, LicenceNamesTheMakersAndTheMitLicenceInCrLfLines)
{
    const QString licence = licenceNotice();
    EXPECT_TRUE(licence.contains(QString::fromUtf8(maker::Name.data(), maker::Name.size())));
    EXPECT_TRUE(licence.contains(QString::fromUtf8(maker::Email.data(), maker::Email.size())));
    EXPECT_TRUE(licence.contains(QStringLiteral("\r\nЭто свободная программа под лицензией MIT.\r\n")));
    EXPECT_GE(licence.count("\r\n"), 4);
    EXPECT_EQ(licence.count('\n'), licence.count("\r\n"));
    EXPECT_EQ(licence.count('\r'), licence.count("\r\n"));
    EXPECT_FALSE(licence.endsWith('\n'));
}

TEST(Notices, CheckNoticeListsErrorsAndWarningsWithTheirLinesButNoNotes)
{
    CheckReport report;
    EXPECT_EQ(checkNotice(report), QString());
    report.add({3, Severity::Note, "note"});
    EXPECT_EQ(checkNotice(report), QString()); // notes alone: nothing to say
    report.add({4, Severity::Error, "первая"});
    report.add({9, Severity::Warning, "вторая"});
    report.add({12, Severity::Warning, "третья"});
    EXPECT_EQ(visible(checkNotice(report).toUtf8()), visible("Тест создан, но в нём есть что исправить:\r\n"
                                                             "Строка 4, ошибка: первая\r\n"
                                                             "Строка 9, предупреждение: вторая\r\n"
                                                             "Строка 12, предупреждение: третья"));
    EXPECT_EQ(visible(checkNotice(report, 2).toUtf8()), visible("Тест создан, но в нём есть что исправить:\r\n"
                                                                "Строка 4, ошибка: первая\r\n"
                                                                "Строка 9, предупреждение: вторая\r\n"
                                                                "И ещё 1."));
}

} // namespace
