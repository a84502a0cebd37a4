#include "Application.h"

#include "Settings.h"
#include "commands/Words.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif
#include <QSocketNotifier>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#ifdef Q_OS_UNIX
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace orbelin {

QString applicationTitle(const QString& executablePath)
{
#ifdef Q_OS_WIN
    const qsizetype slash = std::max(executablePath.lastIndexOf('\\'), executablePath.lastIndexOf('/'));
#else
    const qsizetype slash = executablePath.lastIndexOf('/');
#endif
    QString title = executablePath.mid(slash + 1);
    const qsizetype dot = title.indexOf('.');
    if (dot >= 0)
        title.truncate(dot);
    if (title.size() > 1)
        title = title.left(1) + title.mid(1).toLower();
    return title;
}

QFont uiFont(int pixelHeight)
{
    QFont font;
    font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial", "DejaVu Sans"});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setWeight(QFont::Normal);
    return font;
}

void setupApplication(QApplication& app)
{
    // The name, not the display name: setting a display name would append it to the window caption.
    QCoreApplication::setApplicationName(applicationTitle(QCoreApplication::applicationFilePath()));
    if (QStyle* classic = QStyleFactory::create("Windows"))
        app.setStyle(classic);
    app.setPalette(app.style()->standardPalette());
    app.setFont(uiFont(11));
    app.setWindowIcon(QIcon(":/orbelin/orbelin.png"));
    app.setQuitOnLastWindowClosed(true);
    // The file chooser and the standard buttons speak the window's language.
    auto* translator = new QTranslator(&app);
    const QLocale locale(QString::fromLatin1(languageCode(interfaceLanguage())));
    if (translator->load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

Language systemWindowLanguage()
{
    for (const QString& name : QLocale::system().uiLanguages()) {
        if (const std::optional<Language> language = languageNamed(name.toStdString()))
            return *language;
    }
    return Language::English;
}

void chooseWindowLanguage(QStringList& arguments)
{
    std::vector<std::string> rest;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        rest.push_back(arguments[i].toStdString());
    const std::optional<Language> forced = takeLanguageOption(rest);
    arguments = arguments.mid(0, 1);
    for (const std::string& argument : rest)
        arguments.append(QString::fromStdString(argument));
    chooseLanguage(windowLanguage(forced, Settings(), systemWindowLanguage()));
}

QPoint centredTopLeft(QSize screen, QSize outer)
{
    return {std::max(0, (screen.width() - outer.width()) / 2), std::max(0, (screen.height() - outer.height()) / 2)};
}

QRect firstPlace(QRect screen, QRect available, QSize outer)
{
    const QSize size = outer.boundedTo(available.size());
    const QPoint centred = screen.topLeft() + centredTopLeft(screen.size(), size);
    const int left = std::clamp(centred.x(), available.left(), available.left() + available.width() - size.width());
    const int top = std::clamp(centred.y(), available.top(), available.top() + available.height() - size.height());
    return {QPoint(left, top), size};
}

Qt::WindowStates startWindowState()
{
#ifdef Q_OS_WIN
    STARTUPINFOW info = {};
    info.cb = sizeof info;
    ::GetStartupInfoW(&info);
    if (info.dwFlags & STARTF_USESHOWWINDOW) {
        if (info.wShowWindow == SW_SHOWMAXIMIZED)
            return Qt::WindowMaximized;
        if (info.wShowWindow == SW_SHOWMINNOACTIVE)
            return Qt::WindowMinimized;
    }
#endif
    return Qt::WindowNoState;
}

namespace {
bool endingForced = false;

void watchForLogout()
{
#if QT_CONFIG(sessionmanager)
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, [](QSessionManager&) { endingForced = true; });
#endif
}
} // namespace

bool endingFromOutside()
{
    return endingForced;
}

#ifdef Q_OS_UNIX
namespace {
int terminationPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(terminationPipe[1], &byte, 1);
}
} // namespace

void closeMainWindowOnTermination()
{
    watchForLogout();
    if (terminationPipe[0] >= 0 || ::pipe2(terminationPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
    // The notifier lives as long as the application; the loop picks the byte up once it runs.
    auto* notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char bytes[16];
        while (::read(terminationPipe[0], bytes, sizeof bytes) > 0) {
        }
        endingForced = true;
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
}
#else
void closeMainWindowOnTermination()
{
    watchForLogout();
}
#endif

} // namespace orbelin
