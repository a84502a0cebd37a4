// The commands behind the buttons: open, create, preview and the two notices.
#include "Boxes.h"
#include "Tmainform.h"
#include "UiTestSupport.h"
#include "commands/Launcher.h"
#include "convert/output/Maker.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace orbelin;
using orbelin::test::BoxCloser;

namespace {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Holds a file open for writing, locked the way another program holding it would be.
class HeldForWriting
{
public:
    explicit HeldForWriting(const QString& path) : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR))
    {
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        m_locked = m_fd >= 0 && ::fcntl(m_fd, F_OFD_SETLK, &lock) == 0;
    }
    ~HeldForWriting() { ::close(m_fd); }
    bool locked() const { return m_locked; }

private:
    int m_fd;
    bool m_locked = false;
};

// Files written by this process stop at `bytes` while it lives, as on a full disk; -1: no limit.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        if (bytes == rlim_t(-1))
            return;
        ::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead of ending the process
        struct rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_saved); }

private:
    struct rlimit m_saved = {};
};

// Drops a file on `target` as a file manager would: the drag enters, then the file is let go.
void dropFile(QWidget* target, const QString& file)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
    QCoreApplication::processEvents(); // the file opens once the drop is over
}

const QByteArray Capitals =
    "Capitals\r\n?Capital of France\r\nLyon\r\n+Paris\r\n\r\n=0: try again\r\n=1: well done\r\n";

using enum Answer;

// What the user does. Open with a file chooses it in the open dialog; without one, the dialog is
// cancelled. A dropped file is let go where `on` says.
enum class Do { Open, Create, Close, Give, Drop };
enum class On { Window, SourcePane, ResultPane };
struct Step
{
    Do command = Do::Open;
    const char* file = nullptr;
    On on = On::Window;
};
const Step OpenOther{Do::Open, "other.txt"}, CancelOpen{Do::Open}, Create{Do::Create}, Close{Do::Close};

struct WorkRow
{
    const char* name = nullptr;
    // Before the commands; the folder has quiz.txt, other.txt and an older test.txt.
    const char* opened = nullptr; // opened through the dialog; none: a fresh window
    bool edited = false;          // "Edited " typed at the start of the source pane
    bool undone = false;          // and undone
    std::vector<Step> steps = {};
    std::vector<Answer> answers = {}; // of the question boxes, in turn
    // Afterwards.
    const char* current = nullptr;                               // the current file
    const char* pane = nullptr;                                  // the source pane
    std::vector<std::pair<const char*, const char*>> files = {}; // name, bytes
    std::vector<const char*> absent = {};
    std::vector<const char*> present = {};
};

struct FailureRow
{
    const char* name = nullptr;
    // Before the command; the folder has quiz.txt, gone/quiz.txt and held.txt, held for writing.
    const char* opened = nullptr;  // opened through the dialog; none: a fresh window
    const char* removed = nullptr; // a folder removed after the open
    const char* typed = nullptr;   // with key presses at the end of the source pane
    QString pasted = {};           // inserted there at once
    std::vector<Answer> answers = {};
    rlim_t fileSizeLimit = rlim_t(-1); // of the files the command writes; -1: none
    const char* saveAs = nullptr;      // the save dialog's answer, in the temporary folder
    Step command = {};
    const char* message = nullptr; // %1: the temporary folder
    const char* help = nullptr;    // beneath it, in the window's language: the file and what to do
    bool offersSaveAs = false;     // the box is the question that offers another place, answered with Esc
};

} // namespace

Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(WorkRow)
Q_DECLARE_METATYPE(FailureRow)

class CommandsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Tmainform> m_window;
    QString m_previousDir;
    std::unique_ptr<QTemporaryDir> m_settings;
    QList<std::string> m_started;
    QStringList m_opened; // pages handed to the default browser
    bool m_defaultBrowserOpens = false;
    int m_saveDialogs = 0;           // save dialogs shown
    std::optional<QString> m_saveAs; // how the save dialog answers

    QString path(const QString& name) const { return m_dir->filePath(name); }

    // The next open dialog answers with this path, or is cancelled.
    void answerDialog(std::optional<QString> answer)
    {
        m_window->OpenDialog1->setChooser([answer](OpenDialog&) { return answer; });
    }

    // Opens a file through the window, as the user would with the dialog.
    QList<test::Box> open(const QString& file)
    {
        answerDialog(file);
        BoxCloser closer;
        m_window->OpenFileButton->click();
        return closer.boxes();
    }

    QList<test::Box> create()
    {
        BoxCloser closer;
        m_window->Txt2HtmButton->click();
        return closer.boxes();
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // What the window keeps between runs starts empty for each test.
        m_settings = std::make_unique<QTemporaryDir>();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings->path());
        // "test.txt" goes into the current directory.
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(m_dir->path());
        m_window = std::make_unique<Tmainform>();
        m_started.clear();
        m_window->setProgramStarter([this](const std::string& commandLine) {
            m_started << commandLine;
            return ProgramStarted;
        });
        m_opened.clear();
        m_defaultBrowserOpens = false;
        m_window->setPageOpener([this](const QString& page) {
            m_opened << page;
            return m_defaultBrowserOpens;
        });
        m_saveDialogs = 0;
        m_saveAs.reset();
        m_window->SaveDialog1->setChooser([this](SaveDialog&) {
            ++m_saveDialogs;
            return m_saveAs;
        });
        m_window->show();
    }

    void cleanup()
    {
        clearNextAnswers();
        m_window.reset();
        QDir::setCurrent(m_previousDir);
        m_dir.reset();
    }

    // Open and create, row by row of what each leaves behind.

    void openLoadsTheChosenFileAndEmptiesTheResultPane()
    {
        writeBytes(path("quiz.txt"), "Title\n?Q\r+A\r\n");
        m_window->HtmText->setText("old page");
        QVERIFY(open(path("quiz.txt")).isEmpty());
        QCOMPARE(m_window->OpenDialog1->fileName(), path("quiz.txt"));
        QCOMPARE(m_window->SrcText->text(), "Title\r\n?Q\r\n+A\r\n");
        QCOMPARE(m_window->HtmText->text(), test::EmptyPane);       // the page of the file before is gone
        QCOMPARE(readBytes(path("quiz.txt")), "Title\n?Q\r+A\r\n"); // nothing written
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"quiz.txt"});
    }

    void createSavesConvertsAndShowsThePage()
    {
        writeBytes(path("quiz.txt"), Capitals);
        open(path("quiz.txt"));
        m_window->SrcText->moveCursor(QTextCursor::End);
        QTest::keyClicks(m_window->SrcText, "=2: top");
        // A band for a score the test cannot reach: the page is written all the same, and the window says so.
        const QString warning = "Тест создан, но в нём есть что исправить:\r\nСтрока 8, предупреждение: ";
        QList<test::Box> boxes = create();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].text.startsWith(warning), qPrintable(boxes[0].text));
        const QByteArray saved = Capitals + "=2: top";
        QCOMPARE(readBytes(path("quiz.txt")), saved);
        const QByteArray page = readBytes(path("quiz.htm"));
        QVERIFY(page.contains("Capital of France") && page.contains("=2: top") == false && page.contains("2: top"));
        // The page's own phrases are Windows-1251: the result pane reads them, and holds the page's bytes.
        QVERIFY(m_window->HtmText->text().contains("Capital of France"));
        QVERIFY(m_window->HtmText->text().contains("Нажми на кнопку"));
        QCOMPARE(QByteArray::fromStdString(m_window->commands().paneBytes(Pane::Result)), page);
        QVERIFY(!QApplication::overrideCursor()); // busy only while it worked
        QCOMPARE(m_window->OpenDialog1->fileName(), path("quiz.txt"));
        QCOMPARE(m_window->SrcText->text(), QString::fromUtf8(saved));

        // A second create without edits writes the same bytes and the same page.
        boxes = create();
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].text.startsWith(warning));
        QCOMPARE(readBytes(path("quiz.txt")), saved);
        QCOMPARE(readBytes(path("quiz.htm")), page);

        // Opening another file empties the result pane: the page there was the file before's.
        writeBytes(path("other.txt"), "Other\r\n");
        open(path("other.txt"));
        QCOMPARE(m_window->HtmText->text(), test::EmptyPane);
    }

    void cancelWritesThePaneIntoTestTxt_data()
    {
        // clang-format off
        QTest::addColumn<bool>("openedBefore");
        QTest::addColumn<QByteArray>("testTxt");
        QTest::newRow("at once after start") << false << QByteArray("");
        QTest::newRow("after a file was opened and edited") << true << QByteArray("Edited\nT\n?Q"); // its line ends
        // clang-format on
    }

    void cancelWritesThePaneIntoTestTxt()
    {
        QFETCH(bool, openedBefore);
        QFETCH(QByteArray, testTxt);
        writeBytes(path("test.txt"), "an older test.txt, replaced");
        if (openedBefore) {
            writeBytes(path("quiz.txt"), "T\n?Q");
            open(path("quiz.txt"));
            m_window->SrcText->moveCursor(QTextCursor::Start);
            QTest::keyClicks(m_window->SrcText, "Edited");
            QTest::keyClick(m_window->SrcText, Qt::Key_Return);
            // No question about the edits: no file replaces them. They go to test.txt, not to quiz.txt.
        }
        setNextAnswer(Answer::Replace);
        answerDialog(std::nullopt);
        BoxCloser closer;
        m_window->OpenFileButton->click();
        QCOMPARE(pendingAnswers(), 0);
        QCOMPARE(closer.boxes().size(), 1);
        QCOMPARE(closer.boxes()[0].text, "Текстовый файл с вопросами не найден.\r\n"
                                         "Создаем файл test.txt, откройте его, пожалуйста!\r\n"
                                         "И потом редактируйте уже его.");
        QVERIFY(!closer.boxes()[0].error);
        QCOMPARE(readBytes(path("test.txt")), testTxt);
        QCOMPARE(m_window->OpenDialog1->fileName(), openedBefore ? path("quiz.txt") : QString());
        if (openedBefore)
            QCOMPARE(readBytes(path("quiz.txt")), "T\n?Q");
    }

    void cancellingTheRealDialogWritesTestTxt()
    {
        m_window->SrcText->setText("from the pane");
        BoxCloser closer; // cancels the file dialog with Esc, then closes the notice
        m_window->OpenFileButton->click();
        QVERIFY(closer.sawFileDialog());
        // Centred across the window's screen, a third of the free height above it.
        const QRect area = m_window->screen()->availableGeometry();
        const QRect dialog = closer.fileDialogFrame();
        QCOMPARE(dialog.left() - area.left(), (area.width() - dialog.width()) / 2);
        QCOMPARE(dialog.top() - area.top(), (area.height() - dialog.height()) / 3);
        QCOMPARE(closer.boxes().size(), 1);
        QCOMPARE(readBytes(path("test.txt")), "from the pane");
    }

    void realDialogOffersTheLastFilterAndName()
    {
        writeBytes(path("quiz.md"), "T\r\n?Q\r\n");
        {
            BoxCloser closer;
            closer.chooseInFileDialog(path("quiz.md"), 2);
            m_window->OpenFileButton->click();
            QCOMPARE(closer.offeredFilter(), "Текстовые файлы (*.txt)");
            QVERIFY(closer.boxes().isEmpty());
        }
        QCOMPARE(m_window->OpenDialog1->fileName(), path("quiz.md"));
        QCOMPARE(m_window->SrcText->text(), "T\r\n?Q\r\n");
        {
            BoxCloser closer; // cancels this time
            m_window->OpenFileButton->click();
            QCOMPARE(closer.offeredFilter(), "Все файлы (*)");
            QCOMPARE(closer.offeredName(), path("quiz.md"));
            // A name typed without an extension gets ".txt".
            QCOMPARE(closer.offeredSuffix(), "txt");
        }
        QCOMPARE(m_window->OpenDialog1->fileName(), path("quiz.md"));
    }

    // What keeps the teacher's work where the window itself takes part: undo, drops, the file named
    // at start, the close event. The rest of the table is the commands' own (tests/commands); one
    // row here shows the window wired to it. Question boxes are answered through their next-answer
    // seam; one that asks unexpectedly fails the row.

    void commandsKeepTheTeachersWork_data()
    {
        QTest::addColumn<WorkRow>("row");
        // clang-format off
        const WorkRow rows[] = {
            {.name = "open: edits saved first", .opened = "quiz.txt", .edited = true, .steps = {OpenOther},
             .answers = {Save}, .current = "other.txt", .pane = "Other\r\n", .files = {{"quiz.txt", "Edited Quiz\r\n"}},
             .absent = {"quiz.htm"}},
            {.name = "open: an edit undone is no edit", .opened = "quiz.txt", .edited = true, .undone = true,
             .steps = {OpenOther}, .current = "other.txt", .pane = "Other\r\n", .files = {{"quiz.txt", "Quiz\r\n"}}},
            {.name = "cancel: the edits still belong to the current file", .opened = "quiz.txt", .edited = true,
             .steps = {CancelOpen, Close}, .answers = {Replace, DontSave},
             .current = "quiz.txt", .pane = "Edited Quiz\r\n",
             .files = {{"quiz.txt", "Quiz\r\n"}, {"test.txt", "Edited Quiz\r\n"}}},
            {.name = "drop on the window: edits saved first", .opened = "quiz.txt", .edited = true,
             .steps = {{Do::Drop, "other.txt"}}, .answers = {Save},
             .current = "other.txt", .pane = "Other\r\n", .files = {{"quiz.txt", "Edited Quiz\r\n"}}},
            {.name = "drop on the window: question cancelled", .opened = "quiz.txt", .edited = true,
             .steps = {{Do::Drop, "other.txt"}}, .answers = {Cancel},
             .current = "quiz.txt", .pane = "Edited Quiz\r\n", .files = {{"quiz.txt", "Quiz\r\n"}}},
            {.name = "drop on the source pane opens, types nothing", .opened = "quiz.txt",
             .steps = {{Do::Drop, "other.txt", On::SourcePane}},
             .current = "other.txt", .pane = "Other\r\n", .files = {{"quiz.txt", "Quiz\r\n"}}},
            {.name = "drop on the result pane", .opened = "quiz.txt", .steps = {{Do::Drop, "other.txt", On::ResultPane}},
             .current = "other.txt", .pane = "Other\r\n"},
            {.name = "start: the file named on the command line, as a relative path",
             .steps = {{Do::Give, "other.txt"}}, .current = "other.txt", .pane = "Other\r\n"},
            {.name = "close: edits saved", .opened = "quiz.txt", .edited = true, .steps = {Close}, .answers = {Save},
             .current = "quiz.txt", .pane = "Edited Quiz\r\n", .files = {{"quiz.txt", "Edited Quiz\r\n"}},
             .absent = {"quiz.htm"}},
            {.name = "close: cancelled, the window stays", .opened = "quiz.txt", .edited = true, .steps = {Close},
             .answers = {Cancel}, .current = "quiz.txt", .pane = "Edited Quiz\r\n", .files = {{"quiz.txt", "Quiz\r\n"}}},
            {.name = "close: edits saved by create, no question", .opened = "quiz.txt", .edited = true,
             .steps = {Create, Close}, .current = "quiz.txt", .pane = "Edited Quiz\r\n",
             .files = {{"quiz.txt", "Edited Quiz\r\n"}}, .present = {"quiz.htm"}},
        };
        // clang-format on
        for (const WorkRow& row : rows)
            QTest::newRow(row.name) << row;
    }

    void commandsKeepTheTeachersWork()
    {
        QFETCH(WorkRow, row);
        writeBytes(path("quiz.txt"), "Quiz\r\n");
        writeBytes(path("other.txt"), "Other\r\n");
        writeBytes(path("test.txt"), "older\r\n");
        if (row.opened)
            QVERIFY(open(path(row.opened)).isEmpty());
        if (row.edited) {
            m_window->SrcText->moveCursor(QTextCursor::Start);
            QTest::keyClicks(m_window->SrcText, "Edited ");
        }
        if (row.undone)
            m_window->SrcText->undo();
        for (const Answer answer : row.answers)
            setNextAnswer(answer);

        BoxCloser closer;
        for (const Step& step : row.steps) {
            const QString file = step.file ? path(step.file) : QString();
            switch (step.command) {
            case Do::Open:
                answerDialog(step.file ? std::optional(file) : std::nullopt);
                m_window->OpenFileButton->click();
                break;
            case Do::Create:
                m_window->Txt2HtmButton->click();
                break;
            case Do::Close: {
                const bool stays = !row.answers.empty() && row.answers.back() == Cancel;
                QCOMPARE(m_window->close(), !stays);
                QCOMPARE(m_window->isVisible(), stays);
                break;
            }
            case Do::Give:
                m_window->openGivenFile(step.file); // relative to the current folder
                break;
            case Do::Drop:
                dropFile(step.on == On::SourcePane   ? m_window->SrcText->viewport()
                         : step.on == On::ResultPane ? m_window->HtmText->viewport()
                                                     : static_cast<QWidget*>(m_window.get()),
                         file);
                break;
            }
        }

        QCOMPARE(pendingAnswers(), 0);
        QVERIFY(test::questionBoxes(closer.boxes()).isEmpty()); // no question beyond those answered
        QVERIFY(test::errorBoxes(closer.boxes()).isEmpty());
        QCOMPARE(m_window->OpenDialog1->fileName(), path(row.current));
        QCOMPARE(m_window->SrcText->text(), row.pane);
        for (const auto& [name, bytes] : row.files)
            QCOMPARE(readBytes(path(name)), bytes);
        for (const char* name : row.absent)
            QVERIFY2(!QFile::exists(path(name)), name);
        for (const char* name : row.present)
            QVERIFY2(QFile::exists(path(name)), name);
    }

    void questionsOfTheRealBoxes_data()
    {
        // clang-format off
        QTest::addColumn<Step>("command");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QByteArray>("quizTxt"); // afterwards
        QTest::addColumn<QByteArray>("testTxt"); // afterwards
        QTest::addColumn<bool>("closed");
        const QString unsaved = "Текст вопросов изменён и не сохранён.\r\nСохранить изменения в файле quiz.txt?";
        const QString replace = "В папке уже есть файл test.txt с другим текстом.\r\nЗаменить его текстом из окна?";
        QTest::newRow("close, Enter saves") << Close << int(Qt::Key_Return) << unsaved
                                            << QByteArray("Edited Quiz\r\n") << QByteArray("older\r\n") << true;
        QTest::newRow("close, Esc cancels") << Close << int(Qt::Key_Escape) << unsaved
                                            << QByteArray("Quiz\r\n") << QByteArray("older\r\n") << false;
        QTest::newRow("test.txt, Enter keeps it") << CancelOpen << int(Qt::Key_Return) << replace
                                                  << QByteArray("Quiz\r\n") << QByteArray("older\r\n") << false;
        QTest::newRow("test.txt, Esc keeps it") << CancelOpen << int(Qt::Key_Escape) << replace
                                                << QByteArray("Quiz\r\n") << QByteArray("older\r\n") << false;
        // clang-format on
    }

    void questionsOfTheRealBoxes()
    {
        QFETCH(Step, command);
        QFETCH(int, key);
        QFETCH(QString, question);
        QFETCH(QByteArray, quizTxt);
        QFETCH(QByteArray, testTxt);
        QFETCH(bool, closed);
        writeBytes(path("quiz.txt"), "Quiz\r\n");
        writeBytes(path("test.txt"), "older\r\n");
        open(path("quiz.txt"));
        const bool closing = command.command == Do::Close;
        if (closing) {
            m_window->SrcText->moveCursor(QTextCursor::Start);
            QTest::keyClicks(m_window->SrcText, "Edited ");
        }
        answerDialog(command.file ? std::optional(path(command.file)) : std::nullopt);
        BoxCloser closer{Qt::Key(key)};
        (closing ? m_window->CloseButton : m_window->OpenFileButton)->click();
        const QList<test::Box> questions = test::questionBoxes(closer.boxes());
        QCOMPARE(questions.size(), 1);
        QCOMPARE(questions[0].text, question);
        QCOMPARE(questions[0].title, QGuiApplication::applicationDisplayName());
        QCOMPARE(readBytes(path("quiz.txt")), quizTxt);
        QCOMPARE(readBytes(path("test.txt")), testTxt);
        QCOMPARE(m_window->isVisible(), !closed);
    }

    // Create over a file another program changed asks first: Enter and Esc keep the window's text and
    // write nothing.
    void aFileChangedElsewhereIsNotOverwrittenWithoutTheAnswer_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("pane"); // afterwards
        QTest::newRow("Enter keeps the window's text") << int(Qt::Key_Return) << QString("Mine Quiz\r\n");
        QTest::newRow("Esc likewise") << int(Qt::Key_Escape) << QString("Mine Quiz\r\n");
    }

    void aFileChangedElsewhereIsNotOverwrittenWithoutTheAnswer()
    {
        QFETCH(int, key);
        QFETCH(QString, pane);
        writeBytes(path("quiz.txt"), "Quiz\r\n");
        open(path("quiz.txt"));
        m_window->SrcText->moveCursor(QTextCursor::Start);
        QTest::keyClicks(m_window->SrcText, "Mine ");
        writeBytes(path("quiz.txt"), "Theirs\r\n");
        BoxCloser closer{Qt::Key(key)};
        m_window->Txt2HtmButton->click();
        const QList<test::Box> questions = test::questionBoxes(closer.boxes());
        QCOMPARE(questions.size(), 1);
        QVERIFY(questions[0].text.startsWith("Файл quiz.txt изменён другой программой."));
        QCOMPARE(readBytes(path("quiz.txt")), "Theirs\r\n");
        QCOMPARE(m_window->SrcText->text(), pane);
        QVERIFY(!QFile::exists(path("quiz.htm")));
    }

    void questionBoxOffersItsAnswersInOrder()
    {
        QStringList captions;
        QString defaultCaption;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            for (QAbstractButton* button : box->buttons())
                captions << button->text();
            defaultCaption = box->defaultButton()->text();
            box->escapeButton()->click();
        });
        const Answer answer = askQuestion("Сохранить?", {Answer::Save, Answer::DontSave, Answer::Cancel}, Answer::Save);
        QCOMPARE(answer, Answer::Cancel);
        QCOMPARE(captions, (QStringList{"Сохранить", "Не сохранять", "Отмена"}));
        QCOMPARE(defaultCaption, "Сохранить");
    }

    // Create checks the saved file as orbelin-convert --check does and says what to fix.

    void createReportsWhatToFix_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("lines"); // the notice's lines after its first, as far as given; none: no notice
        QTest::addColumn<int>("caretLine");     // 0: the caret stays where it was
        QTest::newRow("no empty line between two questions")
            << QByteArray("Capitals\r\n?Capital of France\r\nLyon\r\n+Paris\r\nNice\r\n?Capital of Italy\r\n+Rome\r\n"
                          "Milan\r\n\r\n=0: try again\r\n=1-2: well done\r\n")
            << QStringList{"Строка 7, ошибка: этот правильный ответ указывает на кнопку, которой на странице нет, и "
                           "страница никогда не покажет счёт: ответы вопроса в строке 6 нумеруются дальше ответов над "
                           "ним; вставьте пустую строку перед строкой 6"} << 7;
        QTest::newRow("an empty first line: the title is lost")
            << QByteArray("\r\nCapitals\r\n?Capital of France\r\nLyon\r\n+Paris\r\nNice\r\n\r\n=0: x\r\n=1: y\r\n")
            << QStringList{"Строка 1, ошибка: первая строка пуста, а название теста стоит во второй",
                           "Строка 2, предупреждение: ответ стоит до первого вопроса",
                           "Строка 5, ошибка: страница засчитает не этот ответ, а ответ в строке 6"} << 1;
        QTest::newRow("a clean test: no notice") << Capitals << QStringList{} << 0;
        QTest::newRow("notes on the bytes are left out")
            << Capitals + "\x1A\r\n" << QStringList{} << 0;
        QByteArray many = "Many\r\n";
        for (int i = 1; i <= 12; ++i)
            many += "?Q\r\nab\r\ncd\r\n\r\n";
        many += "=0: none\r\n";
        QStringList tenOfTwelve;
        for (int i = 0; i < 10; ++i)
            tenOfTwelve << QString("Строка %1, предупреждение: у вопроса нет правильного ответа").arg(2 + 4 * i);
        tenOfTwelve << "И ещё 2."; // questions without a correct answer do not score: no band warning
        QTest::newRow("ten findings at most, then how many more") << many << tenOfTwelve << 2;
        // clang-format on
    }

    void createReportsWhatToFix()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, lines);
        QFETCH(int, caretLine);
        writeBytes(path("quiz.txt"), file);
        QVERIFY(open(path("quiz.txt")).isEmpty());
        m_window->SrcText->moveCursor(QTextCursor::End);
        const int caretBefore = m_window->SrcText->textCursor().blockNumber();
        const QList<test::Box> boxes = create();
        QVERIFY(QFile::exists(path("quiz.htm"))); // the page is written all the same
        QVERIFY(m_window->HtmText->text().contains("</HTML>"));
        QCOMPARE(boxes.size(), lines.isEmpty() ? 0 : 1);
        if (!lines.isEmpty()) {
            const QStringList shown = boxes[0].text.split("\r\n");
            QVERIFY(!boxes[0].error);
            QCOMPARE(shown.size(), lines.size() + 1);
            QCOMPARE(shown[0], "Тест создан, но в нём есть что исправить:");
            for (int i = 0; i < lines.size(); ++i)
                QVERIFY2(shown[i + 1].startsWith(lines[i]), qPrintable(shown[i + 1]));
        }
        const QTextCursor caret = m_window->SrcText->textCursor();
        QCOMPARE(caret.blockNumber() + 1, caretLine ? caretLine : caretBefore + 1);
        if (caretLine)
            QCOMPARE(caret.positionInBlock(), 0);
    }

    void createWithoutAFileAsksWhereToSaveInTheRealDialog()
    {
        m_window->SaveDialog1->setChooser(&SaveDialog::runFileDialog);
        m_window->SrcText->setText(QString::fromUtf8(Capitals));
        BoxCloser closer;
        closer.chooseInFileDialog(path("first"), 1);
        m_window->Txt2HtmButton->click();
        QVERIFY(closer.sawFileDialog());
        QCOMPARE(closer.offeredName(), path("test.txt")); // in the current folder
        QCOMPARE(closer.offeredFilter(), "Текстовые файлы (*.txt)");
        QCOMPARE(closer.offeredSuffix(), "txt");
        QVERIFY(closer.boxes().isEmpty());
        QCOMPARE(m_window->OpenDialog1->fileName(), path("first.txt"));
        QCOMPARE(readBytes(path("first.txt")), Capitals);
        QVERIFY(QFile::exists(path("first.htm")));
    }

    void createWithoutAFileCancelledInTheRealDialogSaysNothing()
    {
        m_window->SaveDialog1->setChooser(&SaveDialog::runFileDialog);
        m_window->SrcText->setText(QString::fromUtf8(Capitals));
        BoxCloser closer; // cancels the file dialog with Esc
        m_window->Txt2HtmButton->click();
        QVERIFY(closer.sawFileDialog());
        QVERIFY(closer.boxes().isEmpty());
        QCOMPARE(m_window->OpenDialog1->fileName(), QString());
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{});
    }

    // The folder a file was chosen in is where both dialogs open, in this run and the next.
    void realDialogsOpenInTheFolderLastUsed()
    {
        QVERIFY(QDir(m_dir->path()).mkdir("tests"));
        writeBytes(path("tests/quiz.txt"), Capitals);
        QVERIFY(open(path("tests/quiz.txt")).isEmpty());
        m_window.reset();
        m_window = std::make_unique<Tmainform>();
        m_window->OpenDialog1->setChooser(&OpenDialog::runFileDialog);
        m_window->SaveDialog1->setChooser(&SaveDialog::runFileDialog);
        m_window->show();
        for (QAbstractButton* button : {m_window->OpenFileButton, m_window->Txt2HtmButton}) {
            BoxCloser closer; // cancels the dialog; the open dialog's notice is closed too
            button->click();
            QVERIFY(closer.sawFileDialog());
            QCOMPARE(closer.offeredFolder(), path("tests"));
        }
        QCOMPARE(readBytes(path("tests/test.txt")), ""); // where the open dialog shows it next
    }

    void realDialogHasTheFilterList()
    {
        const QStringList filters = m_window->OpenDialog1->nameFilters();
        QCOMPARE(filters, (QStringList{"Текстовые файлы (*.txt)", "Все файлы (*)"}));
        QCOMPARE(m_window->OpenDialog1->filterIndex(), 1);
        QCOMPARE(m_window->OpenDialog1->fileName(), QString());
    }

    // Every failure ends the command in the error box and leaves what the table says. The table is
    // the commands' own (tests/commands); these rows are the ones where the system takes part: a
    // file another program holds, a full disk, and the close event when the save fails.

    void failures_data()
    {
        QTest::addColumn<FailureRow>("row");
        // clang-format off
        const FailureRow rows[] = {
            {.name = "open: another program holds it for writing", .opened = "quiz.txt",
             .command = {Do::Open, "held.txt"}, .message = "Cannot open file %1/held.txt.",
             .help = "Файл %1/held.txt: его держит открытым другая программа."},
            {.name = "close: the edits cannot be saved", .opened = "gone/quiz.txt", .removed = "gone", .typed = "x",
             .answers = {Save, SaveAs}, .saveAs = "nowhere/new.txt", .command = Close,
             .message = "Cannot create file %1/nowhere/new.txt.", .help = "Файл %1/nowhere/new.txt: папки",
             .offersSaveAs = true},
            {.name = "create: the disk is full", .opened = "quiz.txt", .pasted = QString(8000, 'x'),
             .fileSizeLimit = 4096, .command = Create, .message = "Stream write error.",
             .help = "Файл %1/quiz.txt: на диске не хватает места.", .offersSaveAs = true},
        };
        // clang-format on
        for (const FailureRow& row : rows)
            QTest::newRow(row.name) << row;
    }

    void failures()
    {
        QFETCH(FailureRow, row);
        writeBytes(path("quiz.txt"), Capitals);
        writeBytes(path("held.txt"), "held\r\n");
        QDir(m_dir->path()).mkdir("gone");
        writeBytes(path("gone/quiz.txt"), Capitals);
        const HeldForWriting held(path("held.txt"));
        QVERIFY(held.locked());

        if (row.opened)
            QVERIFY(open(path(row.opened)).isEmpty());
        if (row.removed)
            QVERIFY(QDir(path(row.removed)).removeRecursively());
        m_window->SrcText->moveCursor(QTextCursor::End);
        if (row.typed)
            QTest::keyClicks(m_window->SrcText, row.typed);
        if (!row.pasted.isEmpty())
            m_window->SrcText->insertPlainText(row.pasted);
        for (const Answer answer : row.answers)
            setNextAnswer(answer);
        m_window->HtmText->setText("page before");
        const QString fileNameBefore = m_window->OpenDialog1->fileName();
        const QString paneBefore = m_window->SrcText->text();
        const QByteArray questionFileBefore = readBytes(fileNameBefore);

        if (row.saveAs)
            m_saveAs = path(row.saveAs);
        BoxCloser closer(row.offersSaveAs ? Qt::Key_Escape : Qt::Key_Return);
        {
            const FileSizeLimit limit(row.fileSizeLimit);
            switch (row.command.command) {
            case Do::Open:
                answerDialog(row.command.file ? std::optional(path(row.command.file)) : std::nullopt);
                m_window->OpenFileButton->click();
                break;
            case Do::Create:
                m_window->Txt2HtmButton->click();
                break;
            case Do::Close:
                QVERIFY(!m_window->close());
                break;
            case Do::Give:
            case Do::Drop:
                QFAIL("no such failure row");
            }
        }
        QCOMPARE(pendingAnswers(), 0);
        QVERIFY(m_window->isVisible());

        const QList<test::Box> boxes = closer.boxes();
        QVERIFY(!boxes.isEmpty());
        QCOMPARE(boxes.last().error, !row.offersSaveAs);
        QCOMPARE(boxes.last().question, row.offersSaveAs);
        const QString shown = boxes.last().text;
        QVERIFY2(shown.startsWith(QString(row.message).replace("%1", m_dir->path()) + "\r\n"), qPrintable(shown));
        QVERIFY2(shown.contains(QString(row.help).replace("%1", m_dir->path())), qPrintable(shown));
        QCOMPARE(shown.endsWith("Сохранить текст в другом месте?"), row.offersSaveAs);
        QCOMPARE(m_window->OpenDialog1->fileName(), fileNameBefore);
        QCOMPARE(m_window->SrcText->text(), paneBefore);
        QCOMPARE(m_window->HtmText->text(), "page before");
        QVERIFY(!QApplication::overrideCursor()); // the busy cursor is gone with the failure
        // The question file is never left shortened: as before, or the pane's text when the save was done.
        if (!fileNameBefore.isEmpty() && QFile::exists(fileNameBefore)) {
            const QByteArray now = readBytes(fileNameBefore);
            QVERIFY(now == questionFileBefore || now == paneBefore.toUtf8());
        }
    }

    // What comes from a file goes back to it byte for byte.

    void bytesRoundTrip_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("saved"); // after open and create
        QTest::addColumn<QString>("shown");    // the pane's first line as the user reads it
        QByteArray all;
        for (int b = 1; b < 256; ++b)
            if (b != '\r' && b != '\n')
                all += char(b);
        QTest::newRow("every byte in Windows-1251") << all + "\r\n" << all + "\r\n" << QString();
        QTest::newRow("Russian in Windows-1251") << QByteArray("\xD2\xE5\xF1\xF2\r\n?\xC2\xEE\xEF\xF0\xEE\xF1")
                                                 << QByteArray("\xD2\xE5\xF1\xF2\r\n?\xC2\xEE\xEF\xF0\xEE\xF1")
                                                 << "Тест";
        QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xEF\xBB\xBFТест\r\n?Вопрос\r\n")
                                                      << QByteArray("\xEF\xBB\xBFТест\r\n?Вопрос\r\n")
                                                      << QChar(0xFEFF) + QString("Тест");
        QTest::newRow("LF only") << QByteArray("T\n?Q\n+A\n") << QByteArray("T\n?Q\n+A\n") << "T";
        QTest::newRow("CR only") << QByteArray("T\r?Q\r+A") << QByteArray("T\r?Q\r+A") << "T";
        QTest::newRow("mixed") << QByteArray("T\r\n?Q\n+A\r\rB\n\r") << QByteArray("T\r\n?Q\r\n+A\r\n\r\nB\r\n\r\n")
                               << "T";
        QTest::newRow("no final line break") << QByteArray("T\r\n?Q") << QByteArray("T\r\n?Q") << "T";
        const QByteArray utf16("\xFF\xFE\x22\x04\x35\x04\x41\x04\x42\x04\r\0\n\0?\0Q\0", 18);
        QTest::newRow("UTF-16 with its byte-order mark") << utf16 << utf16 << QChar(0xFEFF) + QString("Тест");
        QTest::newRow("Ctrl-Z is ordinary") << QByteArray("T\r\n\x1A?Q\r\n") << QByteArray("T\r\n\x1A?Q\r\n") << "T";
        QTest::newRow("no-break space in UTF-8") << QByteArray("T\xC2\xA0x\r\n") << QByteArray("T\xC2\xA0x\r\n")
                                                 << QString("T") + QChar(0xA0) + "x";
        // clang-format on
    }

    void bytesRoundTrip()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, saved);
        QFETCH(QString, shown);
        writeBytes(path("quiz.txt"), file);
        QVERIFY(open(path("quiz.txt")).isEmpty());
        if (file.startsWith("\xFF\xFE"))
            setNextAnswer(Answer::Cancel); // kept in UTF-16, not saved again as UTF-8 for a page
        if (!shown.isEmpty())
            QCOMPARE(m_window->SrcText->text().section("\r\n", 0, 0), shown);
        // These files are no tests a teacher would write: the checker's notice may come, no error box.
        const QList<test::Box> errors = test::errorBoxes(create());
        QVERIFY2(errors.isEmpty(), errors.isEmpty() ? "" : qPrintable(errors[0].text));
        QCOMPARE(readBytes(path("quiz.txt")), saved);
    }

    // A file with a NUL byte shows whole but read-only, is never written back, and is loaded again
    // when the window gets the focus after another program mended it.
    void aFileThePaneCannotHoldWholeIsNeverWritten()
    {
        const QByteArray nul("T\r\n?Q\0rest\r\n", 11);
        writeBytes(path("quiz.txt"), nul);
        const QList<test::Box> opened = open(path("quiz.txt"));
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened[0].text.startsWith("Файл quiz.txt открыт только для чтения: в нём есть байт NUL"));
        QVERIFY(m_window->SrcText->isReadOnly());
        QCOMPARE(m_window->SrcText->text(), QString("T\r\n?Q␀rest\r\n"));
        const QList<test::Box> created = test::errorBoxes(create());
        QCOMPARE(created.size(), 1);
        QVERIFY(created[0].text.startsWith("Файл quiz.txt открыт только для чтения"));
        QCOMPARE(readBytes(path("quiz.txt")), nul);
        QVERIFY(!QFile::exists(path("quiz.htm")));

        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        writeBytes(path("quiz.txt"), "T\r\n?Q\r\n");
        BoxCloser closer;
        QEvent focusBack(QEvent::ActivationChange); // as when the user comes back from the other editor
        QApplication::sendEvent(m_window.get(), &focusBack);
        QTRY_COMPARE(closer.boxes().size(), 1);
        QCOMPARE(closer.boxes()[0].text, "Файл quiz.txt изменён другой программой и загружен в окно заново.");
        QVERIFY(!m_window->SrcText->isReadOnly());
        QCOMPARE(m_window->SrcText->text(), QString("T\r\n?Q\r\n"));
    }

    // Another program's change that kept the file's size and time comes in on the focus all the same.
    void focusReloadsAChangeThatKeptSizeAndTime()
    {
        writeBytes(path("quiz.txt"), "Quiz, mine\r\n");
        QVERIFY(open(path("quiz.txt")).isEmpty());
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        const QDateTime time = QFileInfo(path("quiz.txt")).lastModified();
        writeBytes(path("quiz.txt"), "Quiz, THEM\r\n");
        QFile file(path("quiz.txt"));
        QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime));
        file.close();
        BoxCloser closer;
        QEvent focusBack(QEvent::ActivationChange);
        QApplication::sendEvent(m_window.get(), &focusBack);
        QTRY_COMPARE(closer.boxes().size(), 1);
        QCOMPARE(closer.boxes()[0].text, "Файл quiz.txt изменён другой программой и загружен в окно заново.");
        QCOMPARE(m_window->SrcText->text(), QString("Quiz, THEM\r\n"));
    }

    void anEditKeepsEveryOtherByte()
    {
        // After an edit the pane's text comes from the editor, not from what was loaded.
        QByteArray all;
        for (int b = 1; b < 256; ++b)
            if (b != '\r' && b != '\n')
                all += char(b);
        writeBytes(path("quiz.txt"), "T\r\n" + all);
        open(path("quiz.txt"));
        m_window->SrcText->moveCursor(QTextCursor::Start);
        QTest::keyClicks(m_window->SrcText, "Edited ");
        QVERIFY(test::errorBoxes(create()).isEmpty());
        QCOMPARE(readBytes(path("quiz.txt")), "Edited T\r\n" + all);
    }

    void resultPaneShowsCyrillicOfBothKindsOfPage_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("Windows-1251") << QByteArray("\xD2\xE5\xF1\xF2\r\n?\xC2\xEE\xEF\xF0\xEE\xF1\r\n+\xC4\xE0\r\n");
        QTest::newRow("UTF-8") << QByteArray("Тест\r\n?Вопрос\r\n+Да\r\n");
        // clang-format on
    }

    void resultPaneShowsCyrillicOfBothKindsOfPage()
    {
        QFETCH(QByteArray, file);
        writeBytes(path("quiz.txt"), file);
        open(path("quiz.txt"));
        QVERIFY(test::errorBoxes(create()).isEmpty());
        const QString page = m_window->HtmText->text();
        QVERIFY(page.contains("Тест") && page.contains("Вопрос") && page.contains("Да"));
    }

    // Preview and notices.

    // The page-name rule is the commands' (tests/commands); here the page reaches the default browser
    // as the system's file names spell it. Internet Explorer's command is neither shown nor run where
    // its program is not.
    void previewOpensThePageInTheDefaultBrowser_data()
    {
        // clang-format off
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("pageName");
        QTest::newRow("txt") << "quiz.txt" << "quiz.htm";
        QTest::newRow("spaces stay unquoted") << "my tests/quiz.txt" << "my tests/quiz.htm";
        QTest::newRow("shell characters are plain text") << "a;$(x)`y`'q\".txt" << "a;$(x)`y`'q\".htm";
        QTest::newRow("Cyrillic") << QString("к").repeated(100) + ".txt" << QString("к").repeated(100) + ".htm";
        // clang-format on
    }

    void previewOpensThePageInTheDefaultBrowser()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, pageName);
        QDir(m_dir->path()).mkdir("my tests");
        writeBytes(path(pageName), "<HTML>");
        m_window->OpenDialog1->setFileName(path(fileName));
        m_defaultBrowserOpens = true;
        BoxCloser closer;
        m_window->ExecButton->click();
        QCOMPARE(closer.boxes().size(), 0);
        QVERIFY(m_started.isEmpty());
        QCOMPARE(m_opened, QStringList{path(pageName)});
    }

    void previewWithoutAPageSaysToCreateItFirst_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("no file chosen") << QString();
        QTest::newRow("a file never created") << "quiz.txt";
    }

    void previewWithoutAPageSaysToCreateItFirst()
    {
        QFETCH(QString, fileName);
        m_window->setProgramStarter(&startProgram);
        m_window->OpenDialog1->setFileName(fileName.isEmpty() ? fileName : path(fileName));
        BoxCloser closer;
        m_window->ExecButton->click();
        QCOMPARE(closer.boxes().size(), 1);
        QCOMPARE(closer.boxes()[0].text, "Тест ещё не создан, смотреть пока нечего.\r\n"
                                         "Сначала нажмите кнопку \"Создать тест\".");
        QVERIFY(!closer.boxes()[0].error);
        QVERIFY(m_opened.isEmpty());
    }

    void previewWithoutTheBrowserShowsTheFailureNotice()
    {
        m_window->setProgramStarter(&startProgram); // the fixed browser path does not exist here
        writeBytes(path("quiz.htm"), "<HTML>");
        m_window->OpenDialog1->setFileName(path("quiz.txt"));
        BoxCloser closer;
        m_window->ExecButton->click();
        QCOMPARE(closer.boxes().size(), 1);
        QCOMPARE(closer.boxes()[0].text, "Да у Вас батенька, Интернет Explorer найти на компе низя:-(\r\n"
                                         "Выйдите из программы и откройте Проводником файл " +
                                             path("quiz.htm"));
        QVERIFY(!closer.boxes()[0].error);
        QCOMPARE(m_opened, QStringList{path("quiz.htm")}); // the default browser was tried first, and failed
    }

    void previewHandsThePageToXdgOpen()
    {
        // The offscreen platform opens no document; CTest runs this again on X (ui_commands_tests_xdg_open).
        if (QGuiApplication::platformName() == "offscreen")
            QSKIP("Qt's offscreen platform has no desktop services");
        // A recording xdg-open first on the PATH stands for the desktop's own.
        QTemporaryDir bin;
        const QString record = m_dir->filePath("xdg-open.args");
        const QString script = bin.filePath("xdg-open");
        writeBytes(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(record) + ".part' && mv '" +
                               QFile::encodeName(record) + ".part' '" + QFile::encodeName(record) + "'\n");
        QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray pathBefore = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ":" + pathBefore);
        m_window->setProgramStarter(&startProgram); // the fixed browser path does not exist here
        m_window->setPageOpener(&Tmainform::openWithDesktopServices);
        writeBytes(path("my quiz.txt"), Capitals);
        writeBytes(path("my quiz.htm"), "<HTML>");
        m_window->OpenDialog1->setFileName(path("my quiz.txt"));
        BoxCloser closer;
        m_window->ExecButton->click();
        qputenv("PATH", pathBefore);
        QCOMPARE(closer.boxes().size(), 0); // no command line, no failure notice
        QTRY_VERIFY(QFile::exists(record)); // xdg-open runs on its own, detached
        const QUrl received(QString::fromUtf8(readBytes(record).trimmed()));
        QCOMPARE(received.toLocalFile(), path("my quiz.htm"));
    }

    void noticesShowTheirTextAndChangeNothing_data()
    {
        // clang-format off
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("lines"); // the last: a line that must appear in the box
        QTest::newRow("help") << "spravka"
                              << QStringList{"Преобразование текстового файла",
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
                                             ""};
        QTest::newRow("licence") << "BitBtn1" << QStringList{};
        // clang-format on
    }

    void noticesShowTheirTextAndChangeNothing()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, lines);
        m_window->SrcText->setText("source");
        m_window->OpenDialog1->setFileName(path("quiz.txt"));
        BoxCloser closer;
        m_window->client()->findChild<QAbstractButton*>(button)->click();
        QCOMPARE(closer.boxes().size(), 1);
        const QStringList shown = closer.boxes()[0].text.split("\r\n");
        QCOMPARE(shown.mid(0, lines.size()), lines);
        // Both end with whom to write to, and name no one but the project.
        QVERIFY(shown.join(' ').contains(QString::fromUtf8(maker::Email.data(), qsizetype(maker::Email.size()))));
        // The help names a sample the teacher can open, then teaches every kind of question.
        if (!lines.isEmpty()) {
            QVERIFY(shown[lines.size()].startsWith("Пример см. в файле "));
            QVERIFY(shown[lines.size()].endsWith("russian-utf8.txt"));
            QVERIFY(QFile::exists(shown[lines.size()].mid(19)));
            QVERIFY(shown.contains("Виды вопросов (для всех, кроме первого, нужна"));
        }
        QCOMPARE(closer.boxes()[0].title, QGuiApplication::applicationDisplayName());
        QCOMPARE(m_window->SrcText->text(), "source");
        QCOMPARE(m_window->HtmText->text(), test::EmptyPane);
        QCOMPARE(m_window->OpenDialog1->fileName(), path("quiz.txt"));
        QVERIFY(m_started.isEmpty());
        QVERIFY(m_window->isVisible());
    }
};

ORBELIN_UI_TEST_MAIN(CommandsTest)
#include "CommandsTest.moc"
