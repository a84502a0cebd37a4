#pragma once

// What the command line and the window say of a code whose test changed shape since its page.

#include "commands/Words.h"
#include "convert/results/ClassMarking.h"

#include <string>

namespace orbelin {

std::string shapeChangeText(const Words& words, const ShapeChange& change);

} // namespace orbelin
