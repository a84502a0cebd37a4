#include "ClickGuard.h"

#include "Boxes.h"

#include <QString>
#include <exception>

namespace orbelin {

void runCommand(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& error) {
        showErrorBox(QString::fromUtf8(error.what()));
    } catch (...) {
        showErrorBox(QStringLiteral("Unknown error"));
    }
}

} // namespace orbelin
