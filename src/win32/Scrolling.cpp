#include "Tmainform.h"

#include <algorithm>

namespace orbelin::win32 {

// Controls keep their distance to the window's top left corner: a client area smaller than their
// extent gets scroll bars, and the controls move as it scrolls.
void Tmainform::updateScrollBars()
{
    if (m_updatingScrollBars) { // called again by the WM_SIZE of a bar that came or went
        return;
    }
    m_updatingScrollBars = true;
    // A bar that comes or goes narrows or widens the client area, which the other bar may follow.
    for (int round = 0; round < 3; ++round) {
        RECT client = {};
        GetClientRect(m_window, &client);
        setScrollRange(SB_HORZ, m_extent.cx, client.right);
        setScrollRange(SB_VERT, m_extent.cy, client.bottom);
        RECT after = {};
        GetClientRect(m_window, &after);
        if (EqualRect(&client, &after)) {
            break;
        }
    }
    m_updatingScrollBars = false;
}

void Tmainform::setScrollRange(int bar, int extent, int page)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMax = std::max(0, extent - 1);
    info.nPage = static_cast<UINT>(std::max(0, page));
    SetScrollInfo(m_window, bar, &info, TRUE);
    scrollTo(bar, GetScrollPos(m_window, bar)); // where the bar stands in its new range
}

void Tmainform::scroll(int bar, int request)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(m_window, bar, &info);
    const int page = static_cast<int>(info.nPage);
    const int to[] = {info.nPos - ScrollStep, info.nPos + ScrollStep, info.nPos - page, info.nPos + page,
                      info.nTrackPos,         info.nTrackPos,         info.nMin,        info.nMax};
    if (request >= SB_LINEUP && request <= SB_BOTTOM) { // SB_LINEUP to SB_BOTTOM run 0 to 7
        scrollTo(bar, to[request]);
    }
}

void Tmainform::scrollTo(int bar, int position)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(m_window, bar, &info, TRUE);
    position = GetScrollPos(m_window, bar); // within the range
    LONG& scrolled = bar == SB_HORZ ? m_scrolled.x : m_scrolled.y;
    const int by = static_cast<int>(scrolled) - position;
    if (by != 0) {
        scrolled = position;
        ScrollWindowEx(m_window, bar == SB_HORZ ? by : 0, bar == SB_VERT ? by : 0, nullptr, nullptr, nullptr, nullptr,
                       SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
        // The moved controls are drawn again whole: a pane kept bits of the labels it slid under.
        RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

} // namespace orbelin::win32
