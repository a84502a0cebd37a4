#pragma once

// Marks a class's codes against the question file, as the pupils' pages scored them.

#include "convert/results/ClassCodes.h"
#include "convert/results/ClassResults.h"
#include "convert/results/ResultCode.h"
#include "convert/results/TestKey.h"

#include <vector>

namespace orbelin {

// What changed in the test's shape since a code's page was made, as far as a search of one change
// finds it: questions numbered as they are now, except `Removed` (the page's number).
struct ShapeChange
{
    enum class Kind { Unknown, Added, Removed, Answers, OtherKind, Moved };
    Kind kind = Kind::Unknown;
    std::uint64_t question = 0;
    std::uint64_t before = 0; // Answers: on the page; Moved: the page's number
    std::uint64_t now = 0;    // Answers: in the question file
};

struct RefusedCode
{
    std::uint64_t line = 0;
    std::string name;
    CodeProblem problem = CodeProblem::None;
    ShapeChange change; // for ShapeChanged
};

// The one change of shape that makes the code fit the test as it was, or Unknown.
ShapeChange findShapeChange(const TestKey& key, std::string_view code, std::string_view pupil);

struct MarkedClass
{
    ClassResults results;
    std::vector<RefusedCode> refused; // in the codes file's order
};

MarkedClass markClass(const TestKey& key, const ClassCodes& codes);

} // namespace orbelin
