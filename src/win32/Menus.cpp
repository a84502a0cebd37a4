// The window's context menus: the create button's (page style, shuffling, language, exports, the
// class's results) and the source pane's (the edit control's own items, then the picture item).
#include "Settings.h"
#include "Tmainform.h"
#include "WinText.h"
#include "commands/Words.h"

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
        const PageStyle format = exports[chosen - FirstExportItem].format;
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

void Tmainform::insertPictureClick()
{
    m_commands.run([this] { m_commands.insertPicture(); });
}

} // namespace orbelin::win32
