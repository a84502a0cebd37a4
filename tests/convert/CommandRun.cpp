#include "CommandRun.h"

#include "ConvertCommand.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/wait.h>
#endif

namespace orbelin::test {

namespace {

// Everything a command wrote into its pipe.
std::string readAll(FILE* pipe)
{
    std::string output;
    char chunk[4096];
    while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) {
        output.append(chunk, n);
    }
    return output;
}

} // namespace

CommandOutcome runConvertInProcess(const std::vector<std::string>& args, Language language)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = runConvertCommand(args, out, err, language);
    return {status, out.str(), err.str()};
}

#ifdef _WIN32
// The same command through cmd.exe: double quotes for the shell's single ones, NUL for /dev/null.
CommandOutcome runConvertExecutable(const std::string& args, Language language, std::size_t)
{
    std::string exe = ORBELIN_CONVERT_EXE;
    std::replace(exe.begin(), exe.end(), '/', '\\');
    std::string translated = args;
    std::replace(translated.begin(), translated.end(), '\'', '"');
    for (std::size_t at; (at = translated.find("/dev/null")) != std::string::npos;) {
        translated.replace(at, 9, "NUL");
    }
    // The language as the Linux build takes it from the environment: Wine derives Windows' from it.
    ::SetEnvironmentVariableA("LC_ALL", language == Language::Russian ? "ru_RU.UTF-8" : "C.UTF-8");
    // cmd.exe drops the outer quotes of a command line that starts with one.
    const std::string command = "\"\"" + exe + "\" " + translated + "\"";
    FILE* pipe = ::_popen(command.c_str(), "rb");
    if (!pipe) {
        return {};
    }
    const std::string output = readAll(pipe);
    return {::_pclose(pipe), output, ""};
}
#else
CommandOutcome runConvertExecutable(const std::string& args, Language language, std::size_t memoryKib)
{
    const std::string locale = language == Language::Russian ? "LC_ALL=ru_RU.UTF-8 " : "LC_ALL=C.UTF-8 ";
    const std::string limit = memoryKib > 0 ? "ulimit -v " + std::to_string(memoryKib) + " && " : "";
    const std::string command = limit + locale + ORBELIN_CONVERT_EXE + " " + args;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return {};
    }
    const std::string output = readAll(pipe);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output, ""};
}
#endif

} // namespace orbelin::test
