#include "Tmainform.h"

#include "TextBox.h"
#include "commands/PaneFile.h"
#include "commands/PaneText.h"
#include "commands/ResultsWords.h"

#include <algorithm>
#include <cmath>
#include <commctrl.h>
#include <commdlg.h>
#include <functional>
#include <shellapi.h>
#include <shlobj.h>
#include <span>
#include <string_view>
#include <utility>
#include <vector>
#include <windowsx.h>

namespace orbelin::win32 {

namespace {

constexpr wchar_t ClassName[] = L"Tmainform";
constexpr UINT_PTR SrcTextSubclass = 1;
constexpr UINT FileMayHaveChanged = WM_APP + 1; // posted on activation, handled after it
constexpr int ScrollStep = 20;                  // pixels per line of a scroll bar's arrow or the wheel, as in Qt

std::wstring wide(const std::string& utf8)
{
    const std::u16string text = utf8ToUtf16(utf8);
    return std::wstring(text.begin(), text.end());
}

std::string utf8(const std::wstring& text)
{
    return utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

std::wstring windowText(HWND control)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

int scaled(int value, double scale)
{
    return static_cast<int>(std::lround(value * scale));
}

HFONT createFont(int pixels)
{
    return CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
}

// The height of "0" in a font, as the scaling rule measures it.
int zeroHeight(HFONT font)
{
    HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE size = {};
    GetTextExtentPoint32W(dc, L"0", 1, &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cy;
}

// A child's place in its parent's client area.
RECT clientRect(HWND control)
{
    RECT rect = {};
    GetWindowRect(control, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Panes: Tab and Shift+Tab leave the pane instead of inserting a tab. The source pane's context menu
// (`ownMenu`) is the window's, which adds "Вставить рисунок…" to the edit control's items.
LRESULT CALLBACK paneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ownMenu)
{
    if (message == WM_CONTEXTMENU && ownMenu) {
        return SendMessageW(GetParent(pane), WM_CONTEXTMENU, wParam, lParam);
    }
    if (message == WM_GETDLGCODE) {
        LRESULT code = DefSubclassProc(pane, message, wParam, lParam);
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB) {
            code &= ~(DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
        }
        return code & ~DLGC_WANTTAB;
    }
    return DefSubclassProc(pane, message, wParam, lParam);
}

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

constexpr int ButtonIds[] = {IDYES, IDNO, IDCANCEL};

// Where a Qt build keeps QSettings("Orbelin", "Orbelin")'s "page/modern" on Windows.
constexpr wchar_t SettingsKey[] = L"Software\\Orbelin\\Orbelin\\page";
constexpr wchar_t ModernPageValue[] = L"modern";
constexpr UINT ModernPageItem = 1;
constexpr UINT ShuffleItem = 2;
constexpr UINT FirstExportItem = 3; // then one item per export, in exportChoices()' order
// The source pane's own items are the edit control's messages; these two are ours.
constexpr UINT SelectAllItem = 0x1000;
constexpr UINT InsertPictureItem = 0x1001;
constexpr UINT ClassResultsItem = 0x1002; // after the exports in the menu of "Создать тест"

// Where QSettings("Orbelin", "Orbelin") keeps "group/name" on Windows: the group a key under
// Software\Orbelin\Orbelin, the name a value in it.
std::pair<std::wstring, std::wstring> settingPlace(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    std::wstring group = slash == std::string::npos ? std::wstring() : wide(name.substr(0, slash));
    std::replace(group.begin(), group.end(), L'/', L'\\');
    const std::wstring key = L"Software\\Orbelin\\Orbelin" + (group.empty() ? group : L"\\" + group);
    return {key, wide(slash == std::string::npos ? name : name.substr(slash + 1))};
}

bool readModernPage()
{
    DWORD value = 0;
    DWORD size = sizeof value;
    return RegGetValueW(HKEY_CURRENT_USER, SettingsKey, ModernPageValue, RRF_RT_REG_DWORD, nullptr, &value, &size) ==
               ERROR_SUCCESS &&
           value != 0;
}

void writeModernPage(bool modern)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        const DWORD value = modern ? 1 : 0;
        RegSetValueExW(key, ModernPageValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        RegCloseKey(key);
    }
}

} // namespace

Tmainform::Tmainform(HINSTANCE instance) : m_instance(instance)
{
    wchar_t path[MAX_PATH * 4] = {};
    GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    m_title = applicationTitle(path);

    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Tmainform::windowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    if (!windowClass.hIcon) {
        windowClass.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    }
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = ClassName;
    RegisterClassExW(&windowClass);

    m_window = CreateWindowExW(WS_EX_ACCEPTFILES, ClassName, wide(form::Caption).c_str(),
                               WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, form::OuterWidth,
                               form::OuterHeight, nullptr, nullptr, instance, this);
    createControls();
    m_modernPage = readModernPage();
}

Tmainform::~Tmainform()
{
    if (IsWindow(m_window)) {
        DestroyWindow(m_window);
    }
    for (HFONT font : {m_windowFont, m_ownFonts[0], m_ownFonts[1], m_ownFonts[2]}) {
        DeleteObject(font);
    }
    for (HBITMAP glyph : m_glyphs) {
        DeleteObject(glyph);
    }
}

std::wstring Tmainform::startFolder(const std::wstring& current, const std::wstring& programFolder,
                                    const std::wstring& documents)
{
    const auto trimmed = [](std::wstring folder) {
        while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/')) {
            folder.pop_back();
        }
        return folder;
    };
    const bool inProgramFolder =
        CompareStringOrdinal(trimmed(current).c_str(), -1, trimmed(programFolder).c_str(), -1, TRUE) == CSTR_EQUAL;
    return inProgramFolder && !documents.empty() ? documents : current;
}

void Tmainform::leaveProgramFolder()
{
    wchar_t current[MAX_PATH * 4] = {};
    wchar_t program[MAX_PATH * 4] = {};
    wchar_t documents[MAX_PATH] = {};
    GetCurrentDirectoryW(static_cast<DWORD>(std::size(current)), current);
    GetModuleFileNameW(nullptr, program, static_cast<DWORD>(std::size(program)));
    std::wstring programFolder = program;
    programFolder.erase(std::min(programFolder.size(), programFolder.find_last_of(L'\\')));
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents))) {
        documents[0] = L'\0';
    }
    const std::wstring folder = startFolder(current, programFolder, documents);
    if (folder != current) {
        SetCurrentDirectoryW(folder.c_str());
    }
}

std::wstring Tmainform::applicationTitle(const std::wstring& executablePath)
{
    std::wstring title = executablePath.substr(executablePath.find_last_of(L'\\') + 1);
    title = title.substr(0, title.find(L'.'));
    if (title.size() > 1) {
        CharLowerBuffW(title.data() + 1, static_cast<DWORD>(title.size() - 1));
    }
    return title;
}

// The layout table at this screen's density: the window font scaled by D / 96, then every place
// by the height of its "0" against the design's 13.
void Tmainform::createControls()
{
    HDC dc = GetDC(nullptr);
    const int density = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    m_windowFontHeight = MulDiv(form::FontPixels, density, 96);
    m_windowFont = createFont(m_windowFontHeight);
    const int zero = zeroHeight(m_windowFont);
    m_scale = zero > 0 && zero != form::DesignZeroHeight ? double(zero) / form::DesignZeroHeight : 1.0;
    m_ownFonts[0] = createFont(scaled(24, m_scale));
    m_ownFonts[1] = createFont(scaled(13, m_scale));
    m_glyphs[0] = static_cast<HBITMAP>(LoadImageW(m_instance, L"BBHELP", IMAGE_BITMAP, 0, 0, 0));
    m_glyphs[1] = static_cast<HBITMAP>(LoadImageW(m_instance, L"BBALL", IMAGE_BITMAP, 0, 0, 0));

    Label1 = place(form::Label1);
    Label3 = place(form::Label3);
    Label2 = place(form::Label2);
    Txt2HtmButton = place(form::Txt2HtmButton);
    HtmText = place(form::HtmText);
    OpenFileButton = place(form::OpenFileButton);
    SrcText = place(form::SrcText);
    ExecButton = place(form::ExecButton);
    CloseButton = place(form::CloseButton);
    spravka = place(form::spravka);
    BitBtn1 = place(form::BitBtn1);
    for (HWND control : {Label1, Label3, Label2, Txt2HtmButton, HtmText, OpenFileButton, SrcText, ExecButton,
                         CloseButton, spravka, BitBtn1}) {
        const RECT rect = clientRect(control);
        m_extent = {std::max(m_extent.cx, rect.right), std::max(m_extent.cy, rect.bottom)};
    }
    updateScrollBars();
    for (HWND memo : {SrcText, HtmText}) {
        SetWindowSubclass(memo, &paneProc, SrcTextSubclass, memo == SrcText ? 1 : 0);
        SendMessageW(memo, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
    }
    // The result pane shows the page; what it holds is never saved, so nothing may be typed there.
    SendMessageW(HtmText, EM_SETREADONLY, TRUE, 0);
}

HFONT Tmainform::fontOf(const ControlLayout& row)
{
    if (row.fontPixels == 24) {
        return m_ownFonts[0];
    }
    return row.fontPixels == 13 ? m_ownFonts[1] : m_windowFont;
}

HWND Tmainform::place(const ControlLayout& row)
{
    const wchar_t* windowClass = L"BUTTON";
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD exStyle = 0;
    switch (row.kind) {
    case ControlKind::Label:
        windowClass = L"STATIC";
        style |= SS_LEFT | SS_NOPREFIX;
        break;
    case ControlKind::PushButton:
        style |= WS_TABSTOP | BS_PUSHBUTTON;
        break;
    case ControlKind::HelpButton:
    case ControlKind::AllButton:
        style |= WS_TABSTOP | BS_OWNERDRAW;
        break;
    case ControlKind::Memo:
        windowClass = L"EDIT";
        style |= WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_LEFT;
        exStyle = WS_EX_CLIENTEDGE;
        break;
    }
    const HFONT font = fontOf(row);
    const std::wstring caption = wide(row.caption);
    int width = scaled(row.width, m_scale);
    int height = scaled(row.height, m_scale);
    if (row.kind == ControlKind::Label) { // sized to its caption
        HDC dc = GetDC(nullptr);
        const HGDIOBJ old = SelectObject(dc, font);
        SIZE size = {};
        GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        width = size.cx;
        height = size.cy;
    }
    const HWND control =
        CreateWindowExW(exStyle, windowClass, caption.c_str(), style, scaled(row.left, m_scale),
                        scaled(row.top, m_scale), width, height, m_window, nullptr, m_instance, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

RECT Tmainform::firstPlace(double scale, SIZE screen, RECT workArea)
{
    const LONG width = std::min<LONG>(scaled(form::OuterWidth, scale), workArea.right - workArea.left);
    const LONG height = std::min<LONG>(scaled(form::OuterHeight, scale), workArea.bottom - workArea.top);
    const LONG left = std::clamp<LONG>((screen.cx - width) / 2, workArea.left, workArea.right - width);
    const LONG top = std::clamp<LONG>((screen.cy - height) / 2, workArea.top, workArea.bottom - height);
    return {left, top, left + width, top + height};
}

void Tmainform::show(int showCommand)
{
    RECT workArea = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    const RECT place = firstPlace(m_scale, {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, workArea);
    SetWindowPos(m_window, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    const int state =
        showCommand == SW_SHOWMAXIMIZED || showCommand == SW_SHOWMINNOACTIVE ? showCommand : SW_SHOWNORMAL;
    ShowWindow(m_window, state);
    UpdateWindow(m_window);
    SetFocus(Txt2HtmButton);
}

int Tmainform::run()
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(m_window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return 0;
}

LRESULT CALLBACK Tmainform::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Tmainform*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Tmainform*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->handle(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Tmainform::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && lParam) {
            command(reinterpret_cast<HWND>(lParam));
            return 0;
        }
        break;
    case WM_DRAWITEM:
        drawBitmapButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) {
            updateScrollBars();
        }
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL: {
        const int lines = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3;
        scrollTo(SB_VERT, m_scrolled.y - lines * ScrollStep);
        return 0;
    }
    case WM_CONTEXTMENU: // a right click on "Создать тест", or the menu key while it has the focus
        if (reinterpret_cast<HWND>(wParam) == Txt2HtmButton) {
            showPageStyleMenu(lParam);
            return 0;
        }
        if (reinterpret_cast<HWND>(wParam) == SrcText) {
            showSourceMenu(lParam);
            return 0;
        }
        break;
    case WM_CTLCOLORSTATIC: // labels: opaque, the window's colour
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_DROPFILES: {
        const auto drop = reinterpret_cast<HDROP>(wParam);
        wchar_t file[MAX_PATH * 4] = {};
        const bool got = DragQueryFileW(drop, 0, file, static_cast<UINT>(std::size(file))) > 0;
        DragFinish(drop);
        if (got) {
            openGivenFile(file);
        }
        return 0;
    }
    case WM_ACTIVATE: // the focus back from another program, which may have changed the file
        if (LOWORD(wParam) != WA_INACTIVE) {
            PostMessageW(m_window, FileMayHaveChanged, 0, 0); // looked at once the activation is over
        }
        break;
    case FileMayHaveChanged:
        m_commands.run([&] { m_commands.reloadIfChangedElsewhere(); });
        return 0;
    case WM_QUERYENDSESSION: // a logoff or shutdown: nobody may be there to answer
        m_endingFromOutside = true;
        return TRUE;
    case WM_CLOSE:
        close();
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

void Tmainform::command(HWND control)
{
    using Handler = void (Tmainform::*)(HWND);
    const std::pair<HWND, Handler> handlers[] = {
        {Txt2HtmButton, &Tmainform::Txt2HtmButtonClick},
        {OpenFileButton, &Tmainform::OpenFileButtonClick},
        {ExecButton, &Tmainform::ExecButtonClick},
        {CloseButton, &Tmainform::CloseButtonClick},
        {spravka, &Tmainform::spravkaClick},
        {BitBtn1, &Tmainform::BitBtn1Click},
    };
    for (const auto& [button, handler] : handlers) {
        if (button == control) {
            m_commands.run([&] { (this->*handler)(control); });
        }
    }
}

void Tmainform::Txt2HtmButtonClick(HWND)
{
    m_commands.create();
}

void Tmainform::OpenFileButtonClick(HWND)
{
    m_commands.open();
}

void Tmainform::ExecButtonClick(HWND)
{
    m_commands.preview();
}

void Tmainform::CloseButtonClick(HWND)
{
    close();
}

void Tmainform::spravkaClick(HWND)
{
    m_commands.help();
}

void Tmainform::BitBtn1Click(HWND)
{
    m_commands.licence();
}

void Tmainform::close()
{
    bool mayClose = m_endingFromOutside;
    if (!mayClose) {
        m_commands.run([&] { mayClose = m_commands.settleChanges(); });
    }
    if (mayClose) {
        DestroyWindow(m_window);
    }
}

void Tmainform::openGivenFile(const std::wstring& path)
{
    wchar_t full[MAX_PATH * 4] = {};
    const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(std::size(full)), full, nullptr);
    const std::string absolute = utf8(length > 0 && length < std::size(full) ? std::wstring(full) : path);
    m_commands.run([&] { m_commands.openGivenFile(absolute); });
}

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
    }
}

// The page style is chosen out of sight, so the window's layout stays as it is: a check item in the
// context menu of "Создать тест".
void Tmainform::showPageStyleMenu(LPARAM where)
{
    POINT at = {GET_X_LPARAM(where), GET_Y_LPARAM(where)};
    if (where == -1) { // the keyboard's: under the button
        RECT button = {};
        GetWindowRect(Txt2HtmButton, &button);
        at = {button.left, button.bottom};
    }
    const HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING | (m_modernPage ? MF_CHECKED : MF_UNCHECKED), ModernPageItem, L"Современная страница");
    // Shuffling is the modern page's script's: offered while that page is chosen.
    const bool shuffled = m_commands.shuffledAnswers();
    AppendMenuW(menu, MF_STRING | (shuffled ? MF_CHECKED : MF_UNCHECKED) | (m_modernPage ? 0 : MF_GRAYED), ShuffleItem,
                L"Перемешивать ответы");
    // The exports for learning platforms follow the page style.
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    const std::span<const ExportChoice> exports = exportChoices();
    for (std::size_t i = 0; i < exports.size(); ++i) {
        AppendMenuW(menu, MF_STRING, FirstExportItem + i, wide(std::string(exports[i].caption)).c_str());
    }
    AppendMenuW(menu, MF_STRING, ClassResultsItem,
                wide(std::string(resultsWords(Language::Russian).resultsItem)).c_str());
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, m_window, nullptr));
    DestroyMenu(menu);
    if (chosen == ModernPageItem) {
        setModernPage(!m_modernPage);
    } else if (chosen == ShuffleItem) {
        m_commands.setShuffledAnswers(!shuffled);
    } else if (chosen >= FirstExportItem && chosen < FirstExportItem + exports.size()) {
        const PageStyle format = exports[chosen - FirstExportItem].format;
        m_commands.run([&] { m_commands.exportTo(format); });
    } else if (chosen == ClassResultsItem) {
        m_commands.run([this] { m_commands.classResults(); });
    }
}

// The edit control's own items, which it would show itself, then "Вставить рисунок…".
void Tmainform::showSourceMenu(LPARAM where)
{
    POINT at = {GET_X_LPARAM(where), GET_Y_LPARAM(where)};
    if (where == -1) { // the keyboard's: at the caret
        GetCaretPos(&at);
        ClientToScreen(SrcText, &at);
    }
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(SrcText, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const bool editable = (GetWindowLongW(SrcText, GWL_STYLE) & ES_READONLY) == 0;
    const bool selected = start != end;
    const auto state = [](bool on) { return static_cast<UINT>(MF_STRING | (on ? 0 : MF_GRAYED)); };
    const HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, state(editable && SendMessageW(SrcText, EM_CANUNDO, 0, 0)), WM_UNDO, L"Отменить");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, state(editable && selected), WM_CUT, L"Вырезать");
    AppendMenuW(menu, state(selected), WM_COPY, L"Копировать");
    AppendMenuW(menu, state(editable && IsClipboardFormatAvailable(CF_UNICODETEXT)), WM_PASTE, L"Вставить");
    AppendMenuW(menu, state(editable && selected), WM_CLEAR, L"Удалить");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, SelectAllItem, L"Выделить всё");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, state(editable), InsertPictureItem, L"Вставить рисунок…");
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, m_window, nullptr));
    DestroyMenu(menu);
    if (chosen == InsertPictureItem) {
        insertPictureClick();
    } else if (chosen == SelectAllItem) {
        SendMessageW(SrcText, EM_SETSEL, 0, -1);
    } else if (chosen != 0) {
        SendMessageW(SrcText, chosen, 0, 0);
    }
}

void Tmainform::insertPictureClick()
{
    m_commands.run([this] { m_commands.insertPicture(); });
}

void Tmainform::setModernPage(bool modern)
{
    m_modernPage = modern;
    writeModernPage(modern);
}

// A bitmap button: the glyph left of its caption, 4 pixels apart, the pair centred; the glyph's
// bottom-left colour is transparent; the letter after "&" underlined.
void Tmainform::drawBitmapButton(const DRAWITEMSTRUCT& item)
{
    const bool help = item.hwndItem == spravka;
    const bool pushed = item.itemState & ODS_SELECTED;
    RECT frame = item.rcItem;
    DrawFrameControl(item.hDC, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    const std::wstring caption = windowText(item.hwndItem);
    const HGDIOBJ oldFont = SelectObject(item.hDC, m_ownFonts[1]);
    RECT textSize = {};
    DrawTextW(item.hDC, caption.c_str(), -1, &textSize, DT_CALCRECT | DT_SINGLELINE);
    BITMAP glyph = {};
    const HBITMAP bitmap = m_glyphs[help ? 0 : 1];
    GetObjectW(bitmap, sizeof glyph, &glyph);
    const int glyphWidth = glyph.bmWidth / 2; // normal and greyed side by side
    const int pairWidth = glyphWidth + 4 + (textSize.right - textSize.left);
    const int shift = pushed ? 1 : 0;
    const int left = item.rcItem.left + (item.rcItem.right - item.rcItem.left - pairWidth) / 2 + shift;
    const int height = item.rcItem.bottom - item.rcItem.top;
    if (bitmap) {
        HDC source = CreateCompatibleDC(item.hDC);
        const HGDIOBJ oldBitmap = SelectObject(source, bitmap);
        const COLORREF transparent = GetPixel(source, 0, glyph.bmHeight - 1);
        TransparentBlt(item.hDC, left, item.rcItem.top + (height - glyph.bmHeight) / 2 + shift, glyphWidth,
                       glyph.bmHeight, source, 0, 0, glyphWidth, glyph.bmHeight, transparent);
        SelectObject(source, oldBitmap);
        DeleteDC(source);
    }
    RECT text = {left + glyphWidth + 4, item.rcItem.top + shift, item.rcItem.right, item.rcItem.bottom + shift};
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, help ? RGB(0, 128, 128) : GetSysColor(COLOR_BTNTEXT));
    DrawTextW(item.hDC, caption.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    SelectObject(item.hDC, oldFont);
    if (item.itemState & ODS_FOCUS) {
        RECT focus = item.rcItem;
        InflateRect(&focus, -4, -4);
        DrawFocusRect(item.hDC, &focus);
    }
}

// The commands' view of this window.

std::string Tmainform::paneText(Pane which) const
{
    return utf8(windowText(pane(which)));
}

void Tmainform::setPaneText(Pane which, const std::string& text)
{
    if (!SetWindowTextW(pane(which), wide(text).c_str())) {
        throw PaneError::capacity();
    }
    SendMessageW(pane(which), EM_SETMODIFY, FALSE, 0);
}

bool Tmainform::paneChanged(Pane which) const
{
    return SendMessageW(pane(which), EM_GETMODIFY, 0, 0) != 0;
}

void Tmainform::setPaneUnchanged(Pane which)
{
    SendMessageW(pane(which), EM_SETMODIFY, FALSE, 0);
}

void Tmainform::setPaneReadOnly(Pane which, bool readOnly)
{
    SendMessageW(pane(which), EM_SETREADONLY, readOnly, 0);
}

void Tmainform::insertAtCaret(Pane which, const std::string& text)
{
    SendMessageW(pane(which), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide(text).c_str()));
    SetFocus(pane(which));
}

void Tmainform::moveCaretToLine(Pane which, std::uint64_t line)
{
    // Lines as the file has them, not as the pane wraps them on screen.
    const std::wstring text = windowText(pane(which));
    std::size_t at = 0;
    for (std::uint64_t n = 1; n < line; ++n) {
        at = text.find(L"\r\n", at);
        if (at == std::wstring::npos) {
            return;
        }
        at += 2;
    }
    SendMessageW(pane(which), EM_SETSEL, at, at);
    SendMessageW(pane(which), EM_SCROLLCARET, 0, 0);
    SetFocus(pane(which));
}

// No message is taken while the commands work, so the cursor set here stays until they are done.
void Tmainform::setBusy(bool busy)
{
    if (busy) {
        m_cursorBeforeBusy = SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
    } else {
        SetCursor(m_cursorBeforeBusy);
    }
}

// After a box the teacher goes on typing: Wine leaves no control with the focus, so the source pane
// takes it, its caret where the box left it (on the reported line after the checker's notice).
void Tmainform::focusSourceAfterBox()
{
    if (IsWindow(m_window)) {
        SetFocus(SrcText);
    }
}

void Tmainform::showNotice(const std::string& text)
{
    {
        const WhenShown centred(&centreOnScreen);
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
    const wchar_t filter[] = L"Текстовые файлы\0*.txt\0";
    std::vector<wchar_t> file(MAX_PATH * 4, L'\0');
    const std::wstring proposed = wide(proposedName);
    std::copy(proposed.begin(), proposed.end(), file.begin());
    wchar_t folder[MAX_PATH * 4] = {};
    GetCurrentDirectoryW(static_cast<DWORD>(std::size(folder)), folder);
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = m_window;
    dialog.lpstrFilter = filter;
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

std::optional<std::string> Tmainform::askForText(const std::string& prompt)
{
    const std::optional<std::wstring> text =
        win32::askForText(m_window, m_title, wide(prompt), wide(std::string(answerCaption(Answer::Cancel))));
    focusSourceAfterBox();
    if (!text) {
        return std::nullopt;
    }
    return utf8(*text);
}

int Tmainform::startProgram(const std::string& commandLine)
{
    return m_startProgram ? m_startProgram(commandLine) : winExec(commandLine);
}

// WinExec takes the command line in the system's ANSI code page, in a buffer sized to it.
int Tmainform::winExec(const std::string& commandLine)
{
    const std::wstring line = wide(commandLine);
    BOOL lost = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, 0, line.c_str(), -1, nullptr, 0, nullptr, &lost);
    std::vector<char> buffer(static_cast<std::size_t>(std::max(size, 1)), '\0');
    WideCharToMultiByte(CP_ACP, 0, line.c_str(), -1, buffer.data(), size, nullptr, &lost);
    if (lost) {
        return ERROR_FILE_NOT_FOUND; // a name the code page cannot spell names no file
    }
    return static_cast<int>(WinExec(buffer.data(), SW_SHOWNORMAL));
}

std::string Tmainform::remembered(const std::string& name) const
{
    const auto [key, value] = settingPlace(name);
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), value.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
            ERROR_SUCCESS ||
        size < sizeof(wchar_t)) {
        return {};
    }
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), value.c_str(), RRF_RT_REG_SZ, nullptr, text.data(), &size) !=
        ERROR_SUCCESS) {
        return {};
    }
    text.resize(size / sizeof(wchar_t) - 1); // without the terminating NUL
    return utf8(text);
}

void Tmainform::remember(const std::string& name, const std::string& value)
{
    const auto [key, valueName] = settingPlace(name);
    const std::wstring text = wide(value);
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), valueName.c_str(), REG_SZ, text.c_str(),
                    static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

PageStyle Tmainform::pageStyle() const
{
    return m_modernPage ? PageStyle::Modern : PageStyle::Classic;
}

bool Tmainform::openInDefaultBrowser(const std::string& page)
{
    wchar_t full[MAX_PATH * 4] = {};
    const std::wstring name = wide(page);
    const DWORD length = GetFullPathNameW(name.c_str(), static_cast<DWORD>(std::size(full)), full, nullptr);
    const std::wstring path = length > 0 && length < std::size(full) ? full : name;
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteW(m_window, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

} // namespace orbelin::win32
