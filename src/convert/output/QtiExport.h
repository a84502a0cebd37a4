#pragma once

#include "convert/files/TextFile.h"
#include "convert/output/Output.h"

#include <memory>

namespace orbelin {

// The question file as an IMS QTI 1.2 package, as Canvas imports it: a zip archive holding one
// assessment, the pictures its text shows and the content package's manifest, UTF-8 whatever the
// question file's encoding, each question an item of the kind the modern page gives it (a question
// without answers a text-only item) with the teacher's HTML kept as HTML. QTI's items have no score
// bands: they are left out.
std::unique_ptr<Output> qtiExport(TextFile& file, const OutputSource& source);

} // namespace orbelin
