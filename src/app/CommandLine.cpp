#include "CommandLine.h"

#include "convert/text/Encoding.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <cstdio>
#include <fcntl.h>
#include <io.h>
// shellapi.h needs windows.h before it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#endif

namespace orbelin {

#ifdef _WIN32

std::vector<std::string> commandLineArguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide) {
        return {argv + 1, argv + argc}; // cannot happen short of memory; the ANSI arguments then
    }
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) {
        args.push_back(utf8FromWide(wide[i]));
    }
    ::LocalFree(wide);
    return args;
}

Utf8Output::Utf8Output()
{
    std::fflush(stdout);
    std::fflush(stderr);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    DWORD mode = 0;
    const bool console = ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) ||
                         ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode);
    if (console) {
        m_savedCodePage = ::GetConsoleOutputCP();
        ::SetConsoleOutputCP(CP_UTF8);
    }
}

Utf8Output::~Utf8Output()
{
    std::fflush(stdout);
    std::fflush(stderr);
    if (m_savedCodePage != 0) {
        ::SetConsoleOutputCP(m_savedCodePage);
    }
}

#else

std::vector<std::string> commandLineArguments(int argc, char** argv)
{
    return {argv + 1, argv + argc};
}

Utf8Output::Utf8Output() = default;
Utf8Output::~Utf8Output() = default;

#endif

} // namespace orbelin
