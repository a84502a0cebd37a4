#include "SystemLanguage.h"

#include <cstdlib>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#endif

namespace orbelin {

Language systemLanguage()
{
#ifdef _WIN32
    return PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_RUSSIAN ? Language::Russian : Language::English;
#else
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            return std::string_view(value).starts_with("ru") ? Language::Russian : Language::English;
        }
    }
    return Language::English;
#endif
}

} // namespace orbelin
