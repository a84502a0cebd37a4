#pragma once

#include "convert/files/TextFile.h"
#include "convert/output/Output.h"

#include <memory>

namespace orbelin {

// The question file as GIFT, the text format of Moodle's question bank import: UTF-8 whatever the
// question file's encoding, the title as the questions' category, each question of the kind the
// modern page gives it (choice, all that apply, typed answer, number) with the teacher's HTML kept
// as HTML. GIFT has no score bands and no files: the bands are left out, a picture is its alt text.
std::unique_ptr<Output> giftExport(TextFile& file, const OutputSource& source);

} // namespace orbelin
