#pragma once

// The conversion of a question file into a page: one driver for every output.

#include "convert/check/CheckReport.h"
#include "convert/files/TextFile.h"
#include "convert/read/QuestionFile.h"

#include <string>
#include <string_view>

namespace orbelin {

// What a question file gives: the classic page, the modern one (UTF-8, for phones and screen
// readers, scored per question), or an export for a learning platform.
enum class PageStyle {
    Classic,
    Modern,
    Gift,   // Moodle's question bank text format
    Moodle, // Moodle XML
    Qti,    // an IMS QTI 1.2 package, for Canvas
    Scorm,  // the modern page as a SCORM 1.2 package, which reports its score to the platform
    // The class's results, marked from the pupils' codes: a table for spreadsheet programs and a
    // report for the browser; and the codes of the whole class, kept for later runs to add to.
    ResultsTable,
    ResultsReport,
    ResultsCodes,
};

struct ClassMarkingRun;

struct ConvertOptions
{
    PageStyle style = PageStyle::Classic;
    FileSystem* fileSystem = nullptr; // the real one when null
    // Sees the first pass, e.g. to check the file on the way; that pass then reads the whole file,
    // for the byte facts beyond the end of input.
    LineConsumer* firstPass = nullptr;
    // The modern page's answers come in a new order each time a pupil opens it.
    bool shuffle = false;
    // The modern page's questions too, groups kept together (read/Sections.h).
    bool shuffleQuestions = false;
    // The codes to mark and the language of the words, for the results; filled with the marking.
    ClassMarkingRun* results = nullptr;
};

// The test page's path: the file name's last three characters replaced by "htm"; no dot is looked
// for. A file name of fewer than three characters keeps them and gets ".htm", so the name never
// reaches into its folder's. Characters are UTF-8 characters where the path is valid UTF-8 (UTF-16
// ones on Windows), bytes otherwise, so "вопрос" gives "вопhtm" and a name is never cut inside a
// letter.
std::string pageName(std::string_view questionFile);

// The name of what a conversion of this style writes: the page name, or for an export the file
// name with its last extension replaced by the export's ("quiz.txt" gives "quiz.gift.txt").
std::string outputName(std::string_view questionFile, PageStyle style);

// Writes the page of the question file `fileName` under its page name and returns that name:
// opens the question file, starts the page, runs the passes the page style's output asks for and
// puts the page in place. Returns an empty name when the output found nothing to write, with the
// old file left as it was. Reads the question file a line at a time; throws TextFileError at the
// first failing file operation, and when the file changed between two passes, with both files
// closed and the old page left as it was.
std::string Txt2Htm(const std::string& fileName, const ConvertOptions& options = {});

// What a check for this style is for: a page (the SCORM package's included), or an export.
CheckTarget checkTarget(PageStyle style);

// Leaves out of a checker's report the findings that do not concern pages of this style.
void keepFindingsFor(PageStyle style, CheckReport& report);

} // namespace orbelin
