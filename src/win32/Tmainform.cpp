#include "Tmainform.h"

#include "Settings.h"
#include "WinText.h"
#include "commands/PaneFile.h"
#include "commands/PaneText.h"
#include "commands/Words.h"

#include <algorithm>
#include <cmath>
#include <commctrl.h>
#include <commdlg.h>
#include <functional>
#include <shellapi.h>
#include <shlobj.h>
#include <string_view>
#include <utility>
#include <vector>
#include <windowsx.h>

namespace orbelin::win32 {

namespace {

constexpr wchar_t ClassName[] = L"Tmainform";
constexpr wchar_t PaneClassName[] = L"OrbelinPane";

// The panes are EDIT controls with a device context of their own. The EDIT control takes a context
// for every line it lays out, and under Wine a cached one costs a third of each line's time: a 5 MiB
// file of short lines fills about a quarter sooner. Plain EDIT when the class cannot be made.
const wchar_t* paneClass(HINSTANCE instance)
{
    WNDCLASSEXW pane = {};
    pane.cbSize = sizeof pane;
    if (GetClassInfoExW(instance, PaneClassName, &pane)) {
        return PaneClassName; // a window before this one made it
    }
    if (!GetClassInfoExW(nullptr, L"EDIT", &pane)) {
        return L"EDIT";
    }
    pane.style |= CS_OWNDC;
    pane.hInstance = instance;
    pane.lpszClassName = PaneClassName;
    return RegisterClassExW(&pane) ? PaneClassName : L"EDIT";
}
constexpr UINT_PTR PaneSubclass = 1;
constexpr UINT_PTR FillingPaneSubclass = 2;
constexpr UINT FileMayHaveChanged = WM_APP + 1; // posted on activation, handled after it
constexpr UINT_PTR FirstFillTimer = 1;          // one timer per pane, in the order of Pane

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
// (`ownMenu`) is the window's, which adds the picture item to the edit control's items.
LRESULT CALLBACK paneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ownMenu)
{
    if (message == WM_CONTEXTMENU && ownMenu) {
        return SendMessageW(GetParent(pane), WM_CONTEXTMENU, wParam, lParam);
    }
    // Ctrl+A selects the whole text, as in every other editor (the control would only beep).
    if (message == WM_KEYDOWN && wParam == 'A' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
        SendMessageW(pane, EM_SETSEL, 0, -1);
        return 0;
    }
    if (message == WM_CHAR && wParam == 1) { // Ctrl+A's character
        return 0;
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

// The busy cursor over a pane while it fills.
LRESULT CALLBACK fillingPaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR fill)
{
    if (message == WM_SETCURSOR && reinterpret_cast<const PaneFill*>(fill)->setCursor()) {
        return TRUE;
    }
    return DefSubclassProc(pane, message, wParam, lParam);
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
    m_modernPage = rememberedPageStyle(*this) == OutputFormat::Modern;
    createMenuBar();
    createControls();
}

Tmainform::~Tmainform()
{
    if (IsWindow(m_window)) {
        DestroyWindow(m_window);
    }
    if (m_shortcuts) {
        DestroyAcceleratorTable(m_shortcuts);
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
    orderTabStops();
    for (HWND control : {Label1, Label3, Label2, Txt2HtmButton, HtmText, OpenFileButton, SrcText, ExecButton,
                         CloseButton, spravka, BitBtn1}) {
        const RECT rect = clientRect(control);
        m_extent = {std::max(m_extent.cx, rect.right), std::max(m_extent.cy, rect.bottom)};
    }
    updateScrollBars();
    for (const Pane which : {Pane::Source, Pane::Result}) {
        fill(which).attach(pane(which), FirstFillTimer + static_cast<UINT_PTR>(which));
        SetWindowSubclass(pane(which), &paneProc, PaneSubclass, which == Pane::Source ? 1 : 0);
        SetWindowSubclass(pane(which), &fillingPaneProc, FillingPaneSubclass,
                          reinterpret_cast<DWORD_PTR>(&fill(which)));
        SendMessageW(pane(which), EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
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
        windowClass = paneClass(m_instance);
        style |= WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_LEFT;
        exStyle = WS_EX_CLIENTEDGE;
        break;
    }
    const HFONT font = fontOf(row);
    const std::wstring caption = wide(std::string(captionOf(row)));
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
    m_rows.emplace_back(control, &row);
    return control;
}

// Tab runs top to bottom, left to right: the dialog manager follows the children's order.
void Tmainform::orderTabStops()
{
    std::vector<std::pair<int, HWND>> order;
    for (const auto& [control, row] : m_rows) {
        if (row->tabOrder >= 0) {
            order.emplace_back(row->tabOrder, control);
        }
    }
    std::ranges::sort(order);
    HWND after = HWND_TOP;
    for (const auto& [position, control] : order) {
        SetWindowPos(control, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = control;
    }
}

// The panes take the room of a client area larger than the layout's (grownPlace); a smaller one scrolls.
void Tmainform::layOutControls()
{
    RECT design = {0, 0, scaled(form::OuterWidth, m_scale), scaled(form::OuterHeight, m_scale)};
    RECT overhead = {};
    AdjustWindowRectEx(&overhead, WS_OVERLAPPEDWINDOW, m_menuBar != nullptr, 0);
    RECT client = {};
    GetClientRect(m_window, &client);
    // Beyond what the window has at its layout's size, scroll bars not counted.
    const int roomWidth =
        client.right + ((GetWindowLongW(m_window, GWL_STYLE) & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    const int roomHeight =
        client.bottom + ((GetWindowLongW(m_window, GWL_STYLE) & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0);
    const int extraWidth = roomWidth - (design.right - (overhead.right - overhead.left));
    const int extraHeight = roomHeight - (design.bottom - (overhead.bottom - overhead.top));
    SIZE extent = {};
    for (const auto& [control, row] : m_rows) {
        const ControlPlace place =
            grownPlace(*row, static_cast<int>(extraWidth / m_scale), static_cast<int>(extraHeight / m_scale));
        const RECT now = clientRect(control);
        const int width = row->kind == ControlKind::Label ? now.right - now.left : scaled(place.width, m_scale);
        const int height = row->kind == ControlKind::Label ? now.bottom - now.top : scaled(place.height, m_scale);
        const int left = scaled(place.left, m_scale);
        const int top = scaled(place.top, m_scale);
        if (now.left != left - m_scrolled.x || now.top != top - m_scrolled.y || now.right - now.left != width ||
            now.bottom - now.top != height) {
            MoveWindow(control, left - m_scrolled.x, top - m_scrolled.y, width, height, TRUE);
        }
        extent = {std::max<LONG>(extent.cx, left + width), std::max<LONG>(extent.cy, top + height)};
    }
    m_extent = extent;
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
    RECT place = firstPlace(m_scale, {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, workArea);
    // Where it stood when last closed, within today's work area.
    const std::optional<WindowPlace> kept = rememberedWindowPlace(*this);
    if (kept) {
        const WindowPlace fitted = fittedPlace(
            *kept, {workArea.left, workArea.top, workArea.right - workArea.left, workArea.bottom - workArea.top});
        place = {fitted.left, fitted.top, fitted.left + fitted.width, fitted.top + fitted.height};
    }
    SetWindowPos(m_window, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    int state = showCommand == SW_SHOWMAXIMIZED || showCommand == SW_SHOWMINNOACTIVE ? showCommand : SW_SHOWNORMAL;
    if (kept && kept->maximised && state == SW_SHOWNORMAL) {
        state = SW_SHOWMAXIMIZED;
    }
    ShowWindow(m_window, state);
    UpdateWindow(m_window);
    SetFocus(Txt2HtmButton);
}

int Tmainform::run()
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (preTranslate(message)) {
            continue;
        }
        if (!IsDialogMessageW(m_window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return 0;
}

bool Tmainform::preTranslate(MSG& message)
{
    return clickByAccessKey(message) || (m_shortcuts && TranslateAcceleratorW(m_window, m_shortcuts, &message));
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
        if (HIWORD(wParam) == EN_CHANGE && reinterpret_cast<HWND>(lParam) == SrcText) {
            updateTitle();
            return 0;
        }
        if (!lParam && chooseMenuItem(LOWORD(wParam))) { // a menu item or its shortcut
            return 0;
        }
        break;
    case WM_MENUCHAR:
        if (!(HIWORD(wParam) & MF_SYSMENU)) {
            return menuItemByKey(static_cast<wchar_t>(LOWORD(wParam)), reinterpret_cast<HMENU>(lParam));
        }
        break;
    case WM_INITMENUPOPUP:
        if (!HIWORD(lParam)) {
            refreshMenu(reinterpret_cast<HMENU>(wParam));
        }
        return 0;
    case WM_DRAWITEM:
        drawBitmapButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED && !m_rows.empty()) {
            layOutControls();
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
    case WM_CONTEXTMENU: // a right click on Txt2HtmButton or SrcText, or the menu key while one has the focus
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
    case WM_TIMER:
        fillMore(wParam);
        return 0;
    case PaneFilled: // for whoever waits for it
        return 0;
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
        // Where the window stood, for the next start; its normal place when it is maximised.
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof placement;
        if (!m_endingFromOutside && GetWindowPlacement(m_window, &placement)) {
            const RECT normal = placement.rcNormalPosition;
            rememberWindowPlace(*this, {normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top,
                                        placement.showCmd == SW_SHOWMAXIMIZED});
        }
        DestroyWindow(m_window);
    }
}

void Tmainform::fillMore(UINT_PTR timer)
{
    for (const Pane which : {Pane::Source, Pane::Result}) {
        if (fill(which).timer() != timer || !fill(which).filling()) {
            continue;
        }
        if (!fill(which).fillMore()) {
            m_commands.run([] { throw PaneError::capacity(); });
        } else if (!fill(which).filling()) {
            PostMessageW(m_window, PaneFilled, static_cast<WPARAM>(which), 0);
        }
    }
}

void Tmainform::openGivenFile(const std::wstring& path)
{
    wchar_t full[MAX_PATH * 4] = {};
    const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(std::size(full)), full, nullptr);
    const std::string absolute = utf8(length > 0 && length < std::size(full) ? std::wstring(full) : path);
    m_commands.run([&] { m_commands.openGivenFile(absolute); });
}

void Tmainform::setWindowLanguage(std::optional<Language> language)
{
    rememberLanguage(*this, language);
    showNotice(std::string(wordsFor(language.value_or(systemWindowLanguage())).languageChosenNotice));
}

void Tmainform::setModernPage(bool modern)
{
    m_modernPage = modern;
    rememberPageStyle(*this, modern ? OutputFormat::Modern : OutputFormat::Classic);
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

// While a pane fills, and after a part it could not take, the commands work on the whole text given.
std::string Tmainform::paneText(Pane which) const
{
    const PaneFill& filled = fill(which);
    return utf8(filled.filling() || filled.stalled() ? filled.text() : windowText(pane(which)));
}

void Tmainform::setPaneText(Pane which, const std::string& text)
{
    if (!fill(which).start(wide(text))) {
        throw PaneError::capacity();
    }
    SendMessageW(pane(which), EM_SETMODIFY, FALSE, 0);
}

bool Tmainform::paneChanged(Pane which) const
{
    const PaneFill& filled = fill(which);
    return !filled.filling() && !filled.stalled() && SendMessageW(pane(which), EM_GETMODIFY, 0, 0) != 0;
}

void Tmainform::setPaneUnchanged(Pane which)
{
    SendMessageW(pane(which), EM_SETMODIFY, FALSE, 0);
}

void Tmainform::setPaneReadOnly(Pane which, bool readOnly)
{
    if (fill(which).filling() || fill(which).stalled()) {
        fill(which).setReadOnlyAfter(readOnly);
    } else {
        SendMessageW(pane(which), EM_SETREADONLY, readOnly, 0);
    }
}

// The rest of a pane's fill at once, for a step that needs the whole text in the control.
void Tmainform::finishFill(Pane which)
{
    if (!fill(which).filling()) {
        return;
    }
    if (!fill(which).finish()) {
        throw PaneError::capacity();
    }
    PostMessageW(m_window, PaneFilled, static_cast<WPARAM>(which), 0);
}

void Tmainform::insertAtCaret(Pane which, const std::string& text)
{
    finishFill(which); // what goes in must go into the whole text
    SendMessageW(pane(which), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide(text).c_str()));
    SetFocus(pane(which));
}

void Tmainform::moveCaretToLine(Pane which, std::uint64_t line)
{
    finishFill(which); // the line may be in what is still to come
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
    return Registry().remembered(name);
}

void Tmainform::remember(const std::string& name, const std::string& value)
{
    Registry().remember(name, value);
}

OutputFormat Tmainform::pageStyle() const
{
    return m_modernPage ? OutputFormat::Modern : OutputFormat::Classic;
}

bool Tmainform::openInDefaultBrowser(const std::string& page)
{
    if (m_openPage) {
        return m_openPage(page);
    }
    wchar_t full[MAX_PATH * 4] = {};
    const std::wstring name = wide(page);
    const DWORD length = GetFullPathNameW(name.c_str(), static_cast<DWORD>(std::size(full)), full, nullptr);
    const std::wstring path = length > 0 && length < std::size(full) ? full : name;
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteW(m_window, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

} // namespace orbelin::win32
