// The main window as the user meets it: its controls, keys, boxes and closing.
#include "Boxes.h"
#include "Settings.h"
#include "Tmainform.h"
#include "UiTestSupport.h"

#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

using namespace orbelin;
using orbelin::test::BoxCloser;

class WindowTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Tmainform> m_window;

    QWidget* control(const char* name) { return m_window->client()->findChild<QWidget*>(name); }
    QString focusName() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "-"; }

private slots:
    void init()
    {
        Settings().remember(setting::WindowPlace, ""); // each test's window opens at its first place
        m_window = std::make_unique<Tmainform>();
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void controlsFollowTheLayoutTable_data()
    {
        // clang-format off
        QTest::addColumn<QRect>("geometry"); // labels: left and top only
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("fontPixels");
        QTest::addColumn<QColor>("textColour");
        const QColor black = QApplication::palette().color(QPalette::WindowText);
        const QColor teal(0, 128, 128);
        QTest::newRow("Label1") << QRect(56, 8, 0, 0) << "Orbelin" << 24 << black;
        QTest::newRow("Label3") << QRect(232, 208, 0, 0) << "Полученный HTML тест на Java Script:" << 13 << black;
        QTest::newRow("Label2") << QRect(232, 56, 0, 0) << "Исходный текстовый файл с вопросами:" << 13 << black;
        QTest::newRow("Txt2HtmButton") << QRect(88, 200, 89, 25) << "Создать тест" << 11 << black;
        QTest::newRow("HtmText") << QRect(48, 232, 489, 129) << "" << 11 << black;
        QTest::newRow("OpenFileButton") << QRect(88, 48, 81, 25) << "Открыть" << 11 << black;
        QTest::newRow("SrcText") << QRect(48, 80, 489, 113) << "" << 11 << black;
        QTest::newRow("ExecButton") << QRect(88, 376, 75, 25) << "Просмотр" << 11 << black;
        QTest::newRow("CloseButton") << QRect(400, 376, 75, 25) << "Закрыть" << 11 << black;
        QTest::newRow("spravka") << QRect(328, 8, 89, 33) << "&Справка" << 13 << teal;
        QTest::newRow("BitBtn1") << QRect(432, 8, 97, 33) << "&Лицензия" << 13 << black;
        // clang-format on
    }

    void controlsFollowTheLayoutTable()
    {
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(int, fontPixels);
        QFETCH(QColor, textColour);
        QWidget* widget = control(QTest::currentDataTag());
        QVERIFY(widget);
        QCOMPARE(widget->pos(), geometry.topLeft());
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            QCOMPARE(label->text(), caption);
            QCOMPARE(label->size(), label->sizeHint()); // sized to its caption on one line
            QVERIFY(label->autoFillBackground());
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
            QCOMPARE(label->palette().color(QPalette::WindowText), textColour);
        } else {
            QCOMPARE(widget->size(), geometry.size());
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            QCOMPARE(button->text(), caption);
            QCOMPARE(button->palette().color(QPalette::ButtonText), textColour);
        }
        QCOMPARE(widget->font().pixelSize(), fontPixels);
        // Whatever family stands in for the classic font, it has the Cyrillic letters.
        QVERIFY(QFontMetrics(widget->font()).inFont(QChar(0x0416)));
    }

    void memberNamesAreTheControlsNames()
    {
        const QList<std::pair<QObject*, const char*>> members = {
            {m_window->Label1, "Label1"},           {m_window->Txt2HtmButton, "Txt2HtmButton"},
            {m_window->HtmText, "HtmText"},         {m_window->OpenFileButton, "OpenFileButton"},
            {m_window->Label3, "Label3"},           {m_window->SrcText, "SrcText"},
            {m_window->OpenDialog1, "OpenDialog1"}, {m_window->Label2, "Label2"},
            {m_window->ExecButton, "ExecButton"},   {m_window->CloseButton, "CloseButton"},
            {m_window->spravka, "spravka"},         {m_window->BitBtn1, "BitBtn1"}};
        for (const auto& [member, name] : members) {
            QVERIFY2(member, name);
            QCOMPARE(member->objectName(), QString(name));
        }
        QCOMPARE(mainform, m_window.get());
    }

    void windowHasItsCaptionSizeAndPlace()
    {
        QCOMPARE(m_window->windowTitle(), "Orbelin ver 1.00");
        // Its own size and centred, where the screen has room for it (at 150 % the test screen has
        // not: 533 pixels wide).
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(m_window->frameGeometry().size(), QSize(592, 457).boundedTo(available.size()));
        QCOMPARE(m_window->frameGeometry().topLeft(), firstPlace(screen, available, {592, 457}).topLeft());
        if (available.width() >= 592 && available.height() >= 457)
            QCOMPARE(m_window->frameGeometry().topLeft(), centredTopLeft(screen.size(), {592, 457}));
        QVERIFY(!m_window->isMaximized() && !m_window->isMinimized());
    }

    // Qt scales the whole window by the screen's density: the same layout in more pixels.
    void drawsAtTheScreensDensity()
    {
        const qreal ratio = m_window->devicePixelRatioF();
        QCOMPARE(ratio, QGuiApplication::primaryScreen()->devicePixelRatio());
        const QPixmap picture = m_window->client()->grab();
        QCOMPARE(picture.size(), (m_window->client()->size() * ratio));
        QCOMPARE(control("spravka")->geometry(), QRect(328, 8, 89, 33));
    }

    void centringFormula_data()
    {
        // clang-format off
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("1024x768") << QSize(1024, 768) << QPoint(216, 155);
        QTest::newRow("800x600") << QSize(800, 600) << QPoint(104, 71);
        QTest::newRow("640x480") << QSize(640, 480) << QPoint(24, 11);
        QTest::newRow("odd sizes truncate") << QSize(1025, 770) << QPoint(216, 156);
        QTest::newRow("narrower than the window") << QSize(500, 768) << QPoint(0, 155);
        QTest::newRow("lower than the window") << QSize(1024, 400) << QPoint(216, 0);
        // clang-format on
    }

    void centringFormula()
    {
        QFETCH(QSize, screen);
        QFETCH(QPoint, topLeft);
        QCOMPARE(centredTopLeft(screen, {592, 457}), topLeft);
    }

    void firstPlaceFormula_data()
    {
        // clang-format off
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("place");
        QTest::newRow("room enough: centred") << QRect(0, 0, 1024, 768) << QRect(0, 0, 1024, 740)
                                              << QRect(216, 155, 592, 457);
        QTest::newRow("1366x768 at 150 %, a panel below") << QRect(0, 0, 910, 512) << QRect(0, 0, 910, 485)
                                                           << QRect(159, 27, 592, 457);
        QTest::newRow("1280x720 at 150 %, a panel on top") << QRect(0, 0, 853, 480) << QRect(0, 27, 853, 453)
                                                            << QRect(130, 27, 592, 453);
        QTest::newRow("a panel on the left") << QRect(0, 0, 640, 480) << QRect(100, 0, 540, 480)
                                             << QRect(100, 11, 540, 457);
        QTest::newRow("a second screen") << QRect(1024, 0, 800, 600) << QRect(1024, 0, 800, 560)
                                         << QRect(1128, 71, 592, 457);
        // clang-format on
    }

    void firstPlaceFormula()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, available);
        QFETCH(QRect, place);
        QCOMPARE(firstPlace(screen, available, {592, 457}), place);
    }

    // Run again on a small screen at 150 %, where the window cannot have its own size.
    void windowStaysWithinTheAvailableArea()
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(available.contains(m_window->frameGeometry()),
                 qPrintable(QStringLiteral("%1 x %2 at %3, %4 in %5 x %6")
                                .arg(m_window->frameGeometry().width())
                                .arg(m_window->frameGeometry().height())
                                .arg(m_window->frameGeometry().x())
                                .arg(m_window->frameGeometry().y())
                                .arg(available.width())
                                .arg(available.height())));
        QCOMPARE(m_window->frameGeometry().size(), QSize(592, 457).boundedTo(available.size()));
    }

    void resizingMovesNothingAndScrolls()
    {
        m_window->resize(300, 200);
        QTRY_VERIFY(m_window->findChild<QScrollArea*>()->horizontalScrollBar()->isVisible());
        QCOMPARE(control("CloseButton")->pos(), QPoint(400, 376));
        m_window->showMaximized();
        QCOMPARE(control("SrcText")->geometry(), QRect(48, 80, 489, 113));
    }

    void applicationTitle_data()
    {
        // clang-format off
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("as built") << "/opt/orbelin/Orbelin.exe" << "Orbelin";
        QTest::newRow("capitals") << "/opt/ORBELIN.EXE" << "Orbelin";
        QTest::newRow("two periods") << "/home/t/quiz.tool.exe" << "quiz";
        QTest::newRow("no extension") << "/usr/bin/orbelin" << "orbelin";
        QTest::newRow("period in a folder") << "/opt/v1.0/TOOL" << "Tool";
        QTest::newRow("Cyrillic") << "/opt/ТЕСТЫ.exe" << "Тесты";
        QTest::newRow("leading period") << "/opt/.hidden" << "";
        // clang-format on
    }

    void applicationTitle()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(orbelin::applicationTitle(path), title);
    }

    void runningProgramIsNamedByItsTitle()
    {
        const QString title = orbelin::applicationTitle(QCoreApplication::applicationFilePath());
        QCOMPARE(QGuiApplication::applicationDisplayName(), title);
        BoxCloser closer;
        ShowMessage("x");
        showErrorBox("y");
        QCOMPARE(closer.boxes().size(), 2);
        QCOMPARE(closer.boxes()[0].title, title);
        QCOMPARE(closer.boxes()[1].title, title);
    }

    void applicationHasItsIcon()
    {
        const QIcon icon = QApplication::windowIcon();
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes().value(0), QSize(32, 32));
    }

    void panesStartEmptyAndBehaveAlike()
    {
        for (Memo* pane : {m_window->SrcText, m_window->HtmText}) {
            QCOMPARE(pane->text(), test::EmptyPane);
            QCOMPARE(pane->lineWrapMode(), QPlainTextEdit::WidgetWidth);
            QCOMPARE(pane->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
            QCOMPARE(pane->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        }
        QVERIFY(!m_window->SrcText->isReadOnly());
        QVERIFY(m_window->HtmText->isReadOnly());
    }

    // A click anywhere in a fresh source pane puts the caret on line 1, where the title belongs; the
    // result pane takes no typing, but its text can still be selected with the keyboard.
    void typingStartsOnLineOneAndNeverInTheResultPane()
    {
        QTest::mouseClick(m_window->SrcText->viewport(), Qt::LeftButton, {}, QPoint(40, 60));
        QTest::keyClicks(m_window->SrcText, "Title");
        QCOMPARE(m_window->SrcText->text(), "Title");
        m_window->HtmText->setText("<HTML>");
        m_window->HtmText->setFocus();
        QTest::keyClicks(m_window->HtmText, "typed");
        QTest::keyClick(m_window->HtmText, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(m_window->HtmText->text(), "<HTML>");
        QCOMPARE(m_window->HtmText->textCursor().selectedText(), "<HTML>");
        QVERIFY(!m_window->HtmText->changed());
    }

    // A long text comes into the pane a part at a time while the window answers; meanwhile the pane
    // takes no typing, counts as unchanged and gives the whole text.
    void aLongTextFillsThePaneInParts()
    {
        QString text;
        for (int n = 0; n < 100000; ++n)
            text += QStringLiteral("?Question %1\r\nanswer\r\n").arg(n);
        Memo* pane = m_window->SrcText;
        QSignalSpy filled(pane, &Memo::filled);
        pane->setText(text);
        QVERIFY(pane->filling());
        QVERIFY(pane->isReadOnly());
        QVERIFY(pane->blockCount() < 200000);
        QCOMPARE(pane->text(), text);
        QVERIFY(!pane->changed());
        // However long the filling takes on a busy machine: the test's own time limit is ctest's.
        while (filled.isEmpty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QVERIFY(!pane->filling());
        QVERIFY(!pane->isReadOnly());
        QCOMPARE(pane->blockCount(), 200001);
        QCOMPARE(pane->text(), text);
        QVERIFY(!pane->changed());
        QCOMPARE(pane->textCursor().position(), 0);
        // A short text given meanwhile ends the filling at once.
        pane->setText(text);
        pane->setText("short");
        QVERIFY(!pane->filling());
        QCOMPARE(pane->text(), "short");
        QCoreApplication::processEvents(); // the older text's next part is due, and dropped
        QCOMPARE(filled.count(), 1);
        QCOMPARE(pane->text(), "short");
    }

    void enterInAPaneBreaksTheLine()
    {
        m_window->SrcText->setFocus();
        m_window->SrcText->moveCursor(QTextCursor::Start);
        QTest::keyClicks(m_window->SrcText, "ab");
        QTest::keyClick(m_window->SrcText, Qt::Key_Return);
        QTest::keyClicks(m_window->SrcText, "c");
        QCOMPARE(m_window->SrcText->text(), "ab\r\nc");
    }

    void selectionShowsOnlyWithTheFocus()
    {
        Memo* pane = m_window->SrcText;
        pane->setFocus();
        const auto highlight = [pane] { return pane->palette().color(QPalette::Highlight); };
        QVERIFY(highlight() != pane->palette().color(QPalette::Base));
        m_window->ExecButton->setFocus();
        QCOMPARE(highlight(), pane->palette().color(QPalette::Base));
    }

    void focusStartsOnCreateButton() { QCOMPARE(focusName(), "Txt2HtmButton"); }

    // Under a window manager the frame is known only once the window is framed: then the window is
    // placed again, so the caption bar stays on the screen (run by ui_window_tests_window_manager).
    void frameStaysOnTheScreenUnderAWindowManager()
    {
        if (QGuiApplication::platformName() != "xcb")
            QSKIP("needs X and a window manager");
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QTRY_VERIFY(m_window->isActiveWindow() && m_window->windowHandle()->frameMargins().top() > 0);
        QTRY_VERIFY2(available.contains(m_window->frameGeometry()),
                     qPrintable(QString("frame %1,%2 %3x%4")
                                    .arg(m_window->frameGeometry().x())
                                    .arg(m_window->frameGeometry().y())
                                    .arg(m_window->frameGeometry().width())
                                    .arg(m_window->frameGeometry().height())));
        // A late size in the screen's pixels, taken as the window's own, is mended as well.
        m_window->resize(m_window->size() * 2);
        QTRY_VERIFY2(available.contains(m_window->frameGeometry()),
                     qPrintable(QString("frame %1,%2 %3x%4 after a doubled size")
                                    .arg(m_window->frameGeometry().x())
                                    .arg(m_window->frameGeometry().y())
                                    .arg(m_window->frameGeometry().width())
                                    .arg(m_window->frameGeometry().height())));
    }

    // Esc in the paste box over pasted text asks first; "keep" leaves the box open with its text.
    void escInThePasteBoxAsksBeforeThrowingTextAway()
    {
        setNextAnswer(Answer::KeepText);
        setNextAnswer(Answer::DropText);
        bool keptOpen = false;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            auto* edit = box->findChild<QPlainTextEdit*>();
            edit->insertPlainText("Ann: 2T5K-8QXM");
            QTest::keyClick(edit, Qt::Key_Escape);
            keptOpen = box->isVisible() && edit->toPlainText() == "Ann: 2T5K-8QXM";
            QTest::keyClick(edit, Qt::Key_Escape);
        });
        QVERIFY(!askForText("Paste").has_value());
        QVERIFY(keptOpen);
        QCOMPARE(pendingAnswers(), 0);
        clearNextAnswers();
    }

    // The menu bar is the commands' table: its menus in order, each item's shortcut.
    void menuBarIsTheCommandsTable()
    {
        const std::vector<Menu> menus = m_window->commands().menus();
        const QList<QAction*> tops = m_window->menuBar()->actions();
        QCOMPARE(tops.size(), qsizetype(menus.size()));
        for (std::size_t i = 0; i < menus.size(); ++i)
            QCOMPARE(tops[qsizetype(i)]->text(), QString::fromStdString(menus[i].caption));
        QCOMPARE(m_window->menuAction(MenuCommand::SaveAs)->shortcut(), QKeySequence("Ctrl+Shift+S"));
        QCOMPARE(m_window->menuAction(MenuCommand::MakeTest)->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(Qt::Key_F5), QKeySequence("Ctrl+Return")}));
        QCOMPARE(m_window->menuAction(MenuCommand::Help)->shortcut(), QKeySequence(Qt::Key_F1));
        const MenuCommand shuffles[] = {MenuCommand::Shuffle, MenuCommand::ShuffleQuestions};
        for (const MenuCommand shuffle : shuffles)
            QVERIFY(!m_window->menuAction(shuffle)->isEnabled()); // the classic page is chosen
        m_window->modernPageAction()->setChecked(true);
        emit m_window->menuBar()->actions()[1]->menu()->aboutToShow();
        QVERIFY(m_window->menuAction(MenuCommand::ModernPage)->isChecked());
        for (const MenuCommand shuffle : shuffles)
            QVERIFY(m_window->menuAction(shuffle)->isEnabled());
        QCOMPARE(m_window->menuAction(MenuCommand::ShuffleQuestions)->text(), "Перемешивать вопросы");
        m_window->menuAction(MenuCommand::ModernPage)->trigger();
        QVERIFY(!m_window->modernPageAction()->isChecked());
    }

    // F1 from the pane shows the help; Alt and the key of С or Л press Справка and Лицензия whatever
    // the layout (a Latin one sends C and K), and type nothing.
    void shortcutsWorkFromThePaneInALatinLayout_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("starts");
        QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier) << "Преобразование текстового файла";
        QTest::newRow("Alt+C, the key of С")
            << int(Qt::Key_C) << int(Qt::AltModifier) << "Преобразование текстового файла";
        QTest::newRow("Alt+K, the key of Л") << int(Qt::Key_K) << int(Qt::AltModifier) << "Orbelin";
    }

    void shortcutsWorkFromThePaneInALatinLayout()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, starts);
        m_window->SrcText->setFocus();
        BoxCloser closer;
        QTest::keyClick(m_window->SrcText, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(closer.boxes().size(), 1);
        QVERIFY2(closer.boxes()[0].text.startsWith(starts), qPrintable(closer.boxes()[0].text));
        QCOMPARE(m_window->SrcText->text(), test::EmptyPane);
    }

    // Alt and the key of a menu's letter opens that menu whatever the layout (a Latin one sends A for
    // Ф, G for П), typing nothing; in the open menu the key of an item's letter chooses it.
    void menusOpenByTheirLettersKeyInALatinLayout_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("menu"); // in the table's order
        QTest::newRow("Alt+A, the key of Ф") << int(Qt::Key_A) << 0;
        QTest::newRow("Alt+N, the key of Т") << int(Qt::Key_N) << 1;
        QTest::newRow("Alt+', the key of Э") << int(Qt::Key_Apostrophe) << 2;
        QTest::newRow("Alt+R, the key of К") << int(Qt::Key_R) << 3;
        QTest::newRow("Alt+G, the key of П") << int(Qt::Key_G) << 4;
    }

    void menusOpenByTheirLettersKeyInALatinLayout()
    {
        QFETCH(int, key);
        QFETCH(int, menu);
        m_window->SrcText->setFocus();
        QTest::keyClick(m_window->SrcText, Qt::Key(key), Qt::AltModifier);
        QMenu* opened = m_window->menuBar()->actions()[menu]->menu();
        QVERIFY(opened->isVisible());
        QCOMPARE(m_window->SrcText->text(), test::EmptyPane);
        if (menu == 4) {
            BoxCloser closer;
            QTest::keyClick(opened, Qt::Key_K); // the key of Л: Лицензия
            QCOMPARE(closer.boxes().size(), 1);
            QVERIFY2(closer.boxes()[0].text.startsWith("Orbelin"), qPrintable(closer.boxes()[0].text));
        }
        opened->hide();
        QVERIFY(!opened->isVisible());
    }

    // F5 and Ctrl+Enter make the test from the pane: a new text first asks where to save it.
    void makeTestKeysWorkFromThePane_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier);
    }

    void makeTestKeysWorkFromThePane()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        m_window->SrcText->setFocus();
        BoxCloser closer;
        QTest::keyClick(m_window->SrcText, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(closer.sawFileDialog());
        QCOMPARE(m_window->SrcText->text(), test::EmptyPane); // no line break typed
    }

    // A larger window gives its panes the room, with no scroll bars; a smaller one scrolls.
    void panesGrowWithTheWindow()
    {
        const QRect source = m_window->SrcText->geometry();
        const QRect result = m_window->HtmText->geometry();
        const QPoint close = m_window->CloseButton->pos();
        const QSize before = m_window->size();
        m_window->resize(before + QSize(200, 300));
        const QSize grown = m_window->size() - before; // a small screen may not give it all
        QVERIFY(grown.width() > 100 && grown.height() > 100);
        if (m_window->frameGeometry().size() - grown != QSize(592, 457))
            QSKIP("the screen is smaller than the layout: the window opened smaller and grows into it first");
        // The layout's own size may leave a pixel or so of slack to take first.
        const auto near = [](int got, int wanted) { return std::abs(got - wanted) <= 1; };
        QVERIFY(near(m_window->SrcText->width(), source.width() + grown.width()));
        QVERIFY(near(m_window->SrcText->height(), source.height() + grown.height() / 2));
        QVERIFY(near(m_window->HtmText->y(), result.y() + grown.height() / 2));
        QVERIFY(near(m_window->HtmText->height(), result.height() + grown.height() - grown.height() / 2));
        QVERIFY(near(m_window->CloseButton->y(), close.y() + grown.height()));
        QCOMPARE(m_window->CloseButton->x(), close.x());
        const auto* scroll = m_window->findChild<QScrollArea*>();
        QVERIFY(!scroll->verticalScrollBar()->isVisible() && !scroll->horizontalScrollBar()->isVisible());
        m_window->resize(300, 200);
        QCOMPARE(m_window->SrcText->geometry(), source);
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    }

    // The title names the file after the caption, with a mark for unsaved edits.
    void titleNamesTheFileAndMarksEdits()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("geo.txt");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("Geo\r\n");
        out.close();
        m_window->openGivenFile(file);
        QCOMPARE(m_window->windowTitle(), "Orbelin ver 1.00 — geo.txt");
        QTest::keyClicks(m_window->SrcText, "x");
        QCOMPARE(m_window->windowTitle(), "Orbelin ver 1.00 — geo.txt *");
    }

    void tabCyclesThroughTheTabOrder()
    {
        // Top to bottom, left to right.
        const QStringList order = {"HtmText", "ExecButton",     "CloseButton", "spravka",
                                   "BitBtn1", "OpenFileButton", "SrcText",     "Txt2HtmButton"};
        QStringList forward;
        for (int i = 0; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forward << focusName();
        }
        QCOMPARE(forward, order);
        QStringList backward;
        for (int i = 0; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            backward << focusName();
        }
        QStringList reversed(order.rbegin() + 1, order.rend());
        reversed << "Txt2HtmButton";
        QCOMPARE(backward, reversed);
        QCOMPARE(m_window->SrcText->text(), test::EmptyPane); // Tab inserted nothing
    }

    void keysClickButtons_data()
    {
        // clang-format off
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("clicked"); // empty: nothing clicked
        QTest::addColumn<QString>("paneText");
        const int none = Qt::NoModifier;
        QTest::newRow("Enter on a button") << "spravka" << int(Qt::Key_Return) << none << "spravka" << "";
        QTest::newRow("Space on a button") << "BitBtn1" << int(Qt::Key_Space) << none << "BitBtn1" << "";
        QTest::newRow("Alt+С in a pane") << "SrcText" << 0x0421 << int(Qt::AltModifier) << "spravka" << "";
        QTest::newRow("Alt+Л on a button") << "CloseButton" << 0x041B << int(Qt::AltModifier) << "BitBtn1" << "";
        QTest::newRow("Л alone on a button") << "OpenFileButton" << 0x041B << none << "BitBtn1" << "";
        QTest::newRow("с alone on a button") << "ExecButton" << 0x0421 << none << "spravka" << "";
        QTest::newRow("С alone in a pane is typed") << "SrcText" << 0x0421 << none << "" << "С";
        QTest::newRow("Esc does nothing") << "Txt2HtmButton" << int(Qt::Key_Escape) << none << "" << "";
        QTest::newRow("Alt+C, the key of С, in a pane") << "SrcText" << int(Qt::Key_C) << int(Qt::AltModifier) << "spravka" << "";
        // clang-format on
    }

    void keysClickButtons()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, clicked);
        QFETCH(QString, paneText);
        QList<QAbstractButton*> buttons = m_window->client()->findChildren<QAbstractButton*>();
        QStringList seen;
        for (QAbstractButton* button : buttons)
            connect(button, &QAbstractButton::clicked, this, [&seen, button] { seen << button->objectName(); });
        BoxCloser closer;
        control(focus.toLatin1())->setFocus();
        QString text;
        if (key >= 0x0400 && key < 0x0500)
            text = modifiers ? QString() : QString(QChar(key));
        QTest::sendKeyEvent(QTest::Press, m_window->windowHandle(), Qt::Key(key), text,
                            Qt::KeyboardModifiers(modifiers));
        QTest::sendKeyEvent(QTest::Release, m_window->windowHandle(), Qt::Key(key), text,
                            Qt::KeyboardModifiers(modifiers));
        QCOMPARE(seen, clicked.isEmpty() ? QStringList() : QStringList{clicked});
        QVERIFY(m_window->isVisible());
        QCOMPARE(m_window->SrcText->text().remove("\r\n"), paneText);
        if (clicked.isEmpty())
            QVERIFY(closer.boxes().isEmpty());
    }

    void glyphsHaveTwoHalvesAndATransparentBackground_data()
    {
        // clang-format off
        QTest::addColumn<QString>("button");
        QTest::addColumn<QSize>("size");
        QTest::newRow("help") << "spravka" << QSize(18, 18);
        QTest::newRow("all") << "BitBtn1" << QSize(18, 19);
        // clang-format on
    }

    void glyphsHaveTwoHalvesAndATransparentBackground()
    {
        QFETCH(QString, button);
        QFETCH(QSize, size);
        auto* bitBtn = dynamic_cast<BitBtn*>(control(button.toLatin1()));
        QVERIFY(bitBtn);
        QCOMPARE(bitBtn->glyph().size(), size);
        QCOMPARE(bitBtn->disabledGlyph().size(), size);
        const QImage normal = bitBtn->glyph().toImage();
        QCOMPARE(qAlpha(normal.pixel(0, 0)), 0);
        QVERIFY(normal != bitBtn->disabledGlyph().toImage());
    }

    void closingEndsWithoutAQuestion_data()
    {
        // clang-format off
        QTest::addColumn<bool>("byButton");
        QTest::newRow("Закрыть") << true;
        QTest::newRow("the window's close button") << false;
        // clang-format on
    }

    void closingEndsWithoutAQuestion()
    {
        QFETCH(bool, byButton);
        BoxCloser closer;
        // Edits only undone since: nothing to ask about.
        QTest::keyClicks(m_window->SrcText, "undone");
        while (m_window->SrcText->document()->isUndoAvailable())
            m_window->SrcText->undo();
        // The message loop ends when the window closes, and with status 0.
        QApplication::setQuitOnLastWindowClosed(true);
        QTimer::singleShot(0, m_window.get(), [this, byButton] {
            if (byButton)
                m_window->CloseButton->click();
            else
                m_window->close();
        });
        const int status = QApplication::exec();
        QApplication::setQuitOnLastWindowClosed(false);
        QCOMPARE(status, 0);
        QVERIFY(!m_window->isVisible());
        QVERIFY(closer.boxes().isEmpty());
    }

    void closingWithEditsEndsOnceTheUserLetsThemGo()
    {
        QTest::keyClicks(m_window->SrcText, "never saved");
        setNextAnswer(Answer::DontSave);
        QApplication::setQuitOnLastWindowClosed(true);
        QTimer::singleShot(0, m_window.get(), [this] { m_window->close(); });
        const int status = QApplication::exec();
        QApplication::setQuitOnLastWindowClosed(false);
        QCOMPARE(status, 0);
        QCOMPARE(pendingAnswers(), 0);
        QVERIFY(!m_window->isVisible());
    }

    void periodRule_data()
    {
        // clang-format off
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "File not found" << "File not found.";
        QTest::newRow("digit") << "I/O error 32" << "I/O error 32.";
        QTest::newRow("path") << "Cannot open file /tmp/quiz.txt" << "Cannot open file /tmp/quiz.txt.";
        QTest::newRow("Cyrillic") << "Нет файла" << "Нет файла.";
        QTest::newRow("slash sorts after the period") << "/" << "/.";
        QTest::newRow("period") << "Done." << "Done.";
        QTest::newRow("exclamation") << "Stop!" << "Stop!";
        QTest::newRow("bracket") << "(x)" << "(x)";
        QTest::newRow("hyphen") << "a-" << "a-";
        QTest::newRow("blank") << "Cannot create file " << "Cannot create file ";
        QTest::newRow("line break") << "two\r\n" << "two\r\n";
        QTest::newRow("empty") << "" << "";
        // clang-format on
    }

    void periodRule()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(withPeriod(message), shown);
    }

    void errorInACommandShowsTheErrorBoxAndTheWindowGoesOn()
    {
        BoxCloser closer(Qt::Key_Escape);
        QVERIFY(!m_window->commands().run([] { throw std::runtime_error("Cannot open file /tmp/нет.txt"); }));
        bool nextCommandRan = false;
        QVERIFY(m_window->commands().run([&] { nextCommandRan = true; }));
        QVERIFY(nextCommandRan);
        QCOMPARE(closer.boxes().size(), 1);
        QVERIFY(closer.boxes()[0].error);
        QCOMPARE(closer.boxes()[0].text, "Cannot open file /tmp/нет.txt.");
        QVERIFY(m_window->isVisible());
    }

    void noticeBoxClosesWithEnterAndEsc_data()
    {
        // clang-format off
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        // clang-format on
    }

    void noticeBoxClosesWithEnterAndEsc()
    {
        QFETCH(int, key);
        BoxCloser closer{Qt::Key(key)};
        ShowMessage("first\r\nsecond");
        QCOMPARE(closer.boxes().size(), 1);
        QCOMPARE(closer.boxes()[0].text, "first\r\nsecond");
        QVERIFY(!closer.boxes()[0].error);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(closer.boxes()[0].frame.topLeft(), centredTopLeft(screen.size(), closer.boxes()[0].frame.size()));
    }

    void noticeTextExpandsTabsAndWrapsLongLines()
    {
        const QFontMetrics metrics(QApplication::font());
        QCOMPARE(noticeLayoutText("a\tb\r\nabcdefghi\tj", metrics, 1000), "a       b\nabcdefghi       j");
        const QString longLine = QString("слово ").repeated(200).trimmed();
        const QStringList lines = noticeLayoutText(longLine, metrics, 300).split('\n');
        QVERIFY(lines.size() > 1);
        for (const QString& line : lines) {
            QVERIFY(metrics.horizontalAdvance(line.trimmed()) <= 300);
            QVERIFY(line.startsWith("слово"));
        }
        QCOMPARE(lines.join("").simplified(), longLine);
    }
};

ORBELIN_UI_TEST_MAIN(WindowTest)
#include "WindowTest.moc"
