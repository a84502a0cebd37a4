#include "commands/Launcher.h"

#include "convert/output/Txt2Htm.h"

namespace orbelin {

std::string browserCommandLine(std::string_view currentFileName)
{
    return std::string(BrowserPath) + pageName(currentFileName);
}

} // namespace orbelin
