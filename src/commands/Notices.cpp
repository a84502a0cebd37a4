#include "commands/Notices.h"

#include "convert/check/Checker.h"
#include "convert/files/FileSystem.h"
#include "convert/output/Maker.h"

#include <initializer_list>

namespace orbelin {

namespace {

std::string lines(std::initializer_list<std::string_view> list)
{
    std::string text;
    bool first = true;
    for (const std::string_view line : list) {
        text += first ? "" : "\r\n";
        text += line;
        first = false;
    }
    return text;
}

std::string operator+(std::string_view a, std::string_view b)
{
    return std::string(a).append(b);
}

} // namespace

std::string cancelNotice()
{
    return lines({
        "Текстовый файл с вопросами не найден.",
        "Создаем файл test.txt, откройте его, пожалуйста!",
        "И потом редактируйте уже его.",
    });
}

std::string previewNotice(std::string_view commandLine)
{
    return lines({"Просмотр Internet Explorer", commandLine});
}

std::string noPageNotice()
{
    return lines({
        "Тест ещё не создан, смотреть пока нечего.",
        "Сначала нажмите кнопку \"Создать тест\".",
    });
}

std::string pageBeginningNotice(std::string_view page, std::uint64_t size)
{
    return "[Здесь только начало страницы. Она записана целиком, " + std::to_string(size) + " байт, в файл " +
           std::string(page) + "]";
}

std::string browserFailureNotice()
{
    return lines({
        "Да у Вас батенька, Интернет Explorer найти на компе низя:-(",
        "Выйдите из программы и откройте Проводником файл имя_текста.htm",
    });
}

std::string helpNotice()
{
    const std::string contact = "Автор: " + maker::Name + ", e-mail: " + maker::Email;
    return lines({
        "Преобразование текстового файла",
        "в тест в формате HTML",
        "Формат исходного текста:",
        "",
        "Название теста",
        "?Вопрос 1",
        "Ответ 1",
        "+Ответ 2 (верный)",
        "Ответ 3",
        "и т.д.",
        "=Баллы 1 Вывод 1",
        "",
        "Пример см. в файле test.txt",
        contact,
    });
}

std::string licenceNotice()
{
    const std::string first = "Orbelin " + maker::Version + " распространяется бесплатно.";
    const std::string author = "Автор: " + maker::Name;
    const std::string email = "E-mail: " + maker::Email;
    return lines({
        first,
        "Это свободная программа под лицензией MIT.",
        "Если программа помогла Вам в работе, Вы можете",
        "поддержать её развитие добровольным взносом.",
        "Как это сделать, рассказано на странице проекта:",
        maker::ProjectPage,
        "",
        author,
        email,
        "Спасибо!",
    });
}

namespace {

// The errors and warnings, at most `shown` of them, each on its own line, then how many more.
void appendFindings(std::string& text, const CheckReport& report, std::size_t shown)
{
    const std::uint64_t total = report.count(Severity::Error) + report.count(Severity::Warning);
    std::size_t listed = 0;
    for (const Finding& finding : report.findings) {
        if (finding.severity == Severity::Note || listed == shown) {
            continue;
        }
        const std::string_view kind = finding.severity == Severity::Error ? "ошибка" : "предупреждение";
        text += "\r\nСтрока " + std::to_string(finding.line) + ", " + kind + ": " + finding.message;
        ++listed;
    }
    if (total > listed) {
        text += "\r\nИ ещё " + std::to_string(total - listed) + ".";
    }
}

} // namespace

std::string checkNotice(const CheckReport& report, std::size_t shown)
{
    if (report.count(Severity::Error) + report.count(Severity::Warning) == 0) {
        return {};
    }
    std::string text = "Тест создан, но в нём есть что исправить:";
    appendFindings(text, report, shown);
    return text;
}

std::string exportNotice(std::string_view written, const CheckReport& report, std::size_t shown)
{
    std::string text = lines({"Экспорт записан в файл", written});
    if (report.count(Severity::Error) + report.count(Severity::Warning) > 0) {
        text += "\r\n\r\nПроверьте перед загрузкой на платформу:";
        appendFindings(text, report, shown);
    }
    return text;
}

namespace {

std::string_view nameOnly(std::string_view fileName)
{
    const std::size_t folder = fileName.find_last_of(PathSeparator == '/' ? "/" : "\\/");
    return fileName.substr(folder == std::string_view::npos ? 0 : folder + 1);
}

} // namespace

std::string unsavedChangesQuestion(std::string_view fileName)
{
    if (fileName.empty()) {
        return "Текст вопросов изменён и не сохранён. Сохранить его в файл?";
    }
    const std::string name = "Сохранить изменения в файле " + std::string(nameOnly(fileName)) + "?";
    return lines({"Текст вопросов изменён и не сохранён.", name});
}

std::string utf16PageNotice(std::string_view fileName)
{
    return lines({
        "Файл " + std::string(nameOnly(fileName)) +
            " сохранён, но страница теста из него не создана: он записан в UTF-16 («Юникод»), а страница "
            "делается из файлов в UTF-8 или в ANSI (Windows-1251).",
        "Сохраните файл в одной из этих кодировок в другом редакторе (в Блокноте: «Сохранить как», поле "
        "«Кодировка») и снова нажмите кнопку \"Создать тест\".",
    });
}

std::string readOnlyNotice(std::string_view fileName, NotWhole why)
{
    const std::string name(nameOnly(fileName));
    const bool nul = why == NotWhole::Nul;
    return lines({
        "Файл " + name + " открыт только для чтения: " +
            (nul ? "в нём есть байт NUL (0x00), на нём окно обрывает текст."
                 : "файл сохранён в UTF-16 («Юникод»), но часть его байтов не складывается в текст."),
        "Кнопка «Создать тест» не перезапишет этот файл, чтобы ничего из него не пропало.",
        nul ? "Удалите эти байты (в окне они показаны знаком ␀) в другом редакторе; окно загрузит файл заново."
            : "Сохраните файл в UTF-8 или в ANSI (Windows-1251) в другом редакторе; окно загрузит его заново.",
    });
}

std::string readOnlyError(std::string_view fileName)
{
    return "Файл " + std::string(nameOnly(fileName)) +
           " открыт только для чтения: окно показывает его не целиком, и он не перезаписан.";
}

std::string changedElsewhereQuestion(std::string_view fileName)
{
    return lines({
        "Файл " + std::string(nameOnly(fileName)) + " изменён другой программой.",
        "Загрузить его заново (текст в окне заменится текстом из файла) или записать поверх текст из окна?",
    });
}

std::string reloadedNotice(std::string_view fileName)
{
    return "Файл " + std::string(nameOnly(fileName)) + " изменён другой программой и загружен в окно заново.";
}

std::string replaceTestTxtQuestion()
{
    return lines({
        "В папке уже есть файл test.txt с другим текстом.",
        "Заменить его текстом из окна?",
    });
}

std::string savePictureFirstNotice()
{
    return lines({
        "Сначала сохраните тест: путь к рисунку пишется от папки файла теста, а у нового теста её ещё нет.",
        "Нажмите кнопку \"Создать тест\", выберите, куда сохранить, и вставьте рисунок снова.",
    });
}

std::string notAPictureNotice(std::string_view picture, bool tooLarge)
{
    return lines({
        "Файл " + std::string(nameOnly(picture)) +
            (tooLarge ? " больше 2 МиБ: такой рисунок в страницу не попадёт."
                      : " не рисунок PNG, JPEG, GIF, WebP или SVG."),
        tooLarge ? "Уменьшите его в графическом редакторе и вставьте снова."
                 : "Сохраните его в одном из этих форматов и вставьте снова.",
    });
}

std::string copyPictureQuestion(std::string_view picture, std::string_view copy)
{
    return lines({
        "Рисунок " + std::string(picture) + " лежит не в папке теста, и страница его не возьмёт.",
        "Скопировать его в папку теста как " + std::string(nameOnly(copy)) + "?",
    });
}

std::string withPeriod(std::string message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        message += '.';
    }
    return message;
}

} // namespace orbelin
