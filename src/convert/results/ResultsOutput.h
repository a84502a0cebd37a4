#pragma once

// The class's results as outputs of the conversion driver: the question file is read as for a page,
// then the codes are marked against it and the table or the report written.

#include "convert/Language.h"
#include "convert/check/CheckReport.h"
#include "convert/output/Output.h"
#include "convert/results/ClassMarking.h"
#include "convert/results/KeptCodes.h"

#include <memory>

namespace orbelin {

// What a results run takes, and what it gives back once an output has finished. The first output
// marks the whole class: the codes kept from earlier runs with the given ones accepted now; the
// later ones write that same class, so the kept codes, the table and the report agree. Without one
// given code accepted none of them writes anything.
struct ClassMarkingRun
{
    const ClassCodes* codes = nullptr; // the codes given to this run
    Language language = Language::English;
    // The whole class marked; `refused` holds the given codes refused, by their lines.
    MarkedClass marked = {};
    const ClassCodes* kept = nullptr; // the codes kept beside the question file, none for a first run
    ClassUpdate update = {};          // what the given codes change of the kept ones
    bool markedAlready = false;       // set by the first output
};

std::unique_ptr<Output> resultsTable(TextFile& file, ClassMarkingRun& run);
std::unique_ptr<Output> resultsReport(TextFile& file, ClassMarkingRun& run);
// The class's codes, kept for the next run.
std::unique_ptr<Output> resultsCodes(TextFile& file, ClassMarkingRun& run);

// Findings about the page concern its results: the codes come from it.
bool resultsConcern(FindingScope scope);

} // namespace orbelin
