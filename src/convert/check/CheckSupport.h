#pragma once

// What the parts of the checker share: numbers and lists in the report's words, and the report's order.

#include "convert/Language.h"
#include "convert/check/Checker.h"
#include "convert/text/ByteSearch.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orbelin::check {

using Number = std::uint64_t;

inline std::string str(Number n)
{
    return std::to_string(n);
}

// "5", "5 и 8", "5, 8 и 11" (in English "5, 8 and 11").
std::string listOf(const std::vector<std::string>& items, Language language);

// Findings by line, errors before warnings before notes on one line, otherwise in the order found.
void sortFindings(CheckReport& report);

} // namespace orbelin::check
