#pragma once

#include <functional>

namespace orbelin {

// Runs one user command. An error that ends it is shown in the error box and goes no further: no
// exception may leave a Qt slot. The only place that catches. True when the command ran to its end.
bool runCommand(const std::function<void()>& command);

} // namespace orbelin
