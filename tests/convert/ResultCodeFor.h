#pragma once

// Apart from TestSupport.h, whose test key Qt's "slots" macro spoils: the Qt tests make codes too.

#include "convert/results/ResultCode.h"

#include <string>

namespace orbelin::test {

// The code a pupil's page gives for these answers, one per question of the file from question 0.
std::string resultCodeFor(const std::string& questionFile, const std::string& pupil, const CodedResult& result);

} // namespace orbelin::test
