#pragma once

#include "commands/Toolkit.h"

namespace orbelin {

// The busy cursor for the time of the steps that may take long; boxes come only after it is gone.
class BusyCursor
{
public:
    explicit BusyCursor(Toolkit& toolkit) : m_toolkit(toolkit) { m_toolkit.setBusy(true); }
    ~BusyCursor() { m_toolkit.setBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    Toolkit& m_toolkit;
};

} // namespace orbelin
