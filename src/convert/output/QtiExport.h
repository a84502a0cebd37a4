#pragma once

#include "convert/files/TextFile.h"
#include "convert/output/Output.h"

#include <memory>

namespace orbelin {

// The question file as an IMS QTI 1.2 package, as Canvas imports it: a zip archive holding the
// content package's manifest and one assessment, UTF-8 whatever the question file's encoding, each
// question one single-choice item (a question without answers a text-only item) with the teacher's
// HTML kept as HTML. QTI's items have no score bands: they are left out.
std::unique_ptr<Output> qtiExport(TextFile& file);

} // namespace orbelin
