#include "PaneError.h"

namespace orbelin {

PaneError::PaneError(Kind kind, const QString& message) : std::runtime_error(message.toStdString()), m_kind(kind) {}

PaneError PaneError::cannotOpen(const QString& fileName)
{
    return PaneError(Kind::CannotOpen, QStringLiteral("Cannot open file ") + fileName);
}

PaneError PaneError::cannotCreate(const QString& fileName)
{
    return PaneError(Kind::CannotCreate, QStringLiteral("Cannot create file ") + fileName);
}

PaneError PaneError::readError()
{
    return PaneError(Kind::ReadError, QStringLiteral("Stream read error"));
}

PaneError PaneError::writeError()
{
    return PaneError(Kind::WriteError, QStringLiteral("Stream write error"));
}

PaneError PaneError::capacity()
{
    return PaneError(Kind::Capacity, QStringLiteral("Text exceeds memo capacity"));
}

} // namespace orbelin
