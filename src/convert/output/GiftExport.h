#pragma once

#include "convert/files/TextFile.h"
#include "convert/output/Output.h"

#include <memory>

namespace orbelin {

// The question file as GIFT, the text format of Moodle's question bank import: UTF-8 whatever the
// question file's encoding, the title as the questions' category, each question one multiple-choice
// question with the teacher's HTML kept as HTML. GIFT has no score bands: they are left out.
std::unique_ptr<Output> giftExport(TextFile& file);

} // namespace orbelin
