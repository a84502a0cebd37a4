#pragma once

// What the learning platforms make of a question and its text, decided once for the exports, which
// write what a platform takes, and for the checker, which names what a platform loses or changes.

#include "convert/read/QuestionKind.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbelin {

// Moodle gives a right answer of a question with "??" a share of the point from its own list: 1/2 to
// 1/10.
constexpr std::uint64_t MoodleShares = 10;

// Whether Moodle's question bank takes the question at all: a choice needs two answers, and a question
// with "??" at most MoodleShares right ones. Moodle stops a whole import at a question it refuses, so
// the GIFT and Moodle XML files leave such a question out.
bool moodleTakes(const QuestionShape& shape);

// A typed answer's variant as Moodle compares it: "*" is Moodle's wildcard for any text, so each one
// is escaped ("\*", which Moodle reads as the star itself, a backslash before it included).
std::string moodleLiteral(std::string_view variant);

// Moodle's GIFT reader stands "&&058;", "&&035;", "&&061;", "&&123;", "&&125;", "&&126;" and "&&010" in
// for the characters a backslash escapes while it reads a text, and puts those characters back in
// their place at the end; "&&092;", its stand-in for a backslash, becomes one at once. A text of the
// teacher's own that holds one comes out changed, whatever GIFT writes.
constexpr std::string_view GiftBackslashStandIn = "&&092;";
bool holdsGiftStandIn(std::string_view text);

// Moodle's GIFT reader takes answers with "=" and "->" for a matching question, which a typed answer
// is not. A variant holding one of its stand-ins (holdsGiftStandIn) is left out: no text GIFT writes
// comes out as it. Of the others, a lone variant is written without "=", and stays; beside others, a
// variant with "->" is left out (all but the first, when each has one). The indexes of the variants
// GIFT carries: none, when each holds a stand-in.
std::vector<std::size_t> giftVariants(const std::vector<std::string>& variants);

// Whether a variant holds "ё", which the page takes for "е" and the platforms do not.
bool holdsYo(std::string_view utf8);

// Finds the characters XML cannot carry (the control characters but the tab, and U+FFFE, U+FFFF) in
// UTF-8 text fed in pieces, a sequence split between pieces included, and writes the text with U+FFFD
// in their place.
class XmlCharacters
{
public:
    // Appends the piece to `out` (nothing when null), each character XML cannot carry replaced; the
    // bytes that may begin one are held for the next piece. Returns how many were replaced.
    std::size_t append(std::string_view utf8, std::string* out);
    // The end of the text: the bytes held are written.
    void end(std::string* out);

private:
    std::string m_held; // "\xEF" or "\xEF\xBF" at the end of a piece
};

} // namespace orbelin
