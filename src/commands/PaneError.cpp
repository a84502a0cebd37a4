#include "commands/PaneError.h"

#include "commands/Words.h"

namespace orbelin {

PaneError::PaneError(Kind kind, const std::string& message) : std::runtime_error(message), m_kind(kind) {}

PaneError PaneError::capacity()
{
    return PaneError(Kind::Capacity, std::string(platform::MemoCapacity));
}

} // namespace orbelin
