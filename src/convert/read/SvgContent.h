#pragma once

// An SVG picture is a document of its own: opened by itself (from an export's pictures/ folder, say)
// it runs its scripts and fetches what it links to. Only pictures that can do neither go out.

#include <string_view>

namespace orbelin {

// False when the SVG holds a script element, an event attribute (onload=...), a javascript: URL, a
// link to anything but a part of itself (href, xlink:href, CSS url() or @import), a foreignObject
// (HTML inside the picture), entity declarations or a style sheet processing instruction; also when
// its encoding is one these bytes cannot be read in. Errs on the side of refusing.
bool svgIsInert(std::string_view svg);

} // namespace orbelin
