// The window program on Windows: one window, its message loop, exit status 0. A file named on the
// command line (Explorer's "Open with") is opened into the window at start; "--lang ru|en" chooses
// the window's language for the run.
#include "Settings.h"
#include "Tmainform.h"

#include <shellapi.h>
#include <string>
#include <vector>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    std::vector<std::wstring> arguments;
    int count = 0;
    if (LPWSTR* given = CommandLineToArgvW(GetCommandLineW(), &count)) {
        arguments.assign(given, given + count);
        LocalFree(given);
    }
    orbelin::win32::chooseWindowLanguage(arguments);
    orbelin::win32::Tmainform::leaveProgramFolder();
    orbelin::win32::Tmainform mainform(instance);
    mainform.show(showCommand);
    if (arguments.size() > 1) {
        mainform.openGivenFile(arguments[1]);
    }
    mainform.run();
    return 0;
}
