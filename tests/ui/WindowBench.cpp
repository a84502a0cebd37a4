// Times the open and create commands on a large question file through the window, headless.
//   QT_QPA_PLATFORM=offscreen orbelin-window-bench [MiB [answer length]]     (default 5 and 4)
// Prints the best of three runs of each step in milliseconds, and the sizes involved: how long the
// window is held by the open command, and until the source pane, which takes a long text a part at a
// time while the window answers, holds all of it. A command that fails shows its error box; the
// message is printed and the box closed.
#include "Application.h"
#include "Tmainform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

QByteArray questionFile(qsizetype size, int answerLength)
{
    const QByteArray answer(answerLength, 'a');
    QByteArray text = "Benchmark\r\n";
    int n = 0;
    while (text.size() < size) {
        ++n;
        text +=
            "?Question " + QByteArray::number(n) + "\r\n" + answer + "1\r\n+" + answer + "2\r\n" + answer + "3\r\n\r\n";
    }
    // A band for every score: the check after create finds nothing to say.
    text += "=0-" + QByteArray::number(n) + ": done\r\n";
    return text;
}

QString lastError;

qint64 timed(QAbstractButton* button)
{
    lastError.clear();
    QElapsedTimer clock;
    clock.start();
    button->click();
    QApplication::processEvents();
    return clock.elapsed();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    orbelin::setupApplication(app);
    const int mebibytes = argc > 1 ? std::atoi(argv[1]) : 5;
    const int answerLength = argc > 2 ? std::atoi(argv[2]) : 4;
    QTemporaryDir work;
    const QString quiz = work.filePath("bench.txt");
    QFile file(quiz);
    if (!file.open(QIODevice::WriteOnly) || file.write(questionFile(qsizetype(mebibytes) << 20, answerLength)) < 0)
        return 1;
    file.close();

    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            lastError = box->text();
            box->accept();
        } else if (auto* notice = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            lastError = notice->property("message").toString();
            notice->accept();
        }
    });
    watch.start(50);

    const auto best = [](qint64& kept, qint64 time) { kept = kept < 0 ? time : std::min(kept, time); };
    qint64 bestOpen = -1, bestFilled = -1, bestCreate = -1;
    for (int run = 0; run < 3; ++run) {
        orbelin::Tmainform window;
        window.OpenDialog1->setChooser([&](orbelin::OpenDialog&) { return std::optional<QString>(quiz); });
        window.show();
        QElapsedTimer clock;
        clock.start();
        best(bestOpen, timed(window.OpenFileButton));
        if (window.SrcText->filling()) {
            QEventLoop loop;
            QObject::connect(window.SrcText, &orbelin::Memo::filled, &loop, &QEventLoop::quit);
            loop.exec();
        }
        best(bestFilled, clock.elapsed());
        best(bestCreate, timed(window.Txt2HtmButton));
    }
    std::printf("question file      %lld bytes (answers of %d characters)\n",
                static_cast<long long>(QFileInfo(quiz).size()), answerLength + 1);
    std::printf("test page          %lld bytes\n",
                static_cast<long long>(QFileInfo(work.filePath("bench.htm")).size()));
    std::printf("open               %lld ms (the window answers again)\n", static_cast<long long>(bestOpen));
    std::printf("open, pane filled  %lld ms\n", static_cast<long long>(bestFilled));
    std::printf("create             %lld ms%s%s\n", static_cast<long long>(bestCreate),
                lastError.isEmpty() ? "" : ", failed: ", qPrintable(lastError));
    std::printf("open + create      %lld ms\n", static_cast<long long>(bestOpen + bestCreate));
    return lastError.isEmpty() ? 0 : 1;
}
