#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbelin {

// The browser's program file, written with short folder names, and the blank before its argument.
inline constexpr std::string_view BrowserPath = "c:\\progra~1\\intern~1\\iexplore.exe ";

// What startProgram returns when the program has started; anything below 32 is a failure.
inline constexpr int ProgramStarted = 33;

// The browser path followed directly by the page name of the current file, unquoted.
std::string browserCommandLine(std::string_view currentFileName);

#ifndef _WIN32
// The program starter of the Linux window (Windows has WinExec).

// Splits a command line into the program and its arguments:
// - blanks (spaces and tabs) outside a quoted program separate words; runs of them count as one,
//   and blanks at either end are dropped, so a path with spaces arrives as several arguments;
// - a command line that starts with a double quote names its program up to the next double quote
//   (or to the end), blanks included; the quotes are dropped;
// - in the arguments every other character is literal: double and single quotes, backslashes,
//   ";", "$(...)" and backticks arrive as written. A path the user chose may hold any of them.
std::vector<std::string> splitCommandLine(std::string_view commandLine);

// Starts the program of `commandLine` (split as above) with its arguments and does not wait for
// it. The program runs in a session of its own, is never this process's child for longer than its
// start, and no shell sees the command line. A program named without a folder is looked for in
// the current directory.
// Returns ProgramStarted, or below 32 on failure: 2 no such program file, 3 its folder is
// missing, 5 access denied (not executable, a folder), 11 not a program, 0 out of resources,
// 31 anything else.
int startProgram(const std::string& commandLine);
#endif

} // namespace orbelin
