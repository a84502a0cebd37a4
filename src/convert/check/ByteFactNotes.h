#pragma once

// Notes on what a file's bytes hold beyond its lines: line ends, Ctrl-Z, NUL, a UTF-16 byte-order mark.

#include "convert/check/CheckSupport.h"
#include "convert/read/QuestionFile.h"

namespace orbelin::check {

void noteByteFacts(const ByteFacts& facts, Language language, CheckReport& report);

} // namespace orbelin::check
