#pragma once

// The class's results as outputs of the conversion driver: the question file is read as for a page,
// then the codes are marked against it and the table or the report written.

#include "convert/Language.h"
#include "convert/check/CheckReport.h"
#include "convert/output/Output.h"
#include "convert/results/ClassMarking.h"

#include <memory>

namespace orbelin {

// What a results run takes, and what it gives back once an output has finished.
struct ClassMarkingRun
{
    const ClassCodes* codes = nullptr;
    Language language = Language::English;
    MarkedClass marked;
};

std::unique_ptr<Output> resultsTable(TextFile& file, ClassMarkingRun& run);
std::unique_ptr<Output> resultsReport(TextFile& file, ClassMarkingRun& run);

// Findings about the page concern its results: the codes come from it.
bool resultsConcern(FindingScope scope);

} // namespace orbelin
