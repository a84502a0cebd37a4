#pragma once

#include "convert/Language.h"

namespace orbelin {

// Russian when the user's locale is Russian (LC_ALL, LC_MESSAGES or LANG, the first one set; on
// Windows without any of them, the user interface language), English otherwise.
Language systemLanguage();

} // namespace orbelin
