#include "TextBox.h"

#include <string_view>
#include <system_error>
#include <vector>

namespace orbelin::win32 {

namespace {

// A dialog template built in memory, as the resource compiler would lay it out: the dialog, then each
// control on a DWORD boundary, texts as NUL-ended UTF-16.
class DialogTemplate
{
public:
    DialogTemplate(short width, short height, std::wstring_view title, WORD controls)
    {
        const DLGTEMPLATE dialog = {DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                    0,
                                    controls,
                                    0,
                                    0,
                                    width,
                                    height};
        add(&dialog, sizeof dialog);
        m_words.push_back(0); // no menu
        m_words.push_back(0); // the dialog class
        text(title);
        m_words.push_back(8); // points
        text(L"MS Sans Serif");
    }

    void control(DWORD style, short x, short y, short width, short height, int id, WORD atom, std::wstring_view caption)
    {
        if (m_words.size() % 2 != 0) {
            m_words.push_back(0);
        }
        const DLGITEMTEMPLATE item = {style | WS_CHILD | WS_VISIBLE, 0, x, y, width, height, static_cast<WORD>(id)};
        add(&item, sizeof item);
        m_words.push_back(0xFFFF);
        m_words.push_back(atom);
        text(caption);
        m_words.push_back(0); // no creation data
    }

    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

private:
    void add(const void* data, std::size_t bytes)
    {
        const auto* words = static_cast<const WORD*>(data);
        m_words.insert(m_words.end(), words, words + bytes / sizeof(WORD));
    }
    void text(std::wstring_view value)
    {
        m_words.insert(m_words.end(), value.begin(), value.end());
        m_words.push_back(0);
    }

    std::vector<WORD> m_words;
};

constexpr WORD ButtonAtom = 0x0080;
constexpr WORD EditAtom = 0x0081;
constexpr WORD StaticAtom = 0x0082;

// What the box hands back, and whom it asks before pasted text is thrown away.
struct TextBoxState
{
    std::wstring text;
    const std::function<bool()>* mayDrop;
};

INT_PTR CALLBACK textBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(box, DWLP_USER, lParam);
        // A class's codes are far from it, but nothing pasted is cut off without a word.
        SendDlgItemMessageW(box, TextBoxEdit, EM_SETLIMITTEXT, 0, 0);
        return TRUE; // the focus to the edit control, the first to take it
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        auto* state = reinterpret_cast<TextBoxState*>(GetWindowLongPtrW(box, DWLP_USER));
        const HWND edit = GetDlgItem(box, TextBoxEdit);
        if (LOWORD(wParam) == IDCANCEL && GetWindowTextLengthW(edit) > 0 && *state->mayDrop && !(*state->mayDrop)()) {
            SetFocus(edit);
            return TRUE; // the teacher goes on with the text
        }
        if (LOWORD(wParam) == IDOK) {
            std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
            text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
            state->text = std::move(text);
        }
        EndDialog(box, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

} // namespace

std::optional<std::wstring> askForText(HWND owner, const std::wstring& title, const std::wstring& prompt,
                                       const std::wstring& cancelCaption, const std::function<bool()>& mayDrop)
{
    // In dialog units: a prompt of two lines, a box of about fifteen, the buttons at the bottom right.
    DialogTemplate dialog(300, 200, title, 4);
    dialog.control(SS_LEFT, 7, 7, 286, 18, TextBoxPrompt, StaticAtom, prompt);
    dialog.control(ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_BORDER | WS_VSCROLL |
                       WS_HSCROLL | WS_TABSTOP,
                   7, 28, 286, 145, TextBoxEdit, EditAtom, L"");
    dialog.control(BS_DEFPUSHBUTTON | WS_TABSTOP, 179, 179, 55, 14, IDOK, ButtonAtom, L"OK");
    dialog.control(BS_PUSHBUTTON | WS_TABSTOP, 238, 179, 55, 14, IDCANCEL, ButtonAtom, cancelCaption);
    TextBoxState state{{}, &mayDrop};
    const INT_PTR answer = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), owner, &textBoxProc,
                                                   reinterpret_cast<LPARAM>(&state));
    if (answer == -1) {
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category());
    }
    if (answer != IDOK) {
        return std::nullopt;
    }
    return state.text;
}

} // namespace orbelin::win32
