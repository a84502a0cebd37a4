// Renders the main window, headless, into a PNG for the README: the capitals example opened and
// turned into its test page, as a teacher would see it.
//   orbelin-window-shot <examples folder> <out.png> [--lang ru|en]
#include "Application.h"
#include "Tmainform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    orbelin::chooseWindowLanguage(arguments);
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: orbelin-window-shot <examples folder> <out.png> [--lang ru|en]\n");
        return 2;
    }
    orbelin::setupApplication(app);
    // Working on a copy: the create command rewrites the question file and writes the page beside it.
    QTemporaryDir work;
    const QString quiz = work.filePath("capitals.txt");
    if (!QFile::copy(QDir(arguments[1]).filePath("capitals.txt"), quiz)) {
        std::fprintf(stderr, "orbelin-window-shot: no capitals.txt in %s\n", qPrintable(arguments[1]));
        return 1;
    }
    orbelin::Tmainform window;
    window.OpenDialog1->setChooser([&](orbelin::OpenDialog&) { return std::optional<QString>(quiz); });
    window.show();
    window.OpenFileButton->click();
    window.Txt2HtmButton->click();
    window.Txt2HtmButton->setFocus();
    QApplication::processEvents();
    if (!window.grab().save(arguments[2])) {
        std::fprintf(stderr, "orbelin-window-shot: cannot write %s\n", qPrintable(arguments[2]));
        return 1;
    }
    return 0;
}
