// The built window program, started headless as a user's desktop would start it.
#include "Tmainform.h"
#include "UiTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

// True once the process handles SIGTERM itself, read from the kernel's view of it.
bool catchesTermination(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}

} // namespace

class ProgramTest : public QObject
{
    Q_OBJECT

private slots:
    // A logout or shutdown asks the program to end the way the close button does: status 0.
    void endsWithStatusZeroWhenTheSessionEnds()
    {
        QProcess program;
        program.setProgram(QStringLiteral(ORBELIN_PROGRAM));
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start();
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(catchesTermination(program.processId()), 15000);
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    // Nobody may be there to answer when the session ends: unsaved edits do not hold the window.
    void endingFromOutsideAsksNothing()
    {
        QTemporaryDir dir;
        const QString quiz = dir.filePath("quiz.txt");
        QFile file(quiz);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("Quiz\r\n") == 6);
        file.close();
        orbelin::closeMainWindowOnTermination();
        orbelin::Tmainform window;
        window.show();
        window.openGivenFile(quiz);
        QTest::keyClicks(window.SrcText, "never saved");
        orbelin::test::BoxCloser closer;
        QApplication::setQuitOnLastWindowClosed(true);
        QTimer::singleShot(0, [] { ::raise(SIGTERM); });
        const int status = QApplication::exec();
        QCOMPARE(status, 0);
        QVERIFY(!window.isVisible());
        QVERIFY(closer.boxes().isEmpty());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), "Quiz\r\n");
    }
};

ORBELIN_UI_TEST_MAIN(ProgramTest)
#include "ProgramTest.moc"
