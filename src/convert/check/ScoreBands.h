#pragma once

// Score bands written as numbers ("=3: ...", "=0-2: ..."), read as the line goes by, and whether
// they name every score the test can give.

#include "convert/check/CheckSupport.h"

#include <optional>
#include <string_view>
#include <vector>

namespace orbelin::check {

// A score band written as a number or a range before a colon: "3:", "0-2:", "0 – 2:".
struct Band
{
    Number low = 0;
    Number high = 0;
    Number line = 0;
};

// Reads a band from the start of a score line's text, fed in pieces; it looks no further than the
// colon or the first byte that cannot belong to a band, so a line of any length costs nothing more.
class BandReader
{
public:
    void feed(std::string_view piece);
    // The band, once the whole text has been fed.
    std::optional<Band> band() const;

private:
    enum class State { Lead, Low, AfterLow, DashE2, DashE280, AfterDash, High, AfterHigh, Found, Failed };

    void take(unsigned char c);
    bool digit(unsigned char c, Number& value);
    void dashOrColon(unsigned char c);

    State m_state = State::Lead;
    Number m_low = 0;
    Number m_high = 0;
    unsigned m_digits = 0;
};

// The findings on the bands of a file with `questions` questions, where `zeroScores` tells that the
// answers before the first question score like a question of their own.
void checkBands(const std::vector<Band>& bands, Number questions, bool zeroScores, Language language,
                CheckReport& report);

} // namespace orbelin::check
