#pragma once

// Windows only: text between the Windows API's UTF-16 and the UTF-8 that the program holds inside.
#ifdef _WIN32

#include <string>
#include <string_view>

namespace orbelin {

std::string utf8FromWide(std::wstring_view wide);

} // namespace orbelin

#endif
