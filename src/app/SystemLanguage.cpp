#include "SystemLanguage.h"

#include <cstdlib>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#endif

namespace orbelin {

Language systemLanguage()
{
    // Set on Windows too by the shells that come from POSIX (MSYS2, Cygwin, Git Bash), and by Wine.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            return std::string_view(value).starts_with("ru") ? Language::Russian : Language::English;
        }
    }
#ifdef _WIN32
    return PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_RUSSIAN ? Language::Russian : Language::English;
#else
    return Language::English;
#endif
}

} // namespace orbelin
