#pragma once

// One run of the class's results, as the command line and the window make it, a pipeline of its
// own: the test key read once from the question file, the class marked once (the kept codes with
// the given ones), then the kept codes, the table and the report written from the marked class.

#include "convert/Language.h"
#include "convert/files/FileSystem.h"
#include "convert/results/ClassMarking.h"
#include "convert/results/KeptCodes.h"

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

// The class marked: the kept codes with the given ones accepted now. `marked.refused` holds the
// given codes refused, by their lines; `update.keptRefused` the kept ones the file now refuses.
struct MarkedRun
{
    MarkedClass marked;
    ClassUpdate update;
};

// What a results run gives back.
struct ClassResultsRun
{
    MarkedRun marking;
    ResultsFiles files;
};

// The question file's test key, read as a conversion reads it (the file changing between its two
// passes is caught). Throws TextFileError.
TestKey readTestKey(const std::string& questionFile, FileSystem& fs);

// Marks the given codes and the kept ones with the key, the given ones taking their pupils' places.
MarkedRun markRun(const TestKey& key, const ClassCodes& given, const ClassCodes& kept);

// Reads the key and the class kept beside `questionFile`, marks `given` with them and, when one
// given code counts, writes the kept codes, the table and the report in `language`, the kept codes
// first so that what a table shows is always kept. Throws TextFileError, for the kept file too when
// it is over MaxCodesFile.
ClassResultsRun writeClassResults(const std::string& questionFile, const ClassCodes& given, Language language,
                                  FileSystem& fs);

// The files beside the question file: "quiz.txt" gives "quiz-codes.txt" (the class's codes, kept),
// "quiz-results.csv" and "quiz-results.htm".
std::string keptCodesName(const std::string& questionFile);
std::string resultsTableName(const std::string& questionFile);
std::string resultsReportName(const std::string& questionFile);

// Whether a codes file is one the run writes its table or report to: reading it and then
// replacing it would lose it.
bool isResultsFile(const std::string& codesFile, const std::string& questionFile, FileSystem& fs);

} // namespace orbelin
