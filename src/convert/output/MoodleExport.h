#pragma once

#include "convert/files/TextFile.h"
#include "convert/output/Output.h"

#include <memory>

namespace orbelin {

// The question file as Moodle XML, the question bank's own format: UTF-8 whatever the question
// file's encoding, the title as the questions' category, each question one single-choice question
// (a question without answers a text to read) with the teacher's HTML kept as HTML. Moodle's
// questions have no score bands: they are left out.
std::unique_ptr<Output> moodleExport(TextFile& file);

} // namespace orbelin
