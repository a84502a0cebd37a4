#pragma once

// A class's results, marked from its codes against the question file, and the two files a teacher
// gets of them: a table for a spreadsheet program and a report to read in a browser.

#include "convert/Language.h"
#include "convert/files/TextFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orbelin {

struct PupilResult
{
    std::string name;
    std::uint64_t right = 0;
    std::uint64_t total = 0;
    std::string band; // the text of the score band the score falls in, tags left out; empty for none
    std::uint64_t attempt = 0;
};

struct QuestionResult
{
    std::uint64_t number = 0;
    std::string text;        // the question's text, tags left out, cut short for a chart's label
    bool scored = false;     // it has a correct answer, and counts
    std::uint64_t right = 0; // pupils who answered it right
    std::uint64_t answered = 0;
    std::string commonWrong; // the wrong answer given most often, empty for none
    std::uint64_t commonWrongCount = 0;
    // All that apply: the right answers that combination leaves unticked, joined by "; ".
    std::string commonWrongLeftOut;
    std::uint64_t asked = 0; // pupils who got it: all of them, but for a pool's questions
};

struct ClassResults
{
    std::string title;               // tags left out
    std::vector<PupilResult> pupils; // in the codes file's order
    std::vector<QuestionResult> questions;
    std::uint64_t refused = 0; // lines of the codes file that gave no result
    // Codes made while the question file held another key (other right answers): marked with the
    // key it holds now, which the report may say.
    std::uint64_t markedWithNewKey = 0;
};

// Percent of a score, rounded as the page rounds it.
std::uint64_t percent(std::uint64_t right, std::uint64_t total);

// The table: UTF-8 with a byte-order mark, so spreadsheet programs take it for UTF-8; comma
// separated, every field quoted; a name a spreadsheet would take for a formula is written as text.
void writeResultsTable(TextFile& out, const ClassResults& results, Language language);

// The report: one self-contained page (no script, nothing fetched) with the table and a bar per
// question.
void writeResultsReport(TextFile& out, const ClassResults& results, Language language);

} // namespace orbelin
