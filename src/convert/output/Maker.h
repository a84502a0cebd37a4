#pragma once

#include <string_view>

namespace orbelin::maker {

// Who made the program, as the test page's credit line and the window's notices name it.
inline constexpr std::string_view Name = "Orbelin Project";
// Both set when building: cmake -DORBELIN_MAKER_WEB_PAGE=https://... -DORBELIN_MAKER_EMAIL=...
// The web page is empty unless set, and then the modern page names the program without a link.
inline constexpr std::string_view WebPage = ORBELIN_MAKER_WEB_PAGE;
inline constexpr std::string_view Email = ORBELIN_MAKER_EMAIL;
// The classic page's credit line and the licence notice have always named a web page: the project's
// placeholder address stays there until the build sets one.
inline constexpr std::string_view ProjectPage =
    WebPage.empty() ? std::string_view("https://orbelin.example.org/") : WebPage;
// The version is the build's, set once in CMakeLists.txt.
inline constexpr std::string_view Version = ORBELIN_VERSION;

} // namespace orbelin::maker
