#pragma once

#include <string>
#include <vector>

namespace orbelin::test {

struct CommandOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

// orbelin-convert run in this process.
CommandOutcome runConvertInProcess(const std::vector<std::string>& args);
// The built orbelin-convert, through the shell: `out` is its stdout, and stderr goes where `args`
// redirects it (to the test's own stderr otherwise).
CommandOutcome runConvertExecutable(const std::string& args);

} // namespace orbelin::test
