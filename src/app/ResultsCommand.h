#pragma once

#include "Console.h"
#include "convert/files/FileSystem.h"

#include <string>

namespace orbelin {

// `orbelin-convert --results QUIZ CODES`: marks the pupils' result codes in CODES against the
// question file QUIZ, prints the class table and each question's share of right answers, and writes
// QUIZ's "-results.csv" and "-results.htm" beside it. Lines of CODES that give no result are
// reported as CODES:LINE: message. Returns the exit status: 0, or 1 when a line gave no result,
// 2 when a file cannot be read, 3 when the output cannot be written.
int runResultsCommand(const std::string& questionFile, const std::string& codesFile, const cli::Console& console,
                      FileSystem& fs);

} // namespace orbelin
