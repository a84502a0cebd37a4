#include "ClickGuard.h"

#include "Boxes.h"

#include <QString>
#include <exception>

namespace orbelin {

bool runCommand(const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const std::exception& error) {
        showErrorBox(QString::fromUtf8(error.what()));
    } catch (...) {
        showErrorBox(QStringLiteral("Unknown error"));
    }
    return false;
}

} // namespace orbelin
