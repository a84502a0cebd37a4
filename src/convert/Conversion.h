#pragma once

// The conversion of a question file into a page: one driver for every output.

#include "convert/check/CheckReport.h"
#include "convert/files/TextFile.h"
#include "convert/output/Output.h"
#include "convert/read/QuestionPass.h"

#include <string>
#include <string_view>

namespace orbelin {

// What a question file gives: the classic page, the modern one (UTF-8, for phones and screen
// readers, scored per question), or an export for a learning platform.
enum class OutputFormat {
    Classic,
    Modern,
    Gift,   // Moodle's question bank text format
    Moodle, // Moodle XML
    Qti,    // an IMS QTI 1.2 package, for Canvas
    Scorm,  // the modern page as a SCORM 1.2 package, which reports its score to the platform
};

// What a conversion is asked for; it only reads them.
struct ConvertOptions
{
    OutputFormat style = OutputFormat::Classic;
    FileSystem* fileSystem = nullptr; // the real one when null
    // Sees the first pass, e.g. to check the file on the way; that pass then reads the whole file,
    // for the byte facts beyond the end of input.
    LineConsumer* firstPass = nullptr;
    // The modern page's answers come in a new order each time a pupil opens it.
    bool shuffle = false;
    // The modern page's questions too, groups kept together (read/Sections.h).
    bool shuffleQuestions = false;
};

// The test page's path: the file name's last three characters replaced by "htm"; no dot is looked
// for. A file name of fewer than three characters keeps them and gets ".htm", so the name never
// reaches into its folder's. Characters are UTF-8 characters where the path is valid UTF-8 (UTF-16
// ones on Windows), bytes otherwise, so "вопрос" gives "вопhtm" and a name is never cut inside a
// letter.
std::string pageName(std::string_view questionFile);

// The name of what a conversion of this style writes: the page name, or for an export the file
// name with its last extension replaced by the export's ("quiz.txt" gives "quiz.gift.txt").
std::string outputName(std::string_view questionFile, OutputFormat style);

// The driver of every output: writes what the options ask for of the question file `fileName` under
// its output's name and returns that name. Opens the question file, starts the output's file, runs
// the passes the output asks for and puts the file in place. Returns an empty name when the output found nothing to
// write, with the old file left as it was. Reads the question file a line at a time; throws TextFileError at the first
// failing file operation, and when the file changed between two passes, with both files closed and the old page left as
// it was.
std::string convertQuestionFile(const std::string& fileName, const ConvertOptions& options = {});

// The classic page of the question file, by the name its callers have always used.
inline std::string Txt2Htm(const std::string& fileName)
{
    return convertQuestionFile(fileName);
}

// Reads the question file for a reader that asks for its passes as an output does, and writes
// nothing (the class's results read their test key so): the same reading as a conversion's, UTF-16
// refused and a file changed between two passes caught. Throws TextFileError.
void readQuestionFile(const std::string& fileName, FileSystem& fs, Output& reader);

// What a check for this style is for: a page (the SCORM package's included), or an export.
CheckTarget checkTarget(OutputFormat style);

// Whether findings of this scope concern what this style writes.
bool concerns(OutputFormat style, FindingScope scope);

// Leaves out of a checker's report the findings that do not concern pages of this style.
void keepFindingsFor(OutputFormat style, CheckReport& report);

} // namespace orbelin
