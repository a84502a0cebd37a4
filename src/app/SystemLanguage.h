#pragma once

#include "Language.h"

namespace orbelin {

// Russian when the user's locale is Russian (LC_ALL, LC_MESSAGES or LANG, the first one set; the
// user interface language on Windows), English otherwise.
Language systemLanguage();

} // namespace orbelin
