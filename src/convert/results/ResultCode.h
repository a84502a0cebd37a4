#pragma once

// A pupil's result code: the answers given on the modern page, the attempt and the test they
// belong to, in a short text a pupil can copy or type ("7KQ4-M2XD-..."), checked by a value made
// with the pupil's name and the test's shape. The page makes it, the teacher's run of the converter
// reads it back and marks it against the question file; both follow the layout below.
//
// The bits, most significant first, 60 of them before the answers when the attempt is below 8: the
// layout's version (3 bits), the shape's hash (its lowest 6 bits), the wording's sketch (16) and the
// key's print (4) of read/TestIdentity.h, the attempt (a count); for a test with pools, which
// questions each pool gave the pupil, pool by pool in the file's order, a bit for each of its
// questions (1: drawn); then the answer of each question the pupil got, in the file's order: a choice as its answer's
// number (0 for none) in as few bits as hold the number of answers; an all-that-apply question as one bit per answer,
// the last first; a typed answer as 0 for none, else 1, then 1 and 6 bits of its folded text's hash when the page took
// it as right, or 0, whether it is cut, and its first characters folded for the report (a 3-bit count, at most 7, 6
// bits each: a Cyrillic or Latin small letter, a blank, "-", ".", "," or "'"; the text is cut at the
// first other character), then 8 bits of the hash when it was cut; a number as a count of symbols and 4 bits each ("0"
// to "9",
// ".", "-"), 0 for none. A count is written 3 bits at a time, each group led by a bit saying whether
// more follow. Then the check value (27 bits, over the bits before it, the pupil's name and the
// shape's hash) and zero bits up to a whole character. Characters are Crockford's base 32 (no I, L,
// O or U), in groups of four joined by "-"; on reading, case, "-", blanks and the look-alikes O, I
// and L (read as 0, 1 and 1) are forgiven.

#include "convert/read/TestIdentity.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbelin {

// What one question takes as an answer, as far as a code is concerned.
struct AnswerSlot
{
    enum class Kind { None, Choice, AllThatApply, Typed, Number };
    Kind kind = Kind::None; // None: nothing to answer (a question without answers)
    std::uint64_t answers = 0;
    std::uint32_t pool = 0; // the pool it is drawn from, from 1 in the file's order; 0 for none
};

// One question's answer in a code.
struct CodedAnswer
{
    CodedAnswer() = default;
    // A choice, or a typed answer or number as typed.
    CodedAnswer(std::uint64_t choice_, std::string typed_ = {}) : choice(choice_), typed(std::move(typed_)) {}

    std::uint64_t choice = 0;    // Choice: the answer's number from 1, 0 for none
    std::string typed;           // Typed: a wrong answer as typed (a code keeps its first bytes); Number: the number
    std::vector<bool> ticks;     // AllThatApply: one per answer, from the first
    bool given = false;          // Typed and Number: something was typed (so is any text in `typed`)
    bool typedRight = false;     // Typed: the page took it as right, and the code carries its hash only
    bool typedCut = false;       // Typed, as read: more was typed than `typed` holds
    std::uint32_t typedHash = 0; // Typed: the top bits of the folded text's hash (typedAnswerHash)
    bool operator==(const CodedAnswer&) const = default;
};

struct CodedResult
{
    std::uint64_t attempt = 0;
    std::vector<CodedAnswer> answers; // one per slot
    // One per slot, whether the pupil got the question; empty when every question was asked.
    std::vector<bool> drawn;
    bool asked(std::size_t slot) const { return drawn.empty() || drawn[slot]; }
    bool operator==(const CodedResult&) const = default;
};

enum class CodeProblem {
    None,
    Unreadable,   // characters that are no part of a code, or a code cut short
    AnotherTest,  // made by another test's page
    ShapeChanged, // this test's, but questions or answers were added, removed or moved since
    Mistyped,     // the check value disagrees: a character changed, or another pupil's name
};

// What a code says of the test it was made on.
struct CodeTest
{
    TestIdentity identity;
    std::uint32_t key = 0; // KeyPrint's value
};

struct ReadCode
{
    CodeProblem problem = CodeProblem::None;
    CodedResult result;
    bool keyChanged = false; // made with another key: marked with the question file's as it is now
};

// The top bits of a folded typed answer's hash, as a code carries them.
std::uint32_t typedAnswerHash(std::string_view folded, bool right);

// The most a code carries of a wrong typed answer, in characters.
constexpr std::size_t KeptTypedCharacters = 7;

// The code of this result for this pupil on this test.
std::string resultCode(const CodeTest& test, std::string_view pupil, const std::vector<AnswerSlot>& slots,
                       const CodedResult& result);

ReadCode readResultCode(std::string_view code, const CodeTest& test, std::string_view pupil,
                        const std::vector<AnswerSlot>& slots);

// The shape bits a code carries, for a search of what changed; none when it cannot be read.
std::optional<std::uint32_t> codeShapeBits(std::string_view code);
constexpr unsigned ShapeBits = 6;

// The form of a pupil's name the check value is made with: blanks at the ends dropped and runs of
// blanks made one, so a name typed again with other spacing still fits its code.
std::string pupilKey(std::string_view name);

} // namespace orbelin
