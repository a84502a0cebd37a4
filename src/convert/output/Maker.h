#pragma once

#include <string_view>

namespace orbelin::maker {

// Who made the program, as the test page's credit line and the window's notices name it.
inline constexpr std::string_view Name = "Orbelin Project";
inline constexpr std::string_view WebPage = "https://orbelin.example.org/";
inline constexpr std::string_view Email = "orbelin@example.org";
// The version is the build's, set once in CMakeLists.txt.
inline constexpr std::string_view Version = ORBELIN_VERSION;

} // namespace orbelin::maker
