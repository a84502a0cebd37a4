#pragma once

// A pupil's result code: the answers given on the modern page, the attempt and the test they
// belong to, in a short text a pupil can copy or type ("7KQ4-M2XD-..."), checked by a value made
// with the pupil's name and the test's salt. The page makes it, the teacher's run of the converter
// reads it back and marks it against the question file; both follow the layout below.
//
// The bits, most significant first: the layout's version (3 bits), the test's fingerprint (the
// salt's first 20 bits), the attempt (a count), then each question's answer in the file's order:
// a choice as its answer's number (0 for none) in as few bits as hold the number of answers, an
// all-that-apply question as one bit per answer, a typed answer as a count of bytes and its UTF-8
// bytes. A count is written 3 bits at a time, each group led by a bit saying whether more follow.
// Then the check value (30 bits) and zero bits up to a whole character. Characters are
// Crockford's base 32 (no I, L, O or U), in groups of four joined by "-"; on reading, case, "-",
// blanks and the look-alikes O, I and L (read as 0, 1 and 1) are forgiven.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbelin {

// What one question takes as an answer, as far as a code is concerned.
struct AnswerSlot
{
    enum class Kind { None, Choice, AllThatApply, Typed };
    Kind kind = Kind::None; // None: nothing to answer (a question without answers)
    std::uint64_t answers = 0;
};

// One question's answer in a code.
struct CodedAnswer
{
    std::uint64_t choice = 0; // Choice: the answer's number from 1, 0 for none; AllThatApply: bit i for answer i + 1
    std::string typed;        // Typed: the text as the page normalised it, empty for none
    bool operator==(const CodedAnswer&) const = default;
};

struct CodedResult
{
    std::uint64_t attempt = 0;
    std::vector<CodedAnswer> answers; // one per slot
    bool operator==(const CodedResult&) const = default;
};

enum class CodeProblem {
    None,
    Unreadable,  // characters that are no part of a code, or a code cut short
    AnotherTest, // made by another test's page, or another version of this one
    Mistyped,    // the check value disagrees: a character changed, or another pupil's name
};

struct ReadCode
{
    CodeProblem problem = CodeProblem::None;
    CodedResult result;
};

// The code of this result for this pupil on the test with this salt (hexadecimal, at least five
// digits).
std::string resultCode(std::string_view salt, std::string_view pupil, const std::vector<AnswerSlot>& slots,
                       const CodedResult& result);

ReadCode readResultCode(std::string_view code, std::string_view salt, std::string_view pupil,
                        const std::vector<AnswerSlot>& slots);

// The form of a pupil's name the check value is made with: blanks at the ends dropped and runs of
// blanks made one, so a name typed again with other spacing still fits its code.
std::string pupilKey(std::string_view name);

} // namespace orbelin
