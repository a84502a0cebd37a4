#include "PaneFill.h"

#include <utility>

namespace orbelin::win32 {

namespace {

constexpr std::size_t MinPartSize = 4 * 1024;
constexpr std::size_t MaxPartSize = 8 * 1024 * 1024;

} // namespace

bool PaneFill::start(std::wstring text)
{
    if (m_filling) {
        KillTimer(GetParent(m_pane), m_timer);
    } else if (!m_stalled) {
        m_readOnlyAfter = (GetWindowLongPtrW(m_pane, GWL_STYLE) & ES_READONLY) != 0;
    }
    m_filling = false;
    m_stalled = false;
    m_text = std::move(text);
    m_partSize = PartSize;
    const std::size_t first = partEnd(0);
    if (first == m_text.size()) { // short: at once
        const bool set = SetWindowTextW(m_pane, m_text.c_str());
        done();
        return set;
    }
    const wchar_t next = std::exchange(m_text[first], L'\0'); // the first part alone, without a copy
    const bool set = SetWindowTextW(m_pane, m_text.c_str());
    m_text[first] = next;
    if (!set) {
        done();
        return false;
    }
    SendMessageW(m_pane, EM_SETREADONLY, TRUE, 0);
    m_next = first;
    m_filling = true;
    SetTimer(GetParent(m_pane), m_timer, USER_TIMER_MINIMUM, nullptr);
    return true;
}

bool PaneFill::fillMore()
{
    if (!m_filling) {
        return !m_stalled;
    }
    LARGE_INTEGER start, end, frequency;
    QueryPerformanceCounter(&start);
    if (!append(partEnd(m_next))) {
        stall();
        return false;
    }
    QueryPerformanceCounter(&end);
    QueryPerformanceFrequency(&frequency);
    const LONGLONG took = (end.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart; // milliseconds
    if (took < 100 && m_partSize < MaxPartSize) {
        m_partSize *= 2;
    } else if (took > 300 && m_partSize > MinPartSize) {
        m_partSize /= 2;
    }
    if (m_next == m_text.size()) {
        done();
    }
    return true;
}

bool PaneFill::finish()
{
    if (m_filling) {
        if (!append(m_text.size())) {
            stall();
            return false;
        }
        done();
    }
    return !m_stalled;
}

bool PaneFill::setCursor() const
{
    if (!m_filling) {
        return false;
    }
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_APPSTARTING)));
    return true;
}

std::size_t PaneFill::partEnd(std::size_t from) const
{
    if (m_text.size() - from <= m_partSize) {
        return m_text.size();
    }
    const std::size_t lineEnd = m_text.find(L'\n', from + m_partSize);
    return lineEnd == std::wstring::npos ? m_text.size() : lineEnd + 1;
}

// Appended at the end, with the selection and the scrolled place the teacher sees kept.
bool PaneFill::append(std::size_t end)
{
    DWORD selectionStart = 0;
    DWORD selectionEnd = 0;
    SendMessageW(m_pane, EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart), reinterpret_cast<LPARAM>(&selectionEnd));
    const LRESULT topLine = SendMessageW(m_pane, EM_GETFIRSTVISIBLELINE, 0, 0);
    SendMessageW(m_pane, WM_SETREDRAW, FALSE, 0);
    SendMessageW(m_pane, EM_SETSEL, m_next, m_next);
    const std::wstring part = m_text.substr(m_next, end - m_next);
    SendMessageW(m_pane, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(part.c_str()));
    SendMessageW(m_pane, EM_SETSEL, selectionStart, selectionEnd);
    SendMessageW(m_pane, EM_LINESCROLL, 0, topLine - SendMessageW(m_pane, EM_GETFIRSTVISIBLELINE, 0, 0));
    SendMessageW(m_pane, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(m_pane, nullptr, TRUE);
    const bool taken = static_cast<std::size_t>(GetWindowTextLengthW(m_pane)) == end;
    m_next = end;
    return taken;
}

void PaneFill::stall()
{
    KillTimer(GetParent(m_pane), m_timer);
    m_filling = false;
    m_stalled = true;
}

void PaneFill::done()
{
    KillTimer(GetParent(m_pane), m_timer);
    m_filling = false;
    SendMessageW(m_pane, EM_SETREADONLY, m_readOnlyAfter, 0);
    SendMessageW(m_pane, EM_SETMODIFY, FALSE, 0);
    SendMessageW(m_pane, EM_EMPTYUNDOBUFFER, 0, 0);
    m_text.clear();
    m_text.shrink_to_fit();
    m_next = 0;
}

} // namespace orbelin::win32
