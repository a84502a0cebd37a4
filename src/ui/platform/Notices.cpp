#include "Notices.h"

#include "Maker.h"

#include <QFile>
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

} // namespace orbelin
