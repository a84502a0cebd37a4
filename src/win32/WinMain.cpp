// The window program on Windows: one window, its message loop, exit status 0. A file named on the
// command line (Explorer's "Open with") is opened into the window at start.
#include "Tmainform.h"

#include <shellapi.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    orbelin::win32::Tmainform::leaveProgramFolder();
    orbelin::win32::Tmainform mainform(instance);
    mainform.show(showCommand);
    int count = 0;
    if (LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count)) {
        if (count > 1) {
            mainform.openGivenFile(arguments[1]);
        }
        LocalFree(arguments);
    }
    mainform.run();
    return 0;
}
