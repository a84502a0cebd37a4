// The page style choice: a check item in the context menu of "Создать тест", remembered between runs.
#include "Tmainform.h"
#include "UiTestSupport.h"

#include <QAction>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace orbelin;

namespace {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class PageStyleTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Opens a fresh window on a question file and presses "Создать тест"; returns the page written.
    QByteArray create(Tmainform& window)
    {
        const QString question = m_dir.filePath("quiz.txt");
        window.SrcText->setText("Столицы\r\n?Франция\r\n+Париж\r\nЛион\r\n\r\n=0: плохо\r\n=1: хорошо\r\n");
        window.OpenDialog1->setFileName(question);
        test::BoxCloser closer;
        window.Txt2HtmButton->click();
        [&] { QVERIFY(closer.boxes().isEmpty()); }();
        return readBytes(m_dir.filePath("quiz.htm"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The user's own settings stay out of the tests, and the tests out of them.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath("config"));
        QSettings("Orbelin", "Orbelin").clear();
    }

    void itemInTheButtonsContextMenuMovesNothing()
    {
        Tmainform window;
        QAction* item = window.modernPageAction();
        QCOMPARE(item->text(), "Современная страница");
        QVERIFY(item->isCheckable());
        QVERIFY(!item->isChecked());
        QCOMPARE(window.Txt2HtmButton->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(window.Txt2HtmButton->actions(), (QList<QAction*>{item, window.languageMenuAction()}));
        QCOMPARE(window.Txt2HtmButton->geometry(), QRect(88, 200, 89, 25));
        QCOMPARE(window.Txt2HtmButton->text(), "Создать тест");
        QCOMPARE(window.client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 11);
    }

    void createWritesTheChosenStyleAndTheChoiceIsRemembered()
    {
        {
            Tmainform window;
            QVERIFY(create(window).startsWith("<HTML>\r\n<HEAD>\r\n"));
            window.modernPageAction()->setChecked(true);
            const QByteArray page = create(window);
            QVERIFY(page.startsWith("<!DOCTYPE html>\r\n<html lang=\"ru\">"));
            QVERIFY(window.HtmText->text().contains("<h1>Столицы</h1>"));
        }
        {
            Tmainform next; // as after a restart
            QVERIFY(next.modernPageAction()->isChecked());
            QVERIFY(create(next).startsWith("<!DOCTYPE html>"));
            next.modernPageAction()->setChecked(false);
        }
        Tmainform last;
        QVERIFY(!last.modernPageAction()->isChecked());
        QVERIFY(create(last).startsWith("<HTML>"));
    }
};

ORBELIN_UI_TEST_MAIN(PageStyleTest)
#include "PageStyleTest.moc"
