#pragma once

#include "convert/Language.h"

#include <cstddef>
#include <string>
#include <vector>

namespace orbelin::test {

struct CommandOutcome
{
    int status = -1;
    std::string out;
    std::string err;
};

// orbelin-convert run in this process.
CommandOutcome runConvertInProcess(const std::vector<std::string>& args, Language language = Language::Russian);
// The built orbelin-convert, through the shell, under a Russian or an English locale: `out` is its
// stdout, and stderr goes where `args` redirects it (to the test's own stderr otherwise). A
// `memoryKib` above 0 limits the process's address space to that many KiB (ulimit -v).
CommandOutcome runConvertExecutable(const std::string& args, Language language = Language::Russian,
                                    std::size_t memoryKib = 0);

} // namespace orbelin::test
