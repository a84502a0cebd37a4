#pragma once

#include "convert/Language.h"

#include <string_view>
#include <utility>
#include <vector>

namespace orbelin::web {

// The words of the browser page: the window's own where the window has the same control (from
// Words), and the few the browser page alone shows, in this file's tables. Each is a key the page's
// shell looks up and its text in the language given.
std::vector<std::pair<std::string_view, std::string_view>> shellWords(Language language);

} // namespace orbelin::web
