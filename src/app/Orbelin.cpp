// The window program: one window, its message loop, exit status 0.
#include "Application.h"
#include "Tmainform.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    orbelin::setupApplication(app);
    orbelin::closeMainWindowOnTermination();
    orbelin::Tmainform window;
    window.setWindowState(orbelin::startWindowState());
    if (window.windowState() & Qt::WindowMinimized)
        window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.show();
    app.exec();
    return 0;
}
