#include "commands/Launcher.h"

#include "convert/Conversion.h"

namespace orbelin {

std::string browserCommandLine(std::string_view currentFileName)
{
    return std::string(BrowserPath) + pageName(currentFileName);
}

} // namespace orbelin
