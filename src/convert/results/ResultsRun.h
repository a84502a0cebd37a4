#pragma once

// One run of the class's results, as the command line and the window make it: the kept codes
// read, the given ones marked with them, and the three files written when one given code counts.

#include "convert/files/FileSystem.h"
#include "convert/results/ResultsOutput.h"

#include <string>

namespace orbelin {

// What a run wrote: all three, or nothing when none of the given codes was accepted (the old
// files then stay as they were).
struct ResultsFiles
{
    std::string codes; // the kept codes of the whole class
    std::string table;
    std::string report;

    bool written() const { return !codes.empty(); }
};

// Marks `run.codes` with the class kept beside `questionFile` (the question file changing in
// between is caught by the driver). The kept codes go first, so that what a table shows is always
// kept. Throws TextFileError, for the kept file too when it is over MaxCodesFile.
ResultsFiles writeClassResults(const std::string& questionFile, ClassMarkingRun& run, FileSystem& fs);

// The file the class's codes are kept in, beside the question file: "quiz.txt" gives "quiz-codes.txt".
std::string keptCodesName(const std::string& questionFile);

// Whether a codes file is one the run writes its table or report to: reading it and then
// replacing it would lose it.
bool isResultsFile(const std::string& codesFile, const std::string& questionFile, FileSystem& fs);

} // namespace orbelin
