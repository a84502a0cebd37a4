// The window's context menus: the create button's (page style, shuffling, language, exports, the
// class's results) and the source pane's (the edit control's own items, then the picture item).
#include "Settings.h"
#include "Tmainform.h"
#include "WinText.h"
#include "commands/MenuBar.h"
#include "commands/Words.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>
#include <windowsx.h>

namespace orbelin::win32 {

namespace {

// The items of the create button's context menu.
constexpr UINT ModernPageItem = 1;
constexpr UINT ShuffleItem = 2;
constexpr UINT SystemLanguageItem = 3;
constexpr UINT FirstLanguageItem = 4; // one per language, in the order of Languages
constexpr UINT FirstExportItem = 16;  // one per export, in exportChoices()' order
constexpr UINT ClassResultsItem = 32; // after the exports
// The source pane's own items are the edit control's messages; these two are ours.
constexpr UINT SelectAllItem = 0x1000;
constexpr UINT InsertPictureItem = 0x1001;

void appendItem(HMENU menu, UINT flags, UINT_PTR item, std::string_view caption)
{
    AppendMenuW(menu, flags, item, wide(std::string(caption)).c_str());
}

// The window language submenu: the system's language, then each language by its own name.
HMENU languageMenu(std::optional<Language> remembered)
{
    const HMENU languages = CreatePopupMenu();
    const auto addLanguage = [&](UINT item, std::string_view caption, std::optional<Language> language) {
        appendItem(languages, MF_STRING | (remembered == language ? MF_CHECKED : MF_UNCHECKED), item, caption);
    };
    addLanguage(SystemLanguageItem, words().systemLanguageItem, std::nullopt);
    for (std::size_t i = 0; i < std::size(Languages); ++i) {
        addLanguage(FirstLanguageItem + static_cast<UINT>(i), languageName(Languages[i]), Languages[i]);
    }
    return languages;
}

} // namespace

// The page style and the window's language are chosen out of sight, so the window's layout stays as
// it is: check items and a submenu in the context menu of Txt2HtmButton, the exports after them. A
// language chosen speaks from the next start.
void Tmainform::showPageStyleMenu(LPARAM where)
{
    POINT at = {GET_X_LPARAM(where), GET_Y_LPARAM(where)};
    if (where == -1) { // the keyboard's: under the button
        RECT button = {};
        GetWindowRect(Txt2HtmButton, &button);
        at = {button.left, button.bottom};
    }
    const HMENU menu = CreatePopupMenu();
    appendItem(menu, MF_STRING | (m_modernPage ? MF_CHECKED : MF_UNCHECKED), ModernPageItem, words().modernPageItem);
    // Shuffling is the modern page's script's: offered while that page is chosen.
    const bool shuffled = m_commands.shuffledAnswers();
    appendItem(menu, MF_STRING | (shuffled ? MF_CHECKED : MF_UNCHECKED) | (m_modernPage ? 0 : MF_GRAYED), ShuffleItem,
               words().shuffleItem);
    appendItem(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(languageMenu(rememberedLanguage(*this))),
               words().languageMenu);
    // The exports for learning platforms follow the page style.
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    const auto exports = exportChoices();
    for (std::size_t i = 0; i < exports.size(); ++i) {
        appendItem(menu, MF_STRING, FirstExportItem + i, exports[i].caption);
    }
    appendItem(menu, MF_STRING, ClassResultsItem, words().classResultsItem);
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, m_window, nullptr));
    DestroyMenu(menu); // and the submenu with it
    if (chosen == ModernPageItem) {
        setModernPage(!m_modernPage);
    } else if (chosen == ShuffleItem) {
        m_commands.setShuffledAnswers(!shuffled);
    } else if (chosen == SystemLanguageItem) {
        setWindowLanguage(std::nullopt);
    } else if (chosen >= FirstLanguageItem && chosen < FirstLanguageItem + std::size(Languages)) {
        setWindowLanguage(Languages[chosen - FirstLanguageItem]);
    } else if (chosen >= FirstExportItem && chosen < FirstExportItem + exports.size()) {
        const OutputFormat format = exports[chosen - FirstExportItem].format;
        m_commands.run([&] { m_commands.exportTo(format); });
    } else if (chosen == ClassResultsItem) {
        m_commands.run([this] { m_commands.classResults(); });
    }
}

// The edit control's own items, which it would show itself, then the picture item.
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
    const Words& w = words();
    const HMENU menu = CreatePopupMenu();
    appendItem(menu, state(editable && SendMessageW(SrcText, EM_CANUNDO, 0, 0)), WM_UNDO, w.undoItem);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    appendItem(menu, state(editable && selected), WM_CUT, w.cutItem);
    appendItem(menu, state(selected), WM_COPY, w.copyItem);
    appendItem(menu, state(editable && IsClipboardFormatAvailable(CF_UNICODETEXT)), WM_PASTE, w.pasteItem);
    appendItem(menu, state(editable && selected), WM_CLEAR, w.deleteItem);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    appendItem(menu, MF_STRING, SelectAllItem, w.selectAllItem);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    appendItem(menu, state(editable), InsertPictureItem, w.insertPictureItem);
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

// The menu bar.

namespace {

// A shortcut of the table as the window's key table takes it; nothing for a key it does not know.
std::optional<ACCEL> accelerator(std::string_view text, WORD id)
{
    const Shortcut shortcut = parseShortcut(text);
    ACCEL key = {};
    key.fVirt = static_cast<BYTE>(FVIRTKEY | (shortcut.ctrl ? FCONTROL : 0) | (shortcut.shift ? FSHIFT : 0) |
                                  (shortcut.alt ? FALT : 0));
    key.cmd = id;
    if (shortcut.key.size() == 1 && shortcut.key[0] >= 'A' && shortcut.key[0] <= 'Z') {
        key.key = static_cast<WORD>(shortcut.key[0]);
    } else if (shortcut.key == "Return") {
        key.key = VK_RETURN;
    } else if (shortcut.key.size() >= 2 && shortcut.key[0] == 'F') {
        key.key = static_cast<WORD>(VK_F1 + std::stoi(shortcut.key.substr(1)) - 1);
    } else {
        return std::nullopt;
    }
    return key;
}

void collectShortcuts(const std::vector<MenuItem>& items, std::vector<ACCEL>& keys)
{
    for (const MenuItem& item : items) {
        collectShortcuts(item.submenu, keys);
        for (const std::string_view shortcut : {item.shortcut, item.otherShortcut}) {
            if (shortcut.empty()) {
                continue;
            }
            const auto id = static_cast<WORD>(Tmainform::menuItemId(item.command, item.argument));
            if (const std::optional<ACCEL> key = accelerator(shortcut, id)) {
                keys.push_back(*key);
            }
        }
    }
}

} // namespace

void Tmainform::createMenuBar()
{
    m_menuBar = CreateMenu();
    std::vector<ACCEL> keys;
    for (const Menu& menu : m_commands.menus()) {
        const HMENU popup = CreatePopupMenu();
        fillMenu(popup, menu.items);
        appendItem(m_menuBar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), menu.caption);
        collectShortcuts(menu.items, keys);
    }
    SetMenu(m_window, m_menuBar);
    m_shortcuts = CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

void Tmainform::fillMenu(HMENU menu, const std::vector<MenuItem>& items)
{
    for (const MenuItem& item : items) {
        if (item.command == MenuCommand::Separator) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        if (!item.submenu.empty()) {
            const HMENU submenu = CreatePopupMenu();
            fillMenu(submenu, item.submenu);
            appendItem(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), item.caption);
            continue;
        }
        const UINT flags = MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED) | (item.enabled ? 0 : MF_GRAYED);
        const std::string text =
            item.shortcut.empty() ? item.caption : item.caption + "\t" + std::string(item.shortcut);
        appendItem(menu, flags, menuItemId(item.command, item.argument), text);
    }
}

// A menu of the bar as it opens: its items as the table gives them now (the page style, the files).
void Tmainform::refreshMenu(HMENU menu)
{
    const std::vector<Menu> menus = m_commands.menus();
    for (int i = 0; i < GetMenuItemCount(m_menuBar) && static_cast<std::size_t>(i) < menus.size(); ++i) {
        if (GetSubMenu(m_menuBar, i) != menu) {
            continue;
        }
        while (GetMenuItemCount(menu) > 0) {
            DeleteMenu(menu, 0, MF_BYPOSITION); // and a submenu with it
        }
        fillMenu(menu, menus[static_cast<std::size_t>(i)].items);
    }
}

bool Tmainform::chooseMenuItem(UINT id)
{
    if (id < 0x2000 || id >= 0x2000 + 64 * (static_cast<UINT>(MenuCommand::Language) + 1)) {
        return false;
    }
    const auto command = static_cast<MenuCommand>((id - 0x2000) / 64);
    const int argument = static_cast<int>((id - 0x2000) % 64);
    if (command == MenuCommand::Exit) {
        close();
    } else {
        m_commands.run([&] { m_commands.choose(command, argument); });
    }
    return true;
}

// Alt with a bitmap button's access letter clicks it by the letter's key, whichever keyboard layout
// is on: the dialog manager compares the layout's letter only. Letter keys have the same virtual key
// in every layout.
bool Tmainform::clickByAccessKey(const MSG& message)
{
    if (message.message != WM_SYSKEYDOWN || message.wParam < 'A' || message.wParam > 'Z' ||
        GetKeyState(VK_CONTROL) < 0 || (!IsChild(m_window, message.hwnd) && message.hwnd != m_window)) {
        return false;
    }
    const std::string latin(1, static_cast<char>(message.wParam - 'A' + 'a'));
    const std::string russian = sameKeyLetter(latin);
    for (HWND button : {spravka, BitBtn1}) {
        const std::string caption = utf8(windowText(button));
        const std::size_t amp = caption.find('&');
        if (amp == std::string::npos || amp + 1 >= caption.size()) {
            continue;
        }
        const std::string letter = caption.substr(amp + 1, static_cast<unsigned char>(caption[amp + 1]) < 0x80 ? 1 : 2);
        // Both layouts' letters in small case: through the other layout and back.
        const std::string other = sameKeyLetter(letter);
        const std::string small = other.empty() ? letter : sameKeyLetter(other);
        if (small == latin || small == russian) {
            command(button);
            return true;
        }
    }
    return false;
}

// A letter of no item's in an open menu or the menu bar (Alt and the letter): the item whose access
// letter is on that key in the other layout, so Alt and the key of Ф opens Файл with a Latin layout.
LRESULT Tmainform::menuItemByKey(wchar_t typed, HMENU menu) const
{
    const std::string letter = utf8(std::wstring(1, typed));
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t caption[128] = {};
        if (GetMenuStringW(menu, static_cast<UINT>(i), caption, static_cast<int>(std::size(caption)), MF_BYPOSITION) >
                0 &&
            !(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) &&
            onAccessKey(utf8(caption), letter)) {
            return MAKELRESULT(i, MNC_EXECUTE);
        }
    }
    return MAKELRESULT(0, MNC_IGNORE);
}

void Tmainform::updateTitle()
{
    SetWindowTextW(m_window, wide(m_commands.windowTitle()).c_str());
}

void Tmainform::commandEnded()
{
    if (IsWindow(m_window)) {
        updateTitle();
    }
}

std::string Tmainform::examplesFolder() const
{
    // Installed beside the program.
    wchar_t program[MAX_PATH * 4] = {};
    GetModuleFileNameW(nullptr, program, static_cast<DWORD>(std::size(program)));
    std::wstring folder = program;
    folder.erase(std::min(folder.size(), folder.find_last_of(L'\\')));
    folder += L"\\examples";
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? utf8(folder)
                                                                                            : std::string();
}

Language Tmainform::systemLanguage() const
{
    return systemWindowLanguage();
}

void Tmainform::insertPictureClick()
{
    m_commands.run([this] { m_commands.insertPicture(); });
}

} // namespace orbelin::win32
