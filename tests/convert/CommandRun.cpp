#include "CommandRun.h"

#include "ConvertCommand.h"

#include <cstdio>
#include <sstream>
#include <sys/wait.h>

namespace orbelin::test {

CommandOutcome runConvertInProcess(const std::vector<std::string>& args, Language language)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = runConvertCommand(args, out, err, language);
    return {status, out.str(), err.str()};
}

CommandOutcome runConvertExecutable(const std::string& args, Language language, std::size_t memoryKib)
{
    const std::string locale = language == Language::Russian ? "LC_ALL=ru_RU.UTF-8 " : "LC_ALL=C.UTF-8 ";
    const std::string limit = memoryKib > 0 ? "ulimit -v " + std::to_string(memoryKib) + " && " : "";
    const std::string command = limit + locale + ORBELIN_CONVERT_EXE + " " + args;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return {};
    }
    std::string output;
    char chunk[4096];
    while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) {
        output.append(chunk, n);
    }
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output, ""};
}

} // namespace orbelin::test
