// The page style choice: a check item in the context menu of "Создать тест", remembered between runs.
#include "Boxes.h"
#include "LineEndRoutes.h"
#include "ResultCodeFor.h"
#include "Tmainform.h"
#include "UiTestSupport.h"
#include "commands/Launcher.h"

#include <QAction>
#include <QDir>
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

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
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
        const QList<QAction*> actions = window.Txt2HtmButton->actions();
        QCOMPARE(actions.size(), 4 + window.exportActions().size() + 1);
        QCOMPARE(actions[0], item);
        QCOMPARE(actions[1], window.shuffleAction());
        QCOMPARE(actions[2], window.languageMenuAction());
        QVERIFY(actions[3]->isSeparator());
        QCOMPARE(actions.mid(4, window.exportActions().size()), window.exportActions());
        QCOMPARE(actions.last(), window.classResultsAction());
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

    // The exports beside the page style: each saves the pane, writes beside the question file and
    // says where in a notice.
    void exportsWriteBesideTheQuestionFileAndSayWhere()
    {
        Tmainform window;
        QStringList captions;
        for (const QAction* action : window.exportActions())
            captions << action->text();
        QCOMPARE(captions, QStringList({"Экспорт для Moodle (GIFT)…", "Экспорт для Moodle (XML)…",
                                        "Экспорт QTI (Canvas, Brightspace, Blackboard)…", "Экспорт SCORM…"}));
        const QString question = m_dir.filePath("export.txt");
        window.SrcText->setText("Capitals\r\n?France\r\n+Paris\r\nLyon\r\n");
        window.OpenDialog1->setFileName(question);
        const QStringList written = {"export.gift.txt", "export.moodle.xml", "export.qti.zip", "export.scorm.zip"};
        for (int i = 0; i < written.size(); ++i) {
            test::BoxCloser closer;
            window.exportActions()[i]->trigger();
            QCOMPARE(closer.boxes().size(), 1);
            QVERIFY(!closer.boxes()[0].error);
            QVERIFY(closer.boxes()[0].text.startsWith("Экспорт записан в файл\r\n" + m_dir.filePath(written[i])));
            QVERIFY(QFile::exists(m_dir.filePath(written[i])));
        }
        QCOMPARE(readBytes(question), QByteArray("Capitals\r\n?France\r\n+Paris\r\nLyon\r\n"));
        QVERIFY(!QFile::exists(m_dir.filePath("export.htm")));
    }

    // "Результаты класса…" after the exports: the codes from a file chosen in the open dialog or
    // pasted into the text box, the results beside the question file, a notice of where they went and
    // of the lines that gave no result, the report in the browser. Cancelled, nothing happens.
    void classResultsMarkTheCodesAndOpenTheReport()
    {
        Tmainform window;
        QStringList started; // Internet Explorer is no Linux browser: the desktop's opens the report
        window.setPageOpener([&](const QString& page) {
            started << page;
            return true;
        });
        const QString question = m_dir.filePath("class.txt");
        writeBytes(question, "Capitals\r\n?France\r\nLyon\r\n+Paris\r\n");
        const std::string code = test::resultCodeFor(question.toStdString(), "Ann", {1, {{}, {2, ""}}});
        writeBytes(m_dir.filePath("codes.txt"), QByteArray::fromStdString("Ann: " + code + "\r\nBo\r\n"));
        window.openGivenFile(question);
        window.OpenDialog1->setChooser(
            [&](OpenDialog&) -> std::optional<QString> { return m_dir.filePath("codes.txt"); });
        QCOMPARE(window.classResultsAction()->text(), "Результаты класса…");
        const auto written = [&](int added, int kept) {
            return "Результаты класса записаны в файлы\r\n" + m_dir.filePath("class-results.csv") + "\r\n" +
                   m_dir.filePath("class-results.htm") +
                   "\r\n\r\nПринято кодов: 1. Добавлено в класс: новых учеников " + QString::number(added) +
                   ", заменено кодов 0, уже были " + QString::number(kept) +
                   "; в классе учеников: 1, их коды хранятся в " + m_dir.filePath("class-codes.txt");
        };
        {
            setNextAnswer(Answer::CodesFile);
            test::BoxCloser closer;
            window.Txt2HtmButton->actions().last()->trigger();
            QCOMPARE(pendingAnswers(), 0);
            QCOMPARE(closer.boxes().size(), 1);
            QCOMPARE(closer.boxes()[0].text, written(1, 0) + "\r\n\r\nПроверьте эти строки:\r\n"
                                                             "codes.txt:2: нет кода после имени (пишите: Имя: КОД)");
            QCOMPARE(started, QStringList{m_dir.filePath("class-results.htm")});
            QVERIFY(readBytes(m_dir.filePath("class-results.csv")).contains("\"Ann\",1,1,100,"));
        }
        QFile::remove(m_dir.filePath("class-results.csv"));
        {
            setNextAnswer(Answer::PasteCodes);
            test::BoxCloser closer;
            closer.typeInTextBox(QString::fromStdString("Ann\t" + code + "\n"));
            window.classResultsAction()->trigger();
            QCOMPARE(closer.boxes().size(), 2);
            QCOMPARE(closer.boxes()[0].text, "Вставьте коды учеников, по строке на ученика: «Имя: КОД».");
            QCOMPARE(closer.boxes()[1].text, written(0, 1));
            QCOMPARE(started.size(), 2);
            QVERIFY(readBytes(m_dir.filePath("class-results.csv")).contains("\"Ann\",1,1,100,"));
        }
        QFile::remove(m_dir.filePath("class-results.csv"));
        {
            setNextAnswer(Answer::PasteCodes);
            test::BoxCloser closer; // cancels the text box
            window.classResultsAction()->trigger();
            QCOMPARE(closer.boxes().size(), 1);
            QVERIFY(!QFile::exists(m_dir.filePath("class-results.csv")));
            QCOMPARE(started.size(), 2);
        }
    }

    // The paste box hands the text on as pasted: a no-break space or a line separator in a name stays
    // what the pupil's page made the code with.
    void pastedCodesKeepEveryCharacter()
    {
        Tmainform window;
        window.setPageOpener([](const QString&) { return true; });
        const QString question = m_dir.filePath("paste.txt");
        writeBytes(question, "Capitals\r\n?France\r\nLyon\r\n+Paris\r\n");
        std::string pasted;
        for (const std::string name : {"Ann\u00A0Lee", "Bo\u2028Ray"}) {
            pasted += name + ": " + test::resultCodeFor(question.toStdString(), name, {1, {{}, {2, ""}}}) + "\n";
        }
        window.openGivenFile(question);
        setNextAnswer(Answer::PasteCodes);
        test::BoxCloser closer;
        closer.typeInTextBox(QString::fromStdString(pasted));
        window.classResultsAction()->trigger();
        QCOMPARE(closer.boxes().size(), 2);
        QVERIFY2(closer.boxes()[1].text.contains("Принято кодов: 2."), qPrintable(closer.boxes()[1].text));
        const QByteArray table = readBytes(m_dir.filePath("paste-results.csv"));
        QVERIFY(table.contains("\"Ann\u00A0Lee\",1,1,100,"));
        QVERIFY(table.contains("\"Bo\u2028Ray\",1,1,100,"));
    }

    // Esc in the paste box with text in it asks first: "Вернуться к тексту" keeps the box and its
    // text, "Выбросить" closes it. An empty box closes at once.
    void escapeInThePasteBoxAsksBeforeTheTextIsLost()
    {
        setNextAnswer(Answer::KeepText);
        setNextAnswer(Answer::DropText);
        {
            test::BoxCloser closer;
            closer.typeInTextBoxThenEscape("Ann: 7KQ4");
            QCOMPARE(askForText("Вставьте коды"), std::nullopt);
            QCOMPARE(pendingAnswers(), 0);
            QCOMPARE(closer.boxes().size(), 2); // the box, seen again after the first question
        }
        {
            test::BoxCloser closer;
            QCOMPARE(askForText("Вставьте коды"), std::nullopt);
            QCOMPARE(closer.boxes().size(), 1);
        }
    }

    // The line-end table's row for this window, once: a file whose lines end in LF gives the command
    // line's pages and exports byte for byte, and a pupil's code from its modern page is accepted.
    void anLfFileGivesTheCommandLinesPagesAndCodes()
    {
        const QString question = m_dir.filePath("lf.txt");
        writeBytes(question, QByteArray::fromStdString(test::lineEndForm("LF").bytes));
        const test::OutputBytes commandLine = test::commandLineOutputs(question.toStdString());
        Tmainform window;
        window.setPageOpener([](const QString&) { return true; });
        window.openGivenFile(question);
        int nextExport = 0;
        for (const test::RouteOutput& output : test::routeOutputs()) {
            test::BoxCloser closer; // the checker's notices
            if (output.style == OutputFormat::Classic || output.style == OutputFormat::Modern) {
                window.modernPageAction()->setChecked(output.style == OutputFormat::Modern);
                window.Txt2HtmButton->click();
            } else {
                window.exportActions()[nextExport++]->trigger();
            }
            const std::string written = test::writtenBytes(question.toStdString(), output);
            QCOMPARE(QString::fromStdString(output.name + ": " +
                                            test::firstDifference(written, commandLine.at(output.name))),
                     QString::fromStdString(output.name + ": "));
        }
        window.modernPageAction()->setChecked(false);
        setNextAnswer(Answer::PasteCodes);
        test::BoxCloser closer;
        closer.typeInTextBox(QString::fromStdString(
            test::rightAnswersCodeLine(test::writtenBytes(question.toStdString(), test::routeOutputs()[1]), "Ann")));
        window.classResultsAction()->trigger();
        QVERIFY(test::writtenResults(question.toStdString()).ends_with(test::rightAnswersRow("Ann")));
    }

    void shuffleItemIsOfferedWithTheModernPageAndRemembered()
    {
        {
            Tmainform window;
            QAction* shuffle = window.shuffleAction();
            QCOMPARE(shuffle->text(), "Перемешивать ответы");
            QVERIFY(shuffle->isCheckable());
            QVERIFY(!shuffle->isEnabled());
            window.modernPageAction()->setChecked(true);
            QVERIFY(shuffle->isEnabled());
            QVERIFY(create(window).contains("<main>"));
            shuffle->setChecked(true);
            QVERIFY(create(window).contains("<main data-orbelin-order=\"shuffled\">"));
        }
        Tmainform next;
        QVERIFY(next.shuffleAction()->isChecked());
        next.shuffleAction()->setChecked(false);
        next.modernPageAction()->setChecked(false);
    }

    void insertPictureTypesItsPathAtTheCaret()
    {
        QVERIFY(QDir(m_dir.path()).mkpath("pics"));
        QFile picture(m_dir.filePath("pics/map.png"));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.write(QByteArray("\x89PNG\r\n\x1A\n", 8));
        picture.close();
        Tmainform window;
        const QString question = m_dir.filePath("quiz.txt");
        window.SrcText->setText("Карты\r\n?Где\r\n");
        window.OpenDialog1->setFileName(question);
        QStringList filters;
        window.OpenDialog1->setChooser([&](OpenDialog& dialog) -> std::optional<QString> {
            filters = dialog.nameFilters();
            return m_dir.filePath("pics/map.png");
        });
        window.SrcText->moveCaretToLine(1);
        QCOMPARE(window.insertPictureAction()->text(), "Вставить рисунок…");
        QCOMPARE(window.SrcText->contextMenuPolicy(), Qt::CustomContextMenu);
        test::BoxCloser closer;
        window.insertPictureAction()->trigger();
        QVERIFY(closer.boxes().isEmpty());
        QCOMPARE(window.SrcText->text(), "Карты\r\n<img src=\"pics/map.png\" alt=\"\">?Где\r\n");
        QVERIFY(window.SrcText->changed());
        QCOMPARE(filters.first(), "Рисунки (*.png *.jpg *.jpeg *.gif *.webp *.svg)");
        QCOMPARE(window.OpenDialog1->fileName(), question);
    }
};

ORBELIN_UI_TEST_MAIN(PageStyleTest)
#include "PageStyleTest.moc"
