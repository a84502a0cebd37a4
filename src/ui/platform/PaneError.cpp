#include "PaneError.h"

namespace orbelin {

PaneError::PaneError(Kind kind, const QString& message) : std::runtime_error(message.toStdString()), m_kind(kind) {}

PaneError PaneError::capacity()
{
    return PaneError(Kind::Capacity, QStringLiteral("Text exceeds memo capacity"));
}

} // namespace orbelin
