#pragma once

#include "convert/files/TextFile.h"
#include "convert/output/Output.h"
#include "convert/output/PageOut.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orbelin {

// The modern page's writer. The lines are read and classified as for the classic page, but the page
// is UTF-8 whatever the question file's encoding, and each question counts the answers marked "+"
// under it. The pictures the teacher's relative <img> paths name are carried in the page.
std::unique_ptr<Output> modernPage(TextFile& page, const OutputSource& source);
// The same page written where `page` says, its script followed by `moreScript` (which shares its
// names): the SCORM package's page, which reports its score to the learning platform.
std::unique_ptr<Output> modernPage(PageOut page, std::string_view moreScript, const OutputSource& source);

// The page's check of an answer: a short hash of the page's salt, the question's number and the
// answer's place under it, as eight hexadecimal digits. The page's script computes the same.
std::string answerKey(std::string_view salt, std::uint64_t question, std::uint64_t answer);

} // namespace orbelin
