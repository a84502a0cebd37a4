#pragma once

#include "convert/files/TextFile.h"
#include "convert/output/Output.h"

#include <memory>

namespace orbelin {

// The question file as a SCORM 1.2 package: a zip archive holding the manifest and the modern page
// as its one SCO, the page's script followed by the glue that reports the score to the platform.
// The page shows its score bands itself, and opened from disk it works as the modern page does.
std::unique_ptr<Output> scormPackage(TextFile& file, const OutputSource& source);

} // namespace orbelin
