#pragma once

// Whether the score bands written as numbers ("=3: ...", "=0-2: ...") name every score the test can
// give; the bands themselves are read by ScoreBandReader, as the pages read them.

#include "convert/check/CheckSupport.h"
#include "convert/read/QuestionModel.h"

#include <optional>
#include <string_view>
#include <vector>

namespace orbelin::check {

// A score band and its line.
struct Band
{
    Number low = 0;
    Number high = 0;
    Number line = 0;
};

// The findings on the bands of a file whose highest score is `most`: one point for each question
// that scores (of a pool, the questions each pupil gets), for the pages of the given scope.
void checkBands(const std::vector<Band>& bands, Number most, Language language, CheckReport& report,
                FindingScope scope = FindingScope::EveryPage);

} // namespace orbelin::check
