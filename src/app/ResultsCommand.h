#pragma once

#include "Console.h"
#include "convert/files/FileSystem.h"

#include <string>

namespace orbelin {

// `orbelin-convert --results QUIZ CODES`: marks the pupils' result codes in CODES, with the class
// kept in QUIZ's "-codes.txt", against the question file QUIZ, prints the class table and each
// question's share of right answers, and writes QUIZ's "-codes.txt", "-results.csv" and
// "-results.htm" beside it; nothing when no code of CODES is accepted. Lines of CODES that give no
// result are reported as CODES:LINE: message. Returns the exit status: 0; 1 when a line gave no
// result, no code was accepted or a results file cannot be written; 2 when CODES or QUIZ cannot be
// read (CODES a folder or one of the results files too); 3 when the output cannot be written.
int runResultsCommand(const std::string& questionFile, const std::string& codesFile, const cli::Console& console,
                      FileSystem& fs);

} // namespace orbelin
