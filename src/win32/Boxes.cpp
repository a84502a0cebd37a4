// The window's boxes and file choosers: the system's own, captioned, placed and worded for the
// commands, and the text box of our own.
#include "TextBox.h"
#include "Tmainform.h"
#include "WinText.h"

#include <algorithm>
#include <commctrl.h>
#include <commdlg.h>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace orbelin::win32 {

namespace {

constexpr int ButtonIds[] = {IDYES, IDNO, IDCANCEL};

// The system's boxes and dialogs are finished once they have laid themselves out: their buttons'
// captions, their place. A hook on this thread for the time of one box finds it as it is first
// activated; one that is still hidden then (Wine activates the open dialog before it takes its
// final size) is finished as it is shown.
class WhenShown
{
public:
    explicit WhenShown(std::function<void(HWND)> ready) : m_ready(std::move(ready))
    {
        m_previous = std::exchange(current, this);
        m_hook = SetWindowsHookExW(WH_CBT, &WhenShown::hook, nullptr, GetCurrentThreadId());
    }
    ~WhenShown()
    {
        if (m_hook) {
            UnhookWindowsHookEx(m_hook);
        }
        if (m_waiting) {
            RemoveWindowSubclass(m_waiting, &WhenShown::waitForShow, 0);
        }
        current = m_previous;
    }
    WhenShown(const WhenShown&) = delete;
    WhenShown& operator=(const WhenShown&) = delete;

private:
    static LRESULT CALLBACK hook(int code, WPARAM wParam, LPARAM lParam)
    {
        WhenShown* self = current;
        if (!self || !self->m_hook) {
            return 0;
        }
        const HHOOK hook = self->m_hook;
        const auto window = reinterpret_cast<HWND>(wParam);
        wchar_t name[8] = {};
        if (code == HCBT_ACTIVATE && GetClassNameW(window, name, 8) && std::wstring_view(name) == L"#32770") {
            // Once: a box the user has moved stays there when activated again.
            UnhookWindowsHookEx(hook);
            self->m_hook = nullptr;
            if (IsWindowVisible(window)) {
                self->m_ready(window);
            } else if (SetWindowSubclass(window, &WhenShown::waitForShow, 0, reinterpret_cast<DWORD_PTR>(self))) {
                self->m_waiting = window;
            }
            return 0;
        }
        return CallNextHookEx(hook, code, wParam, lParam);
    }

    static LRESULT CALLBACK waitForShow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR data)
    {
        if (message == WM_SHOWWINDOW && wParam) {
            auto* self = reinterpret_cast<WhenShown*>(data);
            RemoveWindowSubclass(window, &WhenShown::waitForShow, 0);
            self->m_waiting = nullptr;
            self->m_ready(window);
        }
        return DefSubclassProc(window, message, wParam, lParam);
    }

    static inline WhenShown* current = nullptr;
    std::function<void(HWND)> m_ready;
    HHOOK m_hook = nullptr;
    HWND m_waiting = nullptr;
    WhenShown* m_previous = nullptr;
};

SIZE sizeOf(HWND window)
{
    RECT frame = {};
    GetWindowRect(window, &frame);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// Centred on the screen as the main window is: the outer frame, never above or left of the screen.
void centreOnScreen(HWND window)
{
    const SIZE size = sizeOf(window);
    SetWindowPos(window, nullptr, std::max(0L, (GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2),
                 std::max(0L, (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Centred across the work area of the monitor that holds `owner`, with a third of the free height
// above and two thirds below.
void placeOnOwnersMonitor(HWND window, HWND owner)
{
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    const SIZE size = sizeOf(window);
    SetWindowPos(window, nullptr, area.left + std::max(0L, (area.right - area.left - size.cx) / 2),
                 area.top + std::max(0L, (area.bottom - area.top - size.cy) / 3), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A box moved after it was first drawn is drawn again whole, and has the focus, so it never shows as a
// blank inactive frame.
void showActive(HWND box)
{
    SetForegroundWindow(box);
    SetActiveWindow(box);
    RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// The system box sized its buttons for its own captions: each button is made as wide as the widest
// of ours needs, measured in its font, and the box wider where the row would not fit.
void fitButtonsToCaptions(HWND box, std::size_t count)
{
    std::vector<HWND> buttons;
    LONG widest = 0;
    HDC dc = GetDC(box);
    for (std::size_t i = 0; i < count; ++i) {
        const HWND button = GetDlgItem(box, ButtonIds[i]);
        if (!button) {
            continue;
        }
        buttons.push_back(button);
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)));
        const std::wstring caption = windowText(button);
        SIZE size = {};
        GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
        SelectObject(dc, old);
        widest = std::max(widest, size.cx + 4 * GetSystemMetrics(SM_CXEDGE) + 8);
    }
    ReleaseDC(box, dc);
    if (buttons.empty()) {
        return;
    }
    const auto placeOf = [box](HWND control) {
        RECT rect = {};
        GetWindowRect(control, &rect);
        MapWindowPoints(HWND_DESKTOP, box, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    };
    const RECT first = placeOf(buttons.front());
    const RECT last = placeOf(buttons.back());
    if (widest <= first.right - first.left) {
        return;
    }
    const LONG gap = buttons.size() > 1 ? placeOf(buttons[1]).left - first.right : 0;
    const LONG row = widest * static_cast<LONG>(buttons.size()) + gap * static_cast<LONG>(buttons.size() - 1);
    RECT client = {};
    GetClientRect(box, &client);
    const LONG margin = std::max(0L, client.right - last.right);
    const LONG wanted = row + 2 * margin;
    if (wanted > client.right) {
        RECT frame = {};
        GetWindowRect(box, &frame);
        const LONG grow = wanted - client.right;
        SetWindowPos(box, nullptr, frame.left - grow / 2, frame.top, frame.right - frame.left + grow,
                     frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
        GetClientRect(box, &client);
    }
    LONG left = client.right - margin - row;
    for (HWND button : buttons) {
        const RECT place = placeOf(button);
        MoveWindow(button, left, place.top, widest, place.bottom - place.top, TRUE);
        left += widest + gap;
    }
}

} // namespace

void Tmainform::showNotice(const std::string& text)
{
    {
        const WhenShown centred([](HWND box) {
            centreOnScreen(box);
            showActive(box);
        });
        MessageBoxW(m_window, wide(text).c_str(), m_title.c_str(), MB_OK | MB_TASKMODAL);
    }
    focusSourceAfterBox();
}

void Tmainform::showError(const std::string& message)
{
    MessageBoxW(m_window, wide(message).c_str(), m_title.c_str(), MB_OK | MB_ICONSTOP | MB_TASKMODAL);
    focusSourceAfterBox();
}

Answer Tmainform::askQuestion(const std::string& text, std::initializer_list<Answer> answers, Answer defaultAnswer)
{
    const std::vector<Answer> offered(answers);
    const auto defaultAt = std::find(offered.begin(), offered.end(), defaultAnswer) - offered.begin();
    const UINT defaultButton = defaultAt == 0 ? MB_DEFBUTTON1 : defaultAt == 1 ? MB_DEFBUTTON2 : MB_DEFBUTTON3;
    const bool three = offered.size() == 3;
    const WhenShown captioned([&](HWND box) {
        for (std::size_t i = 0; i < offered.size(); ++i) {
            SetDlgItemTextW(box, ButtonIds[i], wide(std::string(answerCaption(offered[i]))).c_str());
        }
        fitButtonsToCaptions(box, offered.size());
        showActive(box);
    });
    const int pressed =
        MessageBoxW(m_window, wide(text).c_str(), m_title.c_str(),
                    (three ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONQUESTION | defaultButton | MB_TASKMODAL);
    focusSourceAfterBox();
    for (std::size_t i = 0; i < offered.size(); ++i) {
        if (pressed == ButtonIds[i]) {
            return offered[i];
        }
    }
    // Esc on a box without a cancel button.
    return std::find(answers.begin(), answers.end(), Answer::Cancel) != answers.end() ? Answer::Cancel : defaultAnswer;
}

std::optional<std::string> Tmainform::askForText(const std::string& prompt)
{
    const std::optional<std::wstring> text =
        win32::askForText(m_window, m_title, wide(prompt), wide(std::string(answerCaption(Answer::Cancel))), [this] {
            return askQuestion(std::string(words().dropPastedText), {Answer::DropText, Answer::KeepText},
                               Answer::KeepText) == Answer::DropText;
        });
    focusSourceAfterBox();
    if (!text) {
        return std::nullopt;
    }
    return utf8(*text);
}

std::optional<std::string> Tmainform::chooseFileToOpen(OpenDialogSettings& settings)
{
    std::wstring filter = wide(settings.Filter);
    std::replace(filter.begin(), filter.end(), L'|', L'\0');
    filter += L'\0';
    // The default extension "*.txt" is handed over as the extension itself.
    std::wstring defaultExt = wide(settings.DefaultExt);
    defaultExt.erase(0, defaultExt.find_first_not_of(L"*."));
    std::vector<wchar_t> file(MAX_PATH, L'\0');
    const std::wstring current = wide(settings.FileName).substr(0, MAX_PATH - 1);
    std::copy(current.begin(), current.end(), file.begin());
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = m_window;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = static_cast<DWORD>(settings.FilterIndex);
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrDefExt = defaultExt.c_str();
    const std::wstring initialDir = wide(settings.InitialDir);
    dialog.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
    // Placed through the window hook rather than the dialog's own (OFN_ENABLEHOOK), which would
    // give the old-style dialog on Windows Vista and later.
    const WhenShown placed([this](HWND shown) { placeOnOwnersMonitor(shown, m_window); });
    if (!GetOpenFileNameW(&dialog)) {
        return std::nullopt;
    }
    settings.FilterIndex = static_cast<int>(dialog.nFilterIndex);
    return utf8(file.data());
}

std::optional<std::string> Tmainform::chooseFileToSave(const std::string& proposedName)
{
    // The description and the pattern, each ended by a NUL, and a NUL after the last.
    const std::wstring filter = wide(std::string(words().textFiles)) + std::wstring(L"\0*.txt\0", 8);
    std::vector<wchar_t> file(MAX_PATH * 4, L'\0');
    const std::wstring proposed = wide(proposedName);
    std::copy(proposed.begin(), proposed.end(), file.begin());
    wchar_t folder[MAX_PATH * 4] = {};
    GetCurrentDirectoryW(static_cast<DWORD>(std::size(folder)), folder);
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = m_window;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = folder;
    dialog.lpstrDefExt = L"txt";
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&dialog)) {
        return std::nullopt;
    }
    return utf8(file.data());
}

} // namespace orbelin::win32
