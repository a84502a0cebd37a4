#pragma once

// Notes on what a file's bytes hold beyond its lines: line ends, Ctrl-Z, NUL, a UTF-16 byte-order mark.

#include "convert/check/CheckSupport.h"
#include "convert/read/QuestionPass.h"
#include "convert/text/Encoding.h"

namespace orbelin::check {

void noteByteFacts(const ByteFacts& facts, Language language, CheckReport& report);

// A warning for an 8-bit file that reads as another code page than Windows-1251 (KOI8-R, CP866,
// ISO-8859-5): the classic page shows its bytes as Windows-1251, the modern page as UTF-8.
void noteCodePage(const ByteFacts& facts, CodePage guess, Language language, CheckReport& report);

} // namespace orbelin::check
