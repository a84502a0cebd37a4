#include "Notices.h"

#include "Checker.h"
#include "Maker.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace orbelin {

namespace {

QString lines(const QStringList& list)
{
    return list.join(QStringLiteral("\r\n"));
}

QString fromMaker(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QString cancelNotice()
{
    return lines({
        QStringLiteral("Текстовый файл с вопросами не найден."),
        QStringLiteral("Создаем файл test.txt, откройте его, пожалуйста!"),
        QStringLiteral("И потом редактируйте уже его."),
    });
}

QString previewNotice(std::string_view commandLine)
{
    // The command line holds a file name, in the system's encoding for file names.
    const QString shown = QFile::decodeName(QByteArray(commandLine.data(), static_cast<qsizetype>(commandLine.size())));
    return lines({QStringLiteral("Просмотр Internet Explorer"), shown});
}

QString browserFailureNotice()
{
    return lines({
        QStringLiteral("Да у Вас батенька, Интернет Explorer найти на компе низя:-("),
        QStringLiteral("Выйдите из программы и откройте Проводником файл имя_текста.htm"),
    });
}

QString helpNotice()
{
    return lines({
        QStringLiteral("Преобразование текстового файла"),
        QStringLiteral("в тест в формате HTML"),
        QStringLiteral("Формат исходного текста:"),
        QString(),
        QStringLiteral("Название теста"),
        QStringLiteral("?Вопрос 1"),
        QStringLiteral("Ответ 1"),
        QStringLiteral("+Ответ 2 (верный)"),
        QStringLiteral("Ответ 3"),
        QStringLiteral("и т.д."),
        QStringLiteral("=Баллы 1 Вывод 1"),
        QString(),
        QStringLiteral("Пример см. в файле test.txt"),
        QStringLiteral("Автор: %1, e-mail: %2").arg(fromMaker(maker::Name), fromMaker(maker::Email)),
    });
}

QString licenceNotice()
{
    return lines({
        QStringLiteral("Orbelin %1 распространяется бесплатно.").arg(fromMaker(maker::Version)),
        QStringLiteral("Это свободная программа под лицензией MIT."),
        QStringLiteral("Если программа помогла Вам в работе, Вы можете"),
        QStringLiteral("поддержать её развитие добровольным взносом."),
        QStringLiteral("Как это сделать, рассказано на странице проекта:"),
        fromMaker(maker::WebPage),
        QString(),
        QStringLiteral("Автор: %1").arg(fromMaker(maker::Name)),
        QStringLiteral("E-mail: %1").arg(fromMaker(maker::Email)),
        QStringLiteral("Спасибо!"),
    });
}

QString checkNotice(const CheckReport& report, std::size_t shown)
{
    const std::uint64_t total = report.count(Severity::Error) + report.count(Severity::Warning);
    if (total == 0)
        return {};
    QStringList list{QStringLiteral("Тест создан, но в нём есть что исправить:")};
    std::size_t listed = 0;
    for (const Finding& finding : report.findings) {
        if (finding.severity == Severity::Note || listed == shown)
            continue;
        const QString kind =
            finding.severity == Severity::Error ? QStringLiteral("ошибка") : QStringLiteral("предупреждение");
        const QString message = QString::fromStdString(finding.message);
        list << QStringLiteral("Строка %1, %2: %3").arg(finding.line).arg(kind, message);
        ++listed;
    }
    if (total > listed)
        list << QStringLiteral("И ещё %1.").arg(total - listed);
    return lines(list);
}

QString unsavedChangesQuestion(const QString& fileName)
{
    if (fileName.isEmpty())
        return QStringLiteral("Текст вопросов изменён и не сохранён. Сохранить его в файл?");
    return lines({
        QStringLiteral("Текст вопросов изменён и не сохранён."),
        QStringLiteral("Сохранить изменения в файле %1?").arg(QFileInfo(fileName).fileName()),
    });
}

QString replaceTestTxtQuestion()
{
    return lines({
        QStringLiteral("В папке уже есть файл test.txt с другим текстом."),
        QStringLiteral("Заменить его текстом из окна?"),
    });
}

} // namespace orbelin
