#pragma once

#include "convert/files/TextFile.h"
#include "convert/output/Output.h"

#include <memory>

namespace orbelin {

// The question file as Moodle XML, the question bank's own format: UTF-8 whatever the question
// file's encoding, the title as the questions' category, each question of the kind the modern page
// gives it (a question without answers a text to read) with the teacher's HTML kept as HTML and its
// pictures inside the file. Moodle's questions have no score bands: they are left out.
std::unique_ptr<Output> moodleExport(TextFile& file, const OutputSource& source);

} // namespace orbelin
