#pragma once

#include "Console.h"

#include <optional>
#include <string>
#include <vector>

namespace orbelin::cli {

// Reads the arguments. --help and --version are answered here, and a mistake is told on stderr
// with a pointer to --help: then there is nothing to run, and `status` is the exit status.
std::optional<Options> readArguments(const std::vector<std::string>& args, const Console& console, int& status);

} // namespace orbelin::cli
