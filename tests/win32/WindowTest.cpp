// The Win32 window in process, driven through its messages as a click would (WM_COMMAND); boxes are
// answered by a watcher thread the way a user would press their buttons.
#include "LineEndRoutes.h"
#include "Settings.h"
#include "TestSupport.h"
#include "TextBox.h"
#include "Tmainform.h"
#include "commands/Launcher.h"
#include "commands/Notices.h"
#include "commands/PaneText.h"
#include "commands/Words.h"
#include "convert/results/ResultCode.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

using namespace orbelin;
using orbelin::win32::Tmainform;

namespace {

std::string textOf(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

struct Box
{
    std::string title;
    std::string text;
    RECT frame;             // where the box stood when it was answered
    bool buttonsFit = true; // each button's caption, measured in its font, fits within it
};

// Whether every button of a box is wide enough for its caption and a margin on each side.
bool buttonsFitTheirCaptions(HWND box)
{
    for (const int id : {IDOK, IDYES, IDNO, IDCANCEL}) {
        const HWND button = GetDlgItem(box, id);
        if (!button || !IsWindowVisible(button)) {
            continue;
        }
        std::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(button)) + 1, L'\0');
        caption.resize(
            static_cast<std::size_t>(GetWindowTextW(button, caption.data(), static_cast<int>(caption.size()))));
        HDC dc = GetDC(button);
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)));
        SIZE size = {};
        GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(button, dc);
        RECT client = {};
        GetClientRect(button, &client);
        if (size.cx + 4 > client.right) {
            return false;
        }
    }
    return true;
}

// Watches the test's thread for message boxes and presses one button of each: `button` (IDOK for
// notices, IDYES/IDNO/IDCANCEL for the questions' first, second and third answer).
class BoxCloser
{
public:
    // The text box, when one comes, gets `typed` and OK.
    explicit BoxCloser(int button = IDOK, std::wstring typed = {})
        : m_button(button), m_typed(std::move(typed)), m_thread(GetCurrentThreadId())
    {
        m_watcher = std::thread([this] { watch(); });
    }
    ~BoxCloser()
    {
        m_stop = true;
        m_watcher.join();
    }
    std::vector<Box> boxes()
    {
        const std::lock_guard lock(m_mutex);
        return m_boxes;
    }

private:
    void watch()
    {
        while (!m_stop) {
            EnumThreadWindows(m_thread, &BoxCloser::visit, reinterpret_cast<LPARAM>(this));
            Sleep(20);
        }
    }
    static BOOL CALLBACK visit(HWND window, LPARAM self)
    {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        auto* closer = reinterpret_cast<BoxCloser*>(self);
        if (std::wstring(name) != L"#32770" || !IsWindowVisible(window)) {
            return TRUE;
        }
        // Answered once active: the box has been placed then (the window places its boxes as they are
        // activated). Without a window manager Wine now and then never activates one; such a box is
        // answered after a while all the same, so that the test goes on instead of waiting for ever.
        GUITHREADINFO thread = {};
        thread.cbSize = sizeof thread;
        GetGUIThreadInfo(closer->m_thread, &thread);
        const ULONGLONG now = GetTickCount64();
        const ULONGLONG seen = closer->m_seen.try_emplace(window, now).first->second;
        if (thread.hwndActive != window && now - seen < InactiveGrace) {
            return TRUE;
        }
        closer->m_seen.erase(window);
        RECT frame = {};
        GetWindowRect(window, &frame);
        {
            const std::lock_guard lock(closer->m_mutex);
            closer->m_boxes.push_back(
                {textOf(window), textOf(GetDlgItem(window, 0xFFFF)), frame, buttonsFitTheirCaptions(window)});
        }
        if (const HWND text = GetDlgItem(window, win32::TextBoxEdit)) {
            SetWindowTextW(text, closer->m_typed.c_str());
        }
        const int button = GetDlgItem(window, closer->m_button) ? closer->m_button : IDOK;
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        return TRUE;
    }

    static constexpr ULONGLONG InactiveGrace = 3000; // milliseconds

    int m_button;
    std::wstring m_typed;
    DWORD m_thread;
    std::atomic<bool> m_stop = false;
    std::mutex m_mutex;
    std::vector<Box> m_boxes;
    std::map<HWND, ULONGLONG> m_seen; // boxes shown but not yet active, with when they were first seen
    std::thread m_watcher;
};

// Answers the boxes of the test's thread in turn, as a script says: each step types into a text box
// (when it is one) and presses a button of the box that comes next.
class ScriptedBoxes
{
public:
    struct Step
    {
        bool textBox;
        std::wstring typed;
        int button;
    };
    explicit ScriptedBoxes(std::vector<Step> steps) : m_steps(std::move(steps)), m_thread(GetCurrentThreadId())
    {
        m_watcher = std::thread([this] {
            while (!m_stop) {
                EnumThreadWindows(m_thread, &ScriptedBoxes::visit, reinterpret_cast<LPARAM>(this));
                Sleep(20);
            }
        });
    }
    ~ScriptedBoxes()
    {
        m_stop = true;
        m_watcher.join();
    }
    std::vector<std::string> texts()
    {
        const std::lock_guard lock(m_mutex);
        return m_texts;
    }

private:
    static BOOL CALLBACK visit(HWND window, LPARAM self)
    {
        auto* script = reinterpret_cast<ScriptedBoxes*>(self);
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        const std::lock_guard lock(script->m_mutex);
        if (std::wstring(name) != L"#32770" || !IsWindowVisible(window) || !IsWindowEnabled(window) ||
            script->m_next >= script->m_steps.size()) {
            return TRUE;
        }
        const Step& step = script->m_steps[script->m_next];
        const HWND edit = GetDlgItem(window, win32::TextBoxEdit);
        if ((edit != nullptr) != step.textBox) {
            return TRUE;
        }
        ++script->m_next;
        script->m_texts.push_back(textOf(GetDlgItem(window, step.textBox ? win32::TextBoxPrompt : 0xFFFF)));
        if (edit && !step.typed.empty()) {
            SetWindowTextW(edit, step.typed.c_str());
        }
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(step.button, BN_CLICKED), 0);
        return FALSE;
    }

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    DWORD m_thread;
    std::atomic<bool> m_stop = false;
    std::mutex m_mutex;
    std::vector<std::string> m_texts;
    std::thread m_watcher;
};

struct MenuItem
{
    std::string text;
    bool checked;
};

// Picks an item of the next popup menu of the test's thread with the keyboard, and notes its items:
// `presses` presses of `key` (VK_DOWN from the top, separators passed over; VK_UP from the bottom).
// It acts when the menu's loop first waits for input, which its owner learns by WM_ENTERIDLE: the
// menu is shown then and takes keys, whatever else the thread was doing.
class MenuPicker
{
public:
    explicit MenuPicker(int presses = 1, WPARAM key = VK_DOWN) : m_presses(presses), m_key(key)
    {
        s_picker = this;
        m_hook = SetWindowsHookExW(WH_CALLWNDPROC, &MenuPicker::sent, nullptr, GetCurrentThreadId());
    }
    ~MenuPicker()
    {
        UnhookWindowsHookEx(m_hook);
        s_picker = nullptr;
    }
    std::vector<MenuItem> items() const { return m_items; }

private:
    static LRESULT CALLBACK sent(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && s_picker && !s_picker->m_picked && message->message == WM_ENTERIDLE &&
            message->wParam == MSGF_MENU && message->lParam) {
            s_picker->pick(reinterpret_cast<HWND>(message->lParam));
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    void pick(HWND popup)
    {
        const auto menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
        // A menu window without items is none of ours yet (Wine's menu windows come and go).
        if (!menu || GetMenuItemCount(menu) <= 0) {
            return;
        }
        m_picked = true;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            wchar_t text[64] = {};
            GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            const std::u16string_view utf16(reinterpret_cast<const char16_t*>(text), wcslen(text));
            m_items.push_back(
                {utf16ToUtf8(utf16), (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0});
        }
        for (int i = 0; i < m_presses; ++i) {
            PostMessageW(popup, WM_KEYDOWN, m_key, 0);
        }
        PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
    }

    static inline MenuPicker* s_picker = nullptr;
    int m_presses;
    WPARAM m_key;
    HHOOK m_hook = nullptr;
    bool m_picked = false;
    std::vector<MenuItem> m_items;
};

// Runs what the window posted to itself.
void pumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void click(Tmainform& window, HWND button)
{
    SendMessageW(window.handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

RECT clientRect(HWND control)
{
    RECT rect = {};
    GetWindowRect(control, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The window keeps its choices under HKEY_CURRENT_USER, which the tests' processes share: each test
// gets a key of its own in its place.
class PrivateCurrentUser
{
public:
    PrivateCurrentUser() : m_name(L"Software\\OrbelinTests\\" + std::to_wstring(GetCurrentProcessId()))
    {
        RegCreateKeyExW(HKEY_CURRENT_USER, m_name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key, nullptr);
        RegOverridePredefKey(HKEY_CURRENT_USER, m_key);
    }
    ~PrivateCurrentUser()
    {
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        RegCloseKey(m_key);
        RegDeleteTreeW(HKEY_CURRENT_USER, m_name.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\OrbelinTests"); // once the last test's is gone
    }

private:
    std::wstring m_name;
    HKEY m_key = nullptr;
};

class Win32WindowTest : public ::testing::Test
{
protected:
    Win32WindowTest() { window.show(SW_SHOWNORMAL); }
    // The quit request a window of an earlier test posted when destroyed would end every box at once.
    static bool dropQuitRequests()
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        return true;
    }
    bool m_dropped = dropQuitRequests();
    PrivateCurrentUser m_settings;
    Tmainform window{GetModuleHandleW(nullptr)};
};

TEST_F(Win32WindowTest, StartsCentredWithTheLayoutTable)
{
    RECT frame = {};
    GetWindowRect(window.handle(), &frame);
    EXPECT_EQ(frame.left, std::max(0, (GetSystemMetrics(SM_CXSCREEN) - 592) / 2));
    EXPECT_EQ(frame.top, std::max(0, (GetSystemMetrics(SM_CYSCREEN) - 457) / 2));
    EXPECT_EQ(frame.right - frame.left, 592);
    EXPECT_EQ(frame.bottom - frame.top, 457);
    EXPECT_EQ(textOf(window.handle()), "Orbelin ver 1.00");

    const double scale = window.layoutScale();
    const std::pair<HWND, const ControlLayout*> controls[] = {
        {window.Label1, &form::Label1},           {window.Label3, &form::Label3},
        {window.Label2, &form::Label2},           {window.Txt2HtmButton, &form::Txt2HtmButton},
        {window.HtmText, &form::HtmText},         {window.OpenFileButton, &form::OpenFileButton},
        {window.SrcText, &form::SrcText},         {window.ExecButton, &form::ExecButton},
        {window.CloseButton, &form::CloseButton}, {window.spravka, &form::spravka},
        {window.BitBtn1, &form::BitBtn1},
    };
    for (const auto& [control, row] : controls) {
        SCOPED_TRACE(row->name);
        const RECT rect = clientRect(control);
        EXPECT_EQ(rect.left, std::lround(row->left * scale));
        EXPECT_EQ(rect.top, std::lround(row->top * scale));
        if (row->kind != ControlKind::Label) {
            EXPECT_EQ(rect.right - rect.left, std::lround(row->width * scale));
            EXPECT_EQ(rect.bottom - rect.top, std::lround(row->height * scale));
        }
        EXPECT_EQ(textOf(control), captionOf(*row));
    }
    EXPECT_EQ(GetFocus(), window.Txt2HtmButton);
}

// At 125 % and 150 % the frame grows with the controls, within the work area.
TEST_F(Win32WindowTest, TheFrameGrowsWithTheControlsWithinTheWorkArea)
{
    const struct
    {
        const char* name;
        double scale;
        SIZE screen;
        RECT workArea;
        RECT place;
    } cases[] = {
        {"96 dpi, 1024 x 768", 1.0, {1024, 768}, {0, 0, 1024, 768}, {216, 155, 216 + 592, 155 + 457}},
        {"120 dpi, 1366 x 768, taskbar", 1.25, {1366, 768}, {0, 0, 1366, 728}, {313, 98, 313 + 740, 98 + 571}},
        {"144 dpi, 1920 x 1080", 1.5, {1920, 1080}, {0, 0, 1920, 1040}, {516, 197, 516 + 888, 197 + 686}},
        {"144 dpi, 1280 x 720: as high as the work area",
         1.5,
         {1280, 720},
         {0, 0, 1280, 680},
         {196, 0, 196 + 888, 680}},
        {"taskbar at the top", 1.0, {800, 480}, {0, 40, 800, 480}, {104, 40, 104 + 592, 40 + 440}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT place = Tmainform::firstPlace(c.scale, c.screen, c.workArea);
        EXPECT_EQ(place.left, c.place.left);
        EXPECT_EQ(place.top, c.place.top);
        EXPECT_EQ(place.right, c.place.right);
        EXPECT_EQ(place.bottom, c.place.bottom);
    }
}

TEST_F(Win32WindowTest, TabRunsInTheTablesOrderAndRoundAgain)
{
    // Top to bottom, left to right.
    const HWND order[] = {window.spravka,    window.BitBtn1,       window.OpenFileButton,
                          window.SrcText,    window.Txt2HtmButton, window.HtmText,
                          window.ExecButton, window.CloseButton,   window.spravka};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        EXPECT_EQ(GetNextDlgTabItem(window.handle(), order[i], FALSE), order[i + 1]) << i;
    }
}

TEST_F(Win32WindowTest, RussianExamplesOpenAndCreateByteForByte)
{
    for (const char* example : {"russian-cp1251", "russian-utf8"}) {
        SCOPED_TRACE(example);
        test::TempDir dir;
        const std::string source = test::readBytes(std::string(ORBELIN_EXAMPLES) + "/" + example + ".txt");
        const std::string file = dir.path(std::string(example) + ".txt");
        test::writeBytes(file, source);
        const std::u16string path = utf8ToUtf16(file);
        BoxCloser closer;
        window.openGivenFile(std::wstring(path.begin(), path.end()));
        EXPECT_TRUE(textOf(window.SrcText).starts_with("Столицы и реки"));
        click(window, window.Txt2HtmButton);
        EXPECT_TRUE(closer.boxes().empty()) << closer.boxes().front().text;
        EXPECT_EQ(test::readBytes(file), source);
        const std::string page = test::readBytes(dir.path(std::string(example) + ".htm"));
        EXPECT_TRUE(page.ends_with("</HTML>\r\n"));
        EXPECT_TRUE(textOf(window.HtmText).starts_with("<HTML>\r\n"));
        EXPECT_NE(textOf(window.HtmText).find("Столицы и реки"), std::string::npos);
    }
}

// A UTF-16 file with LF line ends goes back as it came; a file with a NUL byte shows read-only, is
// never written back, and is loaded again when the window is activated after it was mended.
TEST_F(Win32WindowTest, FilesKeepEveryByteAndANulFileIsNeverWritten)
{
    test::TempDir dir;
    const auto open = [&](const std::string& file) {
        const std::u16string path = utf8ToUtf16(file);
        window.openGivenFile(std::wstring(path.begin(), path.end()));
    };
    const std::string utf16("\xFF\xFE\x22\x04\x35\x04\x41\x04\x42\x04\n\0?\0Q\0\n\0", 18);
    test::writeBytes(dir.path("utf16.txt"), utf16);
    {
        BoxCloser closer;
        open(dir.path("utf16.txt"));
        EXPECT_EQ(textOf(window.SrcText), "\uFEFFТест\r\n?Q\r\n");
        click(window, window.Txt2HtmButton);
    }
    EXPECT_EQ(test::readBytes(dir.path("utf16.txt")), utf16);

    // Not "nul.txt": that name is the NUL device on Windows.
    const std::string nul("T\r\n?Q\0rest\r\n", 11);
    test::writeBytes(dir.path("zero.txt"), nul);
    BoxCloser closer;
    open(dir.path("zero.txt"));
    EXPECT_NE(GetWindowLongW(window.SrcText, GWL_STYLE) & ES_READONLY, 0);
    EXPECT_EQ(textOf(window.SrcText), "T\r\n?Q␀rest\r\n");
    click(window, window.Txt2HtmButton);
    EXPECT_EQ(test::readBytes(dir.path("zero.txt")), nul);
    EXPECT_FALSE(std::filesystem::exists(dir.path("zero.htm")));

    test::writeBytes(dir.path("zero.txt"), "T\r\n?Q\r\n");
    SendMessageW(window.handle(), WM_ACTIVATE, WA_ACTIVE, 0); // back from the editor that mended it
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    EXPECT_EQ(GetWindowLongW(window.SrcText, GWL_STYLE) & ES_READONLY, 0);
    EXPECT_EQ(textOf(window.SrcText), "T\r\n?Q\r\n");
    const std::vector<Box> boxes = closer.boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_TRUE(boxes[0].text.starts_with("Файл zero.txt открыт только для чтения")) << boxes[0].text;
    EXPECT_TRUE(boxes[1].text.starts_with("Файл zero.txt открыт только для чтения")) << boxes[1].text;
    EXPECT_EQ(boxes[2].text, "Файл zero.txt изменён другой программой и загружен в окно заново.");
}

// A file renamed while the window shows it is not written again under its old name; a save that
// fails offers another place in the same box, after the system's message and what to do.
TEST_F(Win32WindowTest, ARenamedFileAsksWhereToSaveAndAFailedSaveOffersAnotherPlace)
{
    test::TempDir dir;
    const std::string quiz = dir.path("quiz.txt");
    test::writeBytes(quiz, "Capitals\r\n?France\r\n+Paris\r\nLyon\r\n");
    const std::u16string path = utf8ToUtf16(quiz);
    window.openGivenFile(std::wstring(path.begin(), path.end()));
    SendMessageW(window.SrcText, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"Edited "));
    std::filesystem::rename(quiz, dir.path("renamed.txt"));
    {
        BoxCloser closer(IDNO); // "Отмена"
        click(window, window.Txt2HtmButton);
        const std::vector<Box> boxes = closer.boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].text.starts_with("Файла quiz.txt больше нет там, откуда он открыт")) << boxes[0].text;
    }
    EXPECT_FALSE(std::filesystem::exists(quiz));

    // A folder took the file's name: nothing can be written there.
    std::filesystem::create_directory(quiz);
    BoxCloser closer(IDNO);
    click(window, window.Txt2HtmButton);
    const std::vector<Box> boxes = closer.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    const std::string shown = boxes[0].text;
    EXPECT_TRUE(
        shown.starts_with("Cannot create file " + std::filesystem::path(quiz).make_preferred().string() + ".\r\nФайл "))
        << shown;
    EXPECT_TRUE(shown.ends_with("Сохранить текст в другом месте?")) << shown;
    EXPECT_TRUE(textOf(window.SrcText).starts_with("Edited Capitals"));
}

TEST_F(Win32WindowTest, NoticesShowInBoxesCaptionedWithTheTitle)
{
    BoxCloser closer;
    click(window, window.spravka);
    click(window, window.BitBtn1);
    const std::vector<Box> boxes = closer.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].text.starts_with("Преобразование текстового файла"));
    EXPECT_NE(boxes[1].text.find("Orbelin"), std::string::npos);
    EXPECT_EQ(boxes[0].title, "win32_window_tests"); // the title rule on win32_window_tests.exe
    EXPECT_TRUE(IsWindow(window.handle()));
}

// The system centres its boxes on the work area of the owner's monitor (which on this Xvfb is the
// whole screen); notices go to the centre of the screen, as the window itself does.
TEST_F(Win32WindowTest, NoticesAreCentredOnTheScreen)
{
    SetWindowPos(window.handle(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    BoxCloser closer;
    click(window, window.spravka);
    const std::vector<Box> boxes = closer.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    const RECT& notice = boxes[0].frame;
    EXPECT_EQ(notice.left, std::max(0L, (GetSystemMetrics(SM_CXSCREEN) - (notice.right - notice.left)) / 2));
    EXPECT_EQ(notice.top, std::max(0L, (GetSystemMetrics(SM_CYSCREEN) - (notice.bottom - notice.top)) / 2));
}

TEST_F(Win32WindowTest, ModernPageIsACheckItemOfCreatesContextMenuRememberedBetweenRuns)
{
    Tmainform first{GetModuleHandleW(nullptr)};
    first.show(SW_SHOWNORMAL);
    EXPECT_FALSE(first.modernPage());
    const HWND button = first.Txt2HtmButton;
    // A right click, then the menu key (as the system reports it: no place): each shows the item as
    // it stands and toggles it.
    for (const bool checkedBefore : {false, true}) {
        SCOPED_TRACE(checkedBefore);
        MenuPicker picker;
        if (!checkedBefore) {
            SendMessageW(button, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
            SendMessageW(button, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
        } else {
            SendMessageW(button, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(button), -1);
        }
        pumpMessages();
        const std::vector<MenuItem> items = picker.items();
        ASSERT_EQ(items.size(), 9u); // the page style, shuffling, the language, a separator, the exports, the results
        EXPECT_EQ(items[0].text, "Современная страница");
        EXPECT_EQ(items[1].text, "Перемешивать ответы");
        EXPECT_EQ(items[2].text, "Язык окна"); // the window language submenu
        EXPECT_EQ(items[0].checked, checkedBefore);
        EXPECT_EQ(first.modernPage(), !checkedBefore);
        EXPECT_EQ(Tmainform(GetModuleHandleW(nullptr)).modernPage(), !checkedBefore); // the next run's window
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Orbelin\\Orbelin\\page", 0, KEY_READ, &key),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
}

// The exports follow the page style in the same menu: each saves the file, writes beside it and says
// where.
TEST_F(Win32WindowTest, ExportsFollowThePageStyleInCreatesContextMenu)
{
    test::TempDir dir;
    const std::string file = dir.path("capitals.txt");
    test::writeBytes(file, test::readBytes(std::string(ORBELIN_EXAMPLES) + "/capitals.txt"));
    const std::u16string path = utf8ToUtf16(file);
    window.openGivenFile(std::wstring(path.begin(), path.end()));
    const std::vector<std::pair<std::string, std::string>> exports = {
        {"Экспорт для Moodle (GIFT)…", "capitals.gift.txt"},
        {"Экспорт для Moodle (XML)…", "capitals.moodle.xml"},
        {"Экспорт QTI (Canvas, Brightspace, Blackboard)…", "capitals.qti.zip"},
        {"Экспорт SCORM…", "capitals.scorm.zip"},
    };
    for (std::size_t i = 0; i < exports.size(); ++i) {
        const auto& [caption, written] = exports[i];
        SCOPED_TRACE(caption);
        BoxCloser closer;
        // The page style, shuffling (grayed), the language submenu, then the exports.
        MenuPicker picker(static_cast<int>(i) + 4);
        SendMessageW(window.Txt2HtmButton, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window.Txt2HtmButton), -1);
        pumpMessages();
        const std::vector<MenuItem> items = picker.items();
        ASSERT_EQ(items.size(), 9u);
        EXPECT_EQ(items[4 + i].text, caption);
        const std::vector<Box> boxes = closer.boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].text.starts_with("Экспорт записан в файл\r\n")) << boxes[0].text;
        EXPECT_NE(boxes[0].text.find(written), std::string::npos) << boxes[0].text;
        EXPECT_TRUE(std::filesystem::exists(dir.path(written)));
    }
    EXPECT_FALSE(window.modernPage());
    EXPECT_FALSE(std::filesystem::exists(dir.path("capitals.htm")));
}

// "Результаты класса…" after the exports: the codes pasted into the text box, marked against the
// question file, the results written beside it, where they went said, and the report started.
TEST_F(Win32WindowTest, ClassResultsFromPastedCodesOpenTheReport)
{
    test::TempDir dir;
    const std::string file = dir.path("capitals.txt");
    test::writeBytes(file, test::readBytes(std::string(ORBELIN_EXAMPLES) + "/capitals.txt"));
    const TestKey key = test::keyOf(file);
    std::vector<CodedAnswer> answers(key.slots().size());
    const std::string code = resultCode(key.test, "Ann", key.slots(), {1, answers});
    const std::u16string path = utf8ToUtf16(file);
    window.openGivenFile(std::wstring(path.begin(), path.end()));
    std::vector<std::string> started;
    window.setProgramStarter([&](const std::string& commandLine) {
        started.push_back(commandLine);
        return ProgramStarted;
    });
    std::vector<std::string> opened; // where Internet Explorer is not, the default browser
    window.setPageOpener([&](const std::string& page) {
        opened.push_back(page);
        return true;
    });
    const bool explorer = GetFileAttributesW(L"c:\\progra~1\\intern~1\\iexplore.exe") != INVALID_FILE_ATTRIBUTES;
    const std::u16string typed = utf8ToUtf16("Ann\t" + code + "\r\nBo\r\n");
    BoxCloser closer(IDNO, std::wstring(typed.begin(), typed.end())); // the second answer: paste
    MenuPicker picker(8); // the page style, shuffling (grayed), the language, the four exports, the results
    SendMessageW(window.Txt2HtmButton, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window.Txt2HtmButton), -1);
    pumpMessages();
    const std::vector<MenuItem> items = picker.items();
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items.back().text, "Результаты класса…");
    const std::vector<Box> boxes = closer.boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_TRUE(boxes[0].text.starts_with("Откуда взять коды результатов учеников?")) << boxes[0].text;
    EXPECT_TRUE(boxes[0].buttonsFit) << "«Файл с кодами…», «Вставить коды…» and «Отмена» whole";
    EXPECT_EQ(boxes[1].text, "Вставьте коды учеников, по строке на ученика: «Имя: КОД».");
    EXPECT_EQ(boxes[2].text, "Результаты класса записаны в файлы\r\n" + dir.path("capitals-results.csv") + "\r\n" +
                                 dir.path("capitals-results.htm") +
                                 "\r\n\r\nПринято кодов: 1. Добавлено в класс: новых учеников 1, заменено кодов 0, "
                                 "уже были 0; в классе учеников: 1, их коды хранятся в " +
                                 dir.path("capitals-codes.txt") +
                                 "\r\n\r\nПроверьте эти строки:\r\n"
                                 "строка 2: нет кода после имени (пишите: Имя: КОД)");
    EXPECT_TRUE(test::readBytes(dir.path("capitals-results.csv")).find("\"Ann\",0,") != std::string::npos);
    const std::string report = dir.path("capitals-results.htm");
    EXPECT_EQ(started,
              explorer ? std::vector<std::string>{std::string(BrowserPath) + report} : std::vector<std::string>{});
    EXPECT_EQ(opened, explorer ? std::vector<std::string>{} : std::vector<std::string>{report});
}

// The line-end table's row for this window, once: a file whose lines end in LF gives the command
// line's pages and exports byte for byte, and a pupil's code from its modern page is accepted.
TEST_F(Win32WindowTest, AnLfFileGivesTheCommandLinesPagesAndCodes)
{
    test::TempDir dir;
    const std::string file = dir.path("lf.txt");
    test::writeBytes(file, test::lineEndForm("LF").bytes);
    const test::OutputBytes commandLine = test::commandLineOutputs(file);
    const std::u16string path = utf8ToUtf16(file);
    window.openGivenFile(std::wstring(path.begin(), path.end()));
    window.setProgramStarter([](const std::string&) { return ProgramStarted; });
    int nextExport = 0;
    for (const test::RouteOutput& output : test::routeOutputs()) {
        SCOPED_TRACE(output.name);
        BoxCloser closer; // the checker's notices
        if (output.style == OutputFormat::Classic || output.style == OutputFormat::Modern) {
            window.setModernPage(output.style == OutputFormat::Modern);
            click(window, window.Txt2HtmButton);
        } else {
            // The page style, shuffling, the language submenu, then the exports.
            MenuPicker picker(4 + nextExport++);
            SendMessageW(window.Txt2HtmButton, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window.Txt2HtmButton), -1);
            pumpMessages();
        }
        EXPECT_EQ(test::firstDifference(test::writtenBytes(file, output), commandLine.at(output.name)), "");
    }
    window.setModernPage(false);
    const std::string code = test::rightAnswersCodeLine(test::writtenBytes(file, test::routeOutputs()[1]), "Ann");
    const std::u16string typed = utf8ToUtf16(code);
    BoxCloser closer(IDNO, std::wstring(typed.begin(), typed.end())); // the second answer: paste
    MenuPicker picker(8);
    SendMessageW(window.Txt2HtmButton, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window.Txt2HtmButton), -1);
    pumpMessages();
    EXPECT_TRUE(test::writtenResults(file).ends_with(test::rightAnswersRow("Ann"))) << test::writtenResults(file);
}

// The source pane's context menu: the edit control's items, then the picture, which a new test
// cannot take yet.
TEST_F(Win32WindowTest, SourcePanesContextMenuInsertsAPictureOnceTheTestIsSaved)
{
    window.show(SW_SHOWNORMAL);
    MenuPicker picker(1, VK_UP);
    BoxCloser closer;
    SendMessageW(window.SrcText, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window.SrcText), -1);
    pumpMessages();
    const std::vector<MenuItem> items = picker.items();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().text, "Отменить");
    EXPECT_EQ(items.back().text, "Вставить рисунок…");
    const std::vector<Box> boxes = closer.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.starts_with("Сначала сохраните тест")) << boxes[0].text;
    EXPECT_EQ(textOf(window.SrcText), "");
}

TEST_F(Win32WindowTest, CreateWritesTheModernPageWhenChosen)
{
    window.setModernPage(true);
    test::TempDir dir;
    const std::string file = dir.path("capitals.txt");
    test::writeBytes(file, test::readBytes(std::string(ORBELIN_EXAMPLES) + "/russian-utf8.txt"));
    const std::u16string path = utf8ToUtf16(file);
    BoxCloser closer;
    window.openGivenFile(std::wstring(path.begin(), path.end()));
    click(window, window.Txt2HtmButton);
    window.setModernPage(false);
    EXPECT_TRUE(test::readBytes(dir.path("capitals.htm")).starts_with("<!DOCTYPE html>"));
    EXPECT_TRUE(textOf(window.HtmText).starts_with("<!DOCTYPE html>"));
}

// Centred across the monitor that holds the window, a third of the free height above it.
TEST_F(Win32WindowTest, OpenDialogStandsCentredWithAThirdOfTheFreeHeightAbove)
{
    SetWindowPos(window.handle(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    test::TempDir dir; // the cancelled dialog's notice is followed by a save to test.txt here
    wchar_t before[MAX_PATH * 4] = {};
    GetCurrentDirectoryW(static_cast<DWORD>(std::size(before)), before);
    const std::u16string folder = utf8ToUtf16(dir.path(""));
    SetCurrentDirectoryW(std::wstring(folder.begin(), folder.end()).c_str());
    BoxCloser closer(IDCANCEL);
    click(window, window.OpenFileButton);
    SetCurrentDirectoryW(before);
    const std::vector<Box> boxes = closer.boxes();
    ASSERT_EQ(boxes.size(), 2u); // the dialog, the notice
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window.handle(), MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    const RECT& dialog = boxes[0].frame;
    EXPECT_EQ(dialog.left, area.left + std::max(0L, (area.right - area.left - (dialog.right - dialog.left)) / 2));
    EXPECT_EQ(dialog.top, area.top + std::max(0L, (area.bottom - area.top - (dialog.bottom - dialog.top)) / 3));
}

TEST_F(Win32WindowTest, AClientAreaSmallerThanTheControlsScrollsToThemAll)
{
    const HWND controls[] = {window.Label1,      window.Label3,         window.Label2,  window.Txt2HtmButton,
                             window.HtmText,     window.OpenFileButton, window.SrcText, window.ExecButton,
                             window.CloseButton, window.spravka,        window.BitBtn1};
    SIZE extent = {};
    for (HWND control : controls) {
        const RECT rect = clientRect(control);
        extent = {std::max(extent.cx, rect.right), std::max(extent.cy, rect.bottom)};
    }
    const RECT designPlace = clientRect(window.Txt2HtmButton);
    const auto bars = [&] { return GetWindowLongW(window.handle(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL); };
    EXPECT_EQ(bars(), 0);

    SetWindowPos(window.handle(), nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(bars(), WS_HSCROLL | WS_VSCROLL);
    SendMessageW(window.handle(), WM_HSCROLL, SB_BOTTOM, 0);
    SendMessageW(window.handle(), WM_VSCROLL, SB_BOTTOM, 0);
    RECT client = {};
    GetClientRect(window.handle(), &client);
    RECT reached = {};
    for (HWND control : controls) {
        const RECT rect = clientRect(control);
        reached = {0, 0, std::max(reached.right, rect.right), std::max(reached.bottom, rect.bottom)};
    }
    EXPECT_EQ(reached.right, client.right); // the far edges of the controls at the client area's
    EXPECT_EQ(reached.bottom, client.bottom);
    EXPECT_EQ(clientRect(window.Txt2HtmButton).left, designPlace.left - (extent.cx - client.right));

    SetWindowPos(window.handle(), nullptr, 0, 0, 592, 457, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(bars(), 0);
    const RECT back = clientRect(window.Txt2HtmButton);
    EXPECT_EQ(back.left, designPlace.left);
    EXPECT_EQ(back.top, designPlace.top);
    ShowWindow(window.handle(), SW_MAXIMIZE);
    EXPECT_EQ(bars(), 0);
    EXPECT_EQ(clientRect(window.Txt2HtmButton).left, designPlace.left);
    EXPECT_GE(clientRect(window.Txt2HtmButton).top, designPlace.top); // below a source pane grown taller
}

// A larger window gives its panes the room: the source pane half of the new height, the result pane
// the rest, both the new width; the bottom row moves down.
TEST_F(Win32WindowTest, PanesGrowWithTheWindow)
{
    const RECT source = clientRect(window.SrcText);
    const RECT result = clientRect(window.HtmText);
    const RECT close = clientRect(window.CloseButton);
    RECT frame = {};
    GetWindowRect(window.handle(), &frame);
    SetWindowPos(window.handle(), nullptr, 0, 0, frame.right - frame.left + 200, frame.bottom - frame.top + 300,
                 SWP_NOMOVE | SWP_NOZORDER);
    const auto closeTo = [](LONG got, LONG wanted) { return std::abs(got - wanted) <= 2; };
    const RECT grownSource = clientRect(window.SrcText);
    const RECT grownResult = clientRect(window.HtmText);
    EXPECT_TRUE(closeTo(grownSource.right - grownSource.left, source.right - source.left + 200));
    EXPECT_TRUE(closeTo(grownSource.bottom - grownSource.top, source.bottom - source.top + 150));
    EXPECT_TRUE(closeTo(grownResult.top, result.top + 150));
    EXPECT_TRUE(closeTo(grownResult.bottom, result.bottom + 300));
    EXPECT_TRUE(closeTo(clientRect(window.CloseButton).top, close.top + 300));
    EXPECT_EQ(clientRect(window.CloseButton).left, close.left);
    EXPECT_EQ(GetWindowLongW(window.handle(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
    EXPECT_TRUE(GetWindowLongW(window.SrcText, GWL_STYLE) & WS_VSCROLL);
}

// The menu bar is the commands' table; each menu is filled afresh as it opens, and its items run
// their commands.
TEST_F(Win32WindowTest, MenuBarIsTheCommandsTableAndItsItemsRunTheirCommands)
{
    const std::vector<Menu> menus = window.commands().menus();
    const HMENU bar = window.menuBar();
    ASSERT_EQ(GetMenuItemCount(bar), static_cast<int>(menus.size()));
    const auto textOfItem = [](HMENU menu, UINT item, UINT by) {
        wchar_t text[256] = {};
        GetMenuStringW(menu, item, text, 256, by);
        return utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text)));
    };
    for (std::size_t i = 0; i < menus.size(); ++i) {
        EXPECT_EQ(textOfItem(bar, static_cast<UINT>(i), MF_BYPOSITION), menus[i].caption);
    }
    const HMENU file = GetSubMenu(bar, 0);
    EXPECT_EQ(textOfItem(file, Tmainform::menuItemId(MenuCommand::SaveAs, 0), MF_BYCOMMAND),
              std::string(words().saveAsItem) + "\tCtrl+Shift+S");
    const HMENU test = GetSubMenu(bar, 1);
    const UINT shuffles[] = {Tmainform::menuItemId(MenuCommand::Shuffle, 0),
                             Tmainform::menuItemId(MenuCommand::ShuffleQuestions, 0)};
    for (const UINT shuffle : shuffles) {
        EXPECT_TRUE(GetMenuState(test, shuffle, MF_BYCOMMAND) & MF_GRAYED);
    }
    window.setModernPage(true);
    SendMessageW(window.handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(test), 1);
    for (const UINT shuffle : shuffles) {
        EXPECT_FALSE(GetMenuState(test, shuffle, MF_BYCOMMAND) & MF_GRAYED);
    }
    EXPECT_EQ(textOfItem(test, shuffles[1], MF_BYCOMMAND), words().shuffleQuestionsItem);
    EXPECT_TRUE(GetMenuState(test, Tmainform::menuItemId(MenuCommand::ModernPage, 0), MF_BYCOMMAND) & MF_CHECKED);
    SendMessageW(window.handle(), WM_COMMAND, Tmainform::menuItemId(MenuCommand::ModernPage, 0), 0);
    EXPECT_FALSE(window.modernPage());
    BoxCloser closer(IDOK);
    SendMessageW(window.handle(), WM_COMMAND, Tmainform::menuItemId(MenuCommand::Licence, 0), 0);
    ASSERT_EQ(closer.boxes().size(), 1u);
    EXPECT_EQ(closer.boxes()[0].text, licenceNotice());
}

// F1 shows the help; Alt with the key of С or Л presses Справка or Лицензия in any layout (letter
// keys have the same virtual key in each); Ctrl+A selects the whole pane.
TEST_F(Win32WindowTest, ShortcutsAltKeysByKeyAndSelectAll)
{
    SetFocus(window.SrcText);
    const struct
    {
        UINT message;
        WPARAM key;
        std::string notice;
    } cases[] = {
        {WM_KEYDOWN, VK_F1, helpNotice("")},
        {WM_SYSKEYDOWN, 'C', helpNotice("")},
        {WM_SYSKEYDOWN, 'K', licenceNotice()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        BoxCloser closer(IDOK);
        MSG message = {window.SrcText, c.message, c.key, 0, 0, {}};
        EXPECT_TRUE(window.preTranslate(message));
        ASSERT_EQ(closer.boxes().size(), 1u);
        EXPECT_EQ(closer.boxes()[0].text, c.notice);
    }
    MSG typed = {window.SrcText, WM_SYSKEYDOWN, 'Q', 0, 0, {}};
    EXPECT_FALSE(window.preTranslate(typed));

    SetWindowTextW(window.SrcText, L"Title\r\n?Question");
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(window.SrcText, WM_KEYDOWN, 'A', 0);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    DWORD start = 1;
    DWORD end = 0;
    SendMessageW(window.SrcText, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 16u);
}

// Alt and the key of a menu's letter opens the menu in any layout (a Latin one sends "g" for П), from
// the pane and typing nothing; in an open menu the key of an item's letter chooses the item.
TEST_F(Win32WindowTest, MenusOpenByTheirLettersKeyInALatinLayout)
{
    SetWindowTextW(window.SrcText, L"Title");
    SetFocus(window.SrcText);
    {
        BoxCloser closer(IDOK);
        MenuPicker picker; // the menu opens on its first item: one down is Лицензия
        SendMessageW(window.SrcText, WM_SYSCHAR, 'g', 1 << 29);
        pumpMessages();
        const std::vector<MenuItem> items = picker.items();
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items[0].text, "&Справка\tF1");
        ASSERT_EQ(closer.boxes().size(), 1u);
        EXPECT_EQ(closer.boxes()[0].text, licenceNotice());
    }
    EXPECT_EQ(textOf(window.SrcText), "Title");

    const HMENU bar = GetMenu(window.handle());
    const HMENU help = GetSubMenu(bar, GetMenuItemCount(bar) - 1);
    const struct
    {
        HMENU menu;
        wchar_t typed;
        LRESULT answer;
    } cases[] = {
        {bar, L'a', MAKELRESULT(0, MNC_EXECUTE)},                                             // Файл
        {bar, L'N', MAKELRESULT(1, MNC_EXECUTE)},                                             // Тест
        {bar, L'\'', MAKELRESULT(2, MNC_EXECUTE)},                                            // Экспорт
        {bar, L'q', MAKELRESULT(0, MNC_IGNORE)},   {help, L'k', MAKELRESULT(1, MNC_EXECUTE)}, // Лицензия
        {help, L'z', MAKELRESULT(0, MNC_IGNORE)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.typed));
        EXPECT_EQ(
            SendMessageW(window.handle(), WM_MENUCHAR, MAKEWPARAM(c.typed, MF_POPUP), reinterpret_cast<LPARAM>(c.menu)),
            c.answer);
    }
}

// The title names the file after the caption, with a mark for unsaved edits.
TEST_F(Win32WindowTest, TitleNamesTheFileAndMarksEdits)
{
    test::TempDir dir;
    test::writeBytes(dir.path("geo.txt"), "Geo\r\n");
    const std::string path = dir.path("geo.txt");
    window.openGivenFile(std::wstring(path.begin(), path.end()));
    EXPECT_EQ(textOf(window.handle()), "Orbelin ver 1.00 — geo.txt");
    SendMessageW(window.SrcText, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"x"));
    EXPECT_EQ(textOf(window.handle()), "Orbelin ver 1.00 — geo.txt *");
}

TEST_F(Win32WindowTest, CreateWithoutAFileThatIsCancelledDoesNothing)
{
    SetWindowTextW(window.SrcText, L"Title");
    BoxCloser closer(IDCANCEL); // the save dialog is cancelled: the teacher's choice, not a failure
    click(window, window.Txt2HtmButton);
    EXPECT_EQ(closer.boxes().size(), 1u);
    EXPECT_EQ(textOf(window.SrcText), "Title");
}

// The result pane shows the page and takes no typing; after every box the teacher types on in the
// source pane, after the checker's notice on the line it reported.
TEST_F(Win32WindowTest, AfterEveryBoxTheSourcePaneHasTheFocusAtTheReportedLine)
{
    EXPECT_NE(GetWindowLongW(window.HtmText, GWL_STYLE) & ES_READONLY, 0);
    EXPECT_EQ(GetWindowLongW(window.SrcText, GWL_STYLE) & ES_READONLY, 0);
    test::TempDir dir;
    const std::string file = dir.path("quiz.txt");
    test::writeBytes(file, "Capitals\r\n?Capital of France\r\nLyon\r\n+Paris\r\nN\r\n\r\n=0: x\r\n=1: y\r\n");
    const std::u16string path = utf8ToUtf16(file);
    BoxCloser closer;
    window.openGivenFile(std::wstring(path.begin(), path.end()));
    SetFocus(window.Txt2HtmButton);
    click(window, window.Txt2HtmButton);
    ASSERT_EQ(closer.boxes().size(), 1u); // the checker's
    EXPECT_EQ(GetFocus(), window.SrcText);
    DWORD start = 0;
    SendMessageW(window.SrcText, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    EXPECT_EQ(start, 44u); // line 5, the one-character line the checker reports
    SetFocus(window.spravka);
    click(window, window.spravka);
    EXPECT_EQ(GetFocus(), window.SrcText);
}

TEST_F(Win32WindowTest, StartedInItsOwnFolderItWorksInDocuments)
{
    const std::wstring documents = L"C:\\users\\t\\Documents";
    const std::tuple<std::wstring, std::wstring, std::wstring> cases[] = {
        // current, program folder, to work in
        {L"C:\\Program Files\\Orbelin", L"C:\\Program Files\\Orbelin", documents},
        {L"c:\\program files\\orbelin\\", L"C:\\Program Files\\Orbelin", documents},
        {L"D:\\Tests", L"C:\\Program Files\\Orbelin", L"D:\\Tests"},
        {L"C:\\Program Files", L"C:\\Program Files\\Orbelin", L"C:\\Program Files"},
    };
    for (const auto& [current, program, expected] : cases) {
        EXPECT_EQ(Tmainform::startFolder(current, program, documents), expected);
    }
    EXPECT_EQ(Tmainform::startFolder(L"C:\\Orbelin", L"C:\\Orbelin", L""), L"C:\\Orbelin"); // no Documents
}

// The folder of the file last opened is kept where Qt's settings would keep it, and the next run's
// cancelled open dialog puts test.txt there.
TEST_F(Win32WindowTest, TheFolderLastUsedIsKeptForTheNextRun)
{
    test::TempDir dir;
    const std::string file = dir.path("quiz.txt");
    test::writeBytes(file, "Quiz\r\n");
    const std::u16string path = utf8ToUtf16(file);
    {
        BoxCloser closer;
        window.openGivenFile(std::wstring(path.begin(), path.end()));
    }
    wchar_t folder[MAX_PATH * 4] = {};
    DWORD size = sizeof folder;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Orbelin\\Orbelin\\files", L"folder", RRF_RT_REG_SZ, nullptr,
                           folder, &size),
              ERROR_SUCCESS);
    const std::u16string kept(reinterpret_cast<const char16_t*>(folder));
    EXPECT_EQ(std::filesystem::path(utf16ToUtf8(kept)), std::filesystem::path(file).parent_path().make_preferred());

    Tmainform next{GetModuleHandleW(nullptr)};
    next.show(SW_SHOWNORMAL);
    BoxCloser closer(IDCANCEL); // the open dialog, then the notice
    click(next, next.OpenFileButton);
    EXPECT_EQ(closer.boxes().size(), 2u);
    EXPECT_EQ(test::readBytes(dir.path("test.txt")), "");
}

// The window in each language: its captions, its menu and its boxes come from that language's table.
TEST(Win32Language, TheWindowSpeaksTheChosenLanguage)
{
    const PrivateCurrentUser settings;
    for (const Language language : Languages) {
        MSG quit; // the one the window before posted as it was destroyed
        while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        chooseLanguage(language);
        const Words& words = wordsFor(language);
        Tmainform window{GetModuleHandleW(nullptr)};
        window.show(SW_SHOWNORMAL);
        EXPECT_EQ(textOf(window.Txt2HtmButton), words.createButton);
        EXPECT_EQ(textOf(window.spravka), words.helpButton);
        EXPECT_EQ(textOf(window.Label2), words.sourceLabel);
        {
            MenuPicker picker;
            SendMessageW(window.Txt2HtmButton, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window.Txt2HtmButton), -1);
            pumpMessages();
            const std::vector<MenuItem> items = picker.items();
            ASSERT_EQ(items.size(), 9u);
            EXPECT_EQ(items[0].text, words.modernPageItem);
            EXPECT_EQ(items[1].text, words.shuffleItem);
            EXPECT_EQ(items[2].text, words.languageMenu);
            EXPECT_EQ(items[4].text, words.giftExportItem);
            EXPECT_EQ(items[7].text, words.scormExportItem);
            EXPECT_EQ(items[8].text, words.classResultsItem);
        }
        BoxCloser closer(IDOK);
        SendMessageW(window.handle(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(window.spravka));
        ASSERT_EQ(closer.boxes().size(), 1u);
        EXPECT_EQ(closer.boxes()[0].text, helpNotice());
        window.setWindowLanguage(Language::English);
        ASSERT_EQ(closer.boxes().size(), 2u);
        EXPECT_EQ(closer.boxes()[1].text, "The window will speak English from its next start.");
        EXPECT_EQ(rememberedLanguage(win32::Registry()), Language::English);
    }
    chooseLanguage(Language::Russian);
}

// --lang first, then the choice remembered from the menu, then the user's interface language, which
// Wine takes from the locale (tests/windows/run-suite runs this again under ru_RU.UTF-8).
TEST(Win32Language, TheLangOptionThenTheRememberedChoiceThenTheUsersLanguage)
{
    const PrivateCurrentUser settings;
    std::vector<std::wstring> arguments{L"Orbelin.exe", L"--lang", L"en", L"quiz.txt"};
    win32::chooseWindowLanguage(arguments);
    EXPECT_EQ(interfaceLanguage(), Language::English);
    EXPECT_EQ(arguments, (std::vector<std::wstring>{L"Orbelin.exe", L"quiz.txt"}));
    win32::Registry registry;
    rememberLanguage(registry, Language::Russian);
    arguments = {L"Orbelin.exe"};
    win32::chooseWindowLanguage(arguments);
    EXPECT_EQ(interfaceLanguage(), Language::Russian);
    rememberLanguage(registry, std::nullopt);
    win32::chooseWindowLanguage(arguments);
    EXPECT_EQ(interfaceLanguage(), win32::systemWindowLanguage());
    const char* locale = std::getenv("LC_ALL");
    const bool russian = locale && std::string_view(locale).starts_with("ru_RU");
    EXPECT_EQ(win32::systemWindowLanguage(), russian ? Language::Russian : Language::English);
    chooseLanguage(Language::Russian);
}

// tests/windows/run-suite runs the Windows suites a second time as on a Russian Windows: Wine takes
// the ANSI code page from the locale, and the browser command line is handed over in it.
TEST(RussianWindows, TheLocaleGivesCodePage1251AndCyrillicCommandLinesPassWhole)
{
    const char* locale = std::getenv("LC_ALL");
    if (!locale || !std::string_view(locale).starts_with("ru_RU")) {
        GTEST_SKIP() << "runs under ru_RU.UTF-8 only";
    }
    EXPECT_EQ(GetACP(), 1251u);
    const std::wstring line = L"c:\\progra~1\\intern~1\\iexplore.exe C:\\Тесты\\викторина.htm";
    BOOL lost = FALSE;
    char bytes[128] = {};
    EXPECT_GT(WideCharToMultiByte(CP_ACP, 0, line.c_str(), -1, bytes, sizeof bytes, nullptr, &lost), 0);
    EXPECT_FALSE(lost);
    EXPECT_EQ(std::string_view(bytes).substr(34, 6), "C:\\\xD2\xE5\xF1"); // "C:\Тес" in Windows-1251
}

TEST_F(Win32WindowTest, ApplicationTitleFollowsTheTitleRule)
{
    EXPECT_EQ(Tmainform::applicationTitle(L"C:\\Program Files\\Orbelin\\ORBELIN.EXE"), L"Orbelin");
    EXPECT_EQ(Tmainform::applicationTitle(L"quiz.tool.exe"), L"quiz");
}

// A question file of `parts` parts of the pane's fill, its lines named after `name`.
std::string longQuestionFile(const std::string& name, std::size_t parts)
{
    std::string text = name + "\r\n";
    for (int n = 1; text.size() < parts * win32::PaneFill::PartSize; ++n) {
        text += "?" + name + " " + std::to_string(n) + "\r\n+yes\r\nno\r\n\r\n";
    }
    return text;
}

std::wstring widePath(const std::string& path)
{
    const std::u16string wide = utf8ToUtf16(path);
    return std::wstring(wide.begin(), wide.end());
}

// Serves the window's messages, as its loop does, until one that `stop` picks has been served.
template <class Stop> void serveUntil(Stop stop)
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
        if (stop(message)) {
            return;
        }
    }
}

bool sourceFilled(const Tmainform& window, const MSG& message)
{
    return message.hwnd == window.handle() && message.message == Tmainform::PaneFilled &&
           message.wParam == static_cast<WPARAM>(Pane::Source);
}

TEST_F(Win32WindowTest, ALargeFileFillsTheSourcePaneWhileTheWindowAnswers)
{
    test::TempDir dir;
    const std::string file = longQuestionFile("Question", 6);
    test::writeBytes(dir.path("large.txt"), file);
    BoxCloser closer;
    window.openGivenFile(widePath(dir.path("large.txt")));
    ASSERT_TRUE(window.filling(Pane::Source));
    EXPECT_NE(GetWindowLongW(window.SrcText, GWL_STYLE) & ES_READONLY, 0);
    SendMessageW(window.SrcText, WM_SETCURSOR, reinterpret_cast<WPARAM>(window.SrcText),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_APPSTARTING)));
    // The commands work on the whole file meanwhile: nothing to save, nothing lost.
    EXPECT_EQ(window.commands().paneBytes(Pane::Source), file);

    // Another thread asks the pane for its length; the window answers at its next message, long
    // before the fill ends.
    LRESULT answered = -1;
    std::thread asker([&] { answered = SendMessageW(window.SrcText, WM_GETTEXTLENGTH, 0, 0); });
    MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_SENDMESSAGE, 0);
    serveUntil([&](const MSG& message) { return sourceFilled(window, message); });
    asker.join();
    EXPECT_GT(answered, 0);
    EXPECT_LT(static_cast<std::size_t>(answered), file.size());

    EXPECT_FALSE(window.filling(Pane::Source));
    EXPECT_EQ(textOf(window.SrcText), file);
    EXPECT_EQ(GetWindowLongW(window.SrcText, GWL_STYLE) & ES_READONLY, 0);
    EXPECT_EQ(SendMessageW(window.SrcText, EM_GETMODIFY, 0, 0), 0);
    EXPECT_EQ(SendMessageW(window.SrcText, EM_GETSEL, 0, 0), 0); // the caret at the start
    EXPECT_TRUE(closer.boxes().empty());
}

TEST_F(Win32WindowTest, ACreateDuringAFillPutsTheCaretOnTheReportedLineAtTheEnd)
{
    test::TempDir dir;
    const std::string body = longQuestionFile("Question", 4);
    const std::string file = body + "?Never scores\r\nno\r\n\r\n=0-100000: done\r\n";
    test::writeBytes(dir.path("large.txt"), file);
    window.openGivenFile(widePath(dir.path("large.txt")));
    ASSERT_TRUE(window.filling(Pane::Source));
    BoxCloser closer;
    click(window, window.Txt2HtmButton); // the checker's notice names the last question
    ASSERT_EQ(closer.boxes().size(), 1u);
    EXPECT_FALSE(window.filling(Pane::Source));
    EXPECT_EQ(textOf(window.SrcText), file);
    DWORD caret = 0;
    SendMessageW(window.SrcText, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
    EXPECT_GE(caret, body.size()) << closer.boxes()[0].text; // in what the fill had still to bring
    EXPECT_EQ(test::readBytes(dir.path("large.txt")), file);
}

TEST_F(Win32WindowTest, AnOpenDuringAFillLeavesOnlyTheNewFilesTextAndCloseAsksNothing)
{
    test::TempDir dir;
    test::writeBytes(dir.path("first.txt"), longQuestionFile("First", 4));
    BoxCloser closer;
    for (const std::size_t secondParts : {4u, 0u}) { // long, short
        const std::string second = longQuestionFile("Second", secondParts);
        test::writeBytes(dir.path("second.txt"), second);
        window.openGivenFile(widePath(dir.path("first.txt")));
        ASSERT_TRUE(window.filling(Pane::Source));
        // A part in, then the second file.
        serveUntil([&](const MSG& message) { return message.hwnd == window.handle() && message.message == WM_TIMER; });
        window.openGivenFile(widePath(dir.path("second.txt")));
        EXPECT_EQ(window.filling(Pane::Source), secondParts > 0);
        if (window.filling(Pane::Source)) {
            serveUntil([&](const MSG& message) { return sourceFilled(window, message); });
        }
        // Nothing of the first file comes after.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            EXPECT_FALSE(sourceFilled(window, message));
            DispatchMessageW(&message);
        }
        EXPECT_EQ(textOf(window.SrcText), second) << secondParts;
        EXPECT_EQ(window.commands().paneBytes(Pane::Source), second);
    }
    window.openGivenFile(widePath(dir.path("first.txt")));
    ASSERT_TRUE(window.filling(Pane::Source));
    click(window, window.CloseButton); // nothing edited: no question
    EXPECT_FALSE(IsWindow(window.handle()));
    EXPECT_TRUE(closer.boxes().empty());
}

TEST_F(Win32WindowTest, CloseAsksAboutEditsThenEndsTheLoopWithStatusZero)
{
    SetWindowTextW(window.SrcText, L"typed\r\n");
    SendMessageW(window.SrcText, EM_SETMODIFY, TRUE, 0);
    {
        BoxCloser closer(IDCANCEL); // "Отмена": the window stays
        click(window, window.CloseButton);
        ASSERT_EQ(closer.boxes().size(), 1u);
        EXPECT_EQ(closer.boxes()[0].text, "Текст вопросов изменён и не сохранён. Сохранить его в файл?");
        EXPECT_TRUE(IsWindow(window.handle()));
    }
    BoxCloser closer(IDNO); // "Не сохранять"
    click(window, window.CloseButton);
    EXPECT_FALSE(IsWindow(window.handle()));
    EXPECT_EQ(window.run(), 0);
}

// Closed, the window keeps where it stood; the next one opens there, within the work area.
TEST_F(Win32WindowTest, TheNextWindowOpensWhereTheLastOneWasClosed)
{
    SetWindowPos(window.handle(), nullptr, 40, 30, 700, 500, SWP_NOZORDER);
    click(window, window.CloseButton);
    ASSERT_FALSE(IsWindow(window.handle()));
    EXPECT_EQ(rememberedWindowPlace(win32::Registry()), (WindowPlace{40, 30, 700, 500, false}));
    dropQuitRequests();
    {
        Tmainform next(GetModuleHandleW(nullptr));
        next.show(SW_SHOWNORMAL);
        RECT frame = {};
        GetWindowRect(next.handle(), &frame);
        EXPECT_EQ(frame.left, 40);
        EXPECT_EQ(frame.top, 30);
        EXPECT_EQ(frame.right - frame.left, 700);
        EXPECT_EQ(frame.bottom - frame.top, 500);
    }
    dropQuitRequests();
    // A place off the screen (another monitor, since unplugged) comes back onto it.
    win32::Registry registry;
    rememberWindowPlace(registry, {-3000, -500, 592, 457, false});
    Tmainform moved(GetModuleHandleW(nullptr));
    moved.show(SW_SHOWNORMAL);
    RECT frame = {};
    GetWindowRect(moved.handle(), &frame);
    RECT workArea = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    EXPECT_EQ(frame.left, workArea.left);
    EXPECT_EQ(frame.top, workArea.top);
}

// Esc over pasted codes asks first: "keep" leaves the box open with its text, "throw away" closes it.
TEST_F(Win32WindowTest, EscInThePasteBoxAsksBeforeThrowingTextAway)
{
    test::TempDir dir;
    test::writeBytes(dir.path("capitals.txt"), "Capitals\r\n?France\r\nLyon\r\n+Paris\r\n");
    const std::string path = dir.path("capitals.txt");
    window.openGivenFile(std::wstring(path.begin(), path.end()));
    ScriptedBoxes script({{false, L"", IDNO},                  // where the codes come from: pasted
                          {true, L"Ann: 2T5K-8QXM", IDCANCEL}, // Esc over pasted text
                          {false, L"", IDNO},                  // "Вернуться к тексту"
                          {true, L"", IDCANCEL},               // Esc again, the text still there
                          {false, L"", IDYES}});               // "Выбросить"
    SendMessageW(window.handle(), WM_COMMAND, Tmainform::menuItemId(MenuCommand::ClassResults, 0), 0);
    const std::vector<std::string> texts = script.texts();
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[2], "Выбросить вставленный текст?");
    EXPECT_EQ(texts[4], "Выбросить вставленный текст?");
    EXPECT_EQ(test::readBytes(path), "Capitals\r\n?France\r\nLyon\r\n+Paris\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path("capitals-results.csv")));
}

} // namespace
