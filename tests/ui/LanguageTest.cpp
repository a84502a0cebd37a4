// The window in the user's language: run with LANG=en_US.UTF-8 and with LANG=ru_RU.UTF-8, it shows
// that language's captions, boxes and Qt's own buttons; --lang and the menu's choice come first.
#include "Settings.h"
#include "Tmainform.h"
#include "UiTestSupport.h"
#include "commands/FormLayout.h"
#include "commands/MenuBar.h"
#include "commands/Notices.h"

#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace orbelin;
using namespace orbelin::test;

namespace {

// Set beside LANG by the test's registration: "ru" or "en".
Language expectedLanguage()
{
    return languageNamed(qgetenv("ORBELIN_EXPECTED_LANGUAGE").toStdString()).value_or(Language::Russian);
}

QString fromWords(std::string_view words)
{
    return QString::fromUtf8(words.data(), qsizetype(words.size()));
}

} // namespace

class LanguageTest : public QObject
{
    Q_OBJECT

private slots:
    void theWindowSpeaksTheSystemsLanguage()
    {
        const Language language = expectedLanguage();
        QCOMPARE(interfaceLanguage(), language);
        Tmainform window;
        for (const ControlLayout* row : form::Controls) {
            const auto* control = window.client()->findChild<QWidget*>(QString::fromLatin1(row->name));
            QVERIFY(control);
            if (row->caption)
                QCOMPARE(control->property("text").toString(), fromWords(wordsFor(language).*row->caption));
        }
        QCOMPARE(window.Txt2HtmButton->text(), language == Language::Russian ? "Создать тест" : "Make test");
        QCOMPARE(window.modernPageAction()->text(),
                 language == Language::Russian ? "Современная страница" : "Modern page");

        BoxCloser closer;
        window.spravka->click();
        QCOMPARE(closer.boxes().size(), 1);
        // The sources' examples, as a window run from the build names them.
        QCOMPARE(closer.boxes()[0].text, QString::fromStdString(helpNotice(ORBELIN_SOURCE_EXAMPLES)));
        QVERIFY(closer.boxes()[0].text.contains(language == Language::Russian ? "Виды вопросов" : "Kinds of question"));
        QVERIFY(closer.boxes()[0].text.startsWith(language == Language::Russian ? "Преобразование" : "Turns a"));
    }

    // Alt and the file menu's letter as the other layout types it (Russian "а" on the key of F, Latin
    // "a" on the key of Ф) opens the menu, the buttons' keys untouched.
    void theMenusKeyOpensItInTheOtherLayout()
    {
        Tmainform window;
        window.show();
        const std::string caption(wordsFor(expectedLanguage()).fileMenu);
        const std::string letter = caption.substr(1, static_cast<unsigned char>(caption[1]) < 0x80 ? 1 : 2);
        const QString other = QString::fromStdString(sameKeyLetter(letter));
        QVERIFY(!other.isEmpty());
        window.SrcText->setFocus();
        QTest::sendKeyEvent(QTest::Press, window.SrcText, Qt::Key(other.toUpper()[0].unicode()), other,
                            Qt::AltModifier);
        QMenu* file = window.menuBar()->actions()[0]->menu();
        QVERIFY(file->isVisible());
        QCOMPARE(window.SrcText->text(), EmptyPane);
        file->hide();
    }

    // Loaded from Debian's qt6-translations-l10n: the file chooser and the standard buttons.
    void qtsOwnButtonsSpeakItToo()
    {
        const bool russian = expectedLanguage() == Language::Russian;
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), russian ? "Отмена" : "Cancel");
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Open"), russian ? "Открыть" : "Open");
    }

    void theLangOptionThenTheMenusChoiceThenTheSystem()
    {
        QStringList arguments{"Orbelin", "--lang", "ru", "quiz.txt"};
        chooseWindowLanguage(arguments);
        QCOMPARE(interfaceLanguage(), Language::Russian);
        QCOMPARE(arguments, (QStringList{"Orbelin", "quiz.txt"}));
        arguments = {"Orbelin", "--lang=en"};
        chooseWindowLanguage(arguments);
        QCOMPARE(interfaceLanguage(), Language::English);

        Settings().remember(setting::Language, "ru");
        arguments = {"Orbelin"};
        chooseWindowLanguage(arguments);
        QCOMPARE(interfaceLanguage(), Language::Russian);
        {
            Tmainform window;
            QCOMPARE(window.languageActions().size(), 3);
            QVERIFY(window.languageActions()[1]->isChecked()); // Русский
            BoxCloser closer;
            window.languageActions()[2]->trigger(); // English
            QCOMPARE(closer.boxes().size(), 1);
            QCOMPARE(closer.boxes()[0].text, "The window will speak English from its next start.");
            QCOMPARE(Settings().remembered(setting::Language), "en");
            window.languageActions()[0]->trigger(); // the system's
            QCOMPARE(Settings().remembered(setting::Language), "");
        }
        chooseWindowLanguage(arguments);
        QCOMPARE(interfaceLanguage(), expectedLanguage());
    }
};

int main(int argc, char* argv[])
{
    quietOffscreenNotes();
    QApplication app(argc, argv);
    // The user's own settings stay out of the test, and the test out of them.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QStringList arguments = QCoreApplication::arguments();
    chooseWindowLanguage(arguments);
    setupApplication(app);
    app.setQuitOnLastWindowClosed(false);
    LanguageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LanguageTest.moc"
