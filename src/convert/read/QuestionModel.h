#pragma once

// What a question file means beyond its lines, once for the pages and the checker alike: which
// scores a score band names, and which questions score. The checker's verdicts and the pages'
// behaviour follow from these facts and no others.

#include <cstdint>
#include <optional>
#include <string_view>

namespace orbelin {

// The scores a band names, low <= high.
struct ScoreRange
{
    std::uint64_t low = 0;
    std::uint64_t high = 0;
};

// Reads a score band from the start of a score line's text, fed in pieces: a number or a range
// before a colon ("3:", "0-2:", "0 – 2:", "2-0:"), the dash ASCII or an en or em dash in UTF-8 or
// Windows-1251, blanks allowed around it; numbers of at most nine digits. It looks no further than
// the colon or the first byte that cannot belong to a band, so a line of any length costs nothing
// more. A page lights a band for exactly the scores in its range.
class ScoreBandReader
{
public:
    void feed(std::string_view piece);
    // The band's range, once the whole text has been fed; none for a text that is no band.
    std::optional<ScoreRange> range() const;
    // The text begins with a digit: meant as a band, even when it is none.
    bool beginsWithDigit() const { return m_state != State::Lead && m_beganWithDigit; }

private:
    enum class State { Lead, Low, AfterLow, DashE2, DashE280, AfterDash, High, AfterHigh, Found, Failed };

    void take(unsigned char c);
    bool digit(unsigned char c, std::uint64_t& value);
    void dashOrColon(unsigned char c);

    State m_state = State::Lead;
    std::uint64_t m_low = 0;
    std::uint64_t m_high = 0;
    unsigned m_digits = 0;
    bool m_beganWithDigit = false;
};

// A question as the pages see it: its answers are the answer lines under it up to the next question,
// one-character lines left out; it scores (a point, on the modern page a place in the total) when
// one of them is marked "+". The answers above the first question form a question of their own.
struct QuestionTally
{
    std::uint64_t answers = 0;
    std::uint64_t correct = 0;

    bool scores() const { return correct > 0; }
};

} // namespace orbelin
