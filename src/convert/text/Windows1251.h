#pragma once

#include <string>
#include <string_view>

namespace orbelin {

// Windows-1251 text in UTF-8. Every byte has a character: 0x98, which the code page leaves
// unassigned, becomes U+0098 as browsers decode it.
std::string windows1251ToUtf8(std::string_view text);
// Appends the UTF-8 form of `text` to `out`.
void appendWindows1251AsUtf8(std::string_view text, std::string& out);

// Whether a byte is a Cyrillic letter in Windows-1251 (А..я, Ё, ё and the other Slavic letters).
bool isWindows1251Cyrillic(unsigned char byte);

} // namespace orbelin
