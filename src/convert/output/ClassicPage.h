#pragma once

// The classic page: the page the program has always written, byte for byte.

#include "convert/files/TextFile.h"
#include "convert/output/Output.h"

#include <memory>

namespace orbelin {

// The page's first two lines, and its last two.
void BeginHtm(TextFile& page);
void EndHtm(TextFile& page);

// The classic page's writer: the scoring function from a first pass, the form from a second.
std::unique_ptr<Output> classicPage(TextFile& page);

} // namespace orbelin
