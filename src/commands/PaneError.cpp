#include "commands/PaneError.h"

namespace orbelin {

PaneError::PaneError(Kind kind, const std::string& message) : std::runtime_error(message), m_kind(kind) {}

PaneError PaneError::capacity()
{
    return PaneError(Kind::Capacity, "Text exceeds memo capacity");
}

} // namespace orbelin
