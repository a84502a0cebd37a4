#pragma once

// A picture's bytes as the outputs carry them inside a page or a file.

#include "convert/read/Pictures.h"

#include <string>
#include <string_view>

namespace orbelin {

void appendBase64(std::string_view bytes, std::string& out);

// "data:image/png;base64,..."
void appendDataUri(const Picture& picture, std::string& out);

} // namespace orbelin
