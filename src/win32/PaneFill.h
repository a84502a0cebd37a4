#pragma once

#include <string>
#include <windows.h>

namespace orbelin::win32 {

// Fills an EDIT pane with a long text a part at a time. The EDIT control lays out every line it is
// given (under Wine tens of microseconds a line), so 900,000 lines set at once would hold the window
// for a minute: the first part goes in at once, the rest a part per tick of a timer of the pane's
// parent, which the message loop serves after input and painting. Meanwhile the pane is read-only,
// shows the busy cursor, counts as unchanged, and text() is the whole text given. A newer text
// replaces the rest of an older one.
class PaneFill
{
public:
    PaneFill() = default;
    PaneFill(const PaneFill&) = delete;
    PaneFill& operator=(const PaneFill&) = delete;
    // The pane, and the id of the timer its parent gets for it.
    void attach(HWND pane, UINT_PTR timer)
    {
        m_pane = pane;
        m_timer = timer;
    }

    // Replaces the pane's text; false when the pane cannot take it.
    bool start(std::wstring text);
    // One part more, on the timer's tick; false when the pane could not take it (it is then left
    // read-only, and text() is still the whole text, so a save loses nothing).
    bool fillMore();
    // The rest at once, for a command that needs the pane's lines.
    bool finish();

    bool filling() const { return m_filling; }
    bool stalled() const { return m_stalled; }
    const std::wstring& text() const { return m_text; }
    UINT_PTR timer() const { return m_timer; }
    // The read-only state the pane takes when filled.
    void setReadOnlyAfter(bool readOnly) { m_readOnlyAfter = readOnly; }
    // The busy cursor over the pane while it fills; true when set.
    bool setCursor() const;

    // Characters the first part holds at least (it ends at a line break): about 2,300 short lines, a
    // tenth of a second under Wine. Each later part is twice or half the one before, as the one before
    // took less than a tenth or more than three tenths of a second: every part costs the control a walk
    // over all its lines, and a tick of the timer, so a fast control gets few large parts.
    static constexpr std::size_t PartSize = 16 * 1024;

private:
    std::size_t partEnd(std::size_t from) const;
    bool append(std::size_t end);
    void stall();
    void done();

    HWND m_pane = nullptr;
    UINT_PTR m_timer = 0;
    std::wstring m_text;
    std::size_t m_next = 0; // where the rest starts in m_text
    std::size_t m_partSize = PartSize;
    bool m_filling = false;
    bool m_stalled = false;
    bool m_readOnlyAfter = false;
};

} // namespace orbelin::win32
