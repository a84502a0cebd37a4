#pragma once

// Marks a class's codes against the question file, as the pupils' pages scored them.

#include "convert/results/ClassCodes.h"
#include "convert/results/ClassResults.h"
#include "convert/results/ResultCode.h"
#include "convert/results/TestKey.h"

#include <vector>

namespace orbelin {

struct RefusedCode
{
    std::uint64_t line = 0;
    std::string name;
    CodeProblem problem = CodeProblem::None;
};

struct MarkedClass
{
    ClassResults results;
    std::vector<RefusedCode> refused; // in the codes file's order
};

MarkedClass markClass(const TestKey& key, const ClassCodes& codes);

} // namespace orbelin
