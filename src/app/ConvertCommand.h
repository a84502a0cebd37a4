#pragma once

#include "convert/Language.h"
#include "convert/files/FileSystem.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace orbelin {

// The command-line converter, `orbelin-convert FILE...`: each question file is read the way the
// window reads it after opening (lone LF breaks a line, the text stops at a NUL) and converted into
// the test page beside it, after the checker has reported its errors; `--check` only reports, and a
// folder stands for its *.txt files. The question file itself is never rewritten. Messages are in
// `language`. Returns the exit status.
int runConvertCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      Language language = Language::English, FileSystem& fs = FileSystem::system());

} // namespace orbelin
