// The window program: one window, its message loop, exit status 0. A file named on the command line
// (a file manager's "Open with") is opened into the window at start.
#include "Application.h"
#include "Tmainform.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    orbelin::chooseWindowLanguage(arguments);
    orbelin::setupApplication(app);
    orbelin::closeMainWindowOnTermination();
    orbelin::Tmainform window;
    window.setWindowState(orbelin::startWindowState());
    if (window.windowState() & Qt::WindowMinimized)
        window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.show();
    if (arguments.size() > 1)
        window.openGivenFile(arguments[1]);
    app.exec();
    return 0;
}
