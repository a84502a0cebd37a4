#pragma once

#include "PaneFill.h"
#include "commands/Commands.h"
#include "commands/FormLayout.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>

namespace orbelin::win32 {

// The main window on Windows, from the Win32 API: the same layout table and the same commands as
// the Linux window. Its members are the native controls, which it creates with itself; its click
// handlers run the commands through Commands::run. To the commands it is the Win32 toolkit.
class Tmainform : private Toolkit
{
public:
    explicit Tmainform(HINSTANCE instance);
    ~Tmainform() override;
    Tmainform(const Tmainform&) = delete;
    Tmainform& operator=(const Tmainform&) = delete;

    HWND handle() const { return m_window; }
    // Shows the window centred on the screen, in the state the process was started with.
    void show(int showCommand);
    // The message loop; returns when the window has closed.
    int run();
    // What the loop does with a message before the dialog manager: the menu bar's shortcuts, and Alt
    // with a bitmap button's access letter by its key in any layout. True when it was taken.
    bool preTranslate(MSG& message);

    // Opens a file given from outside (the command line, a drop) as OpenFileButton does.
    void openGivenFile(const std::wstring& path);

    Commands& commands() { return m_commands; }

    // A long text comes into a pane a part at a time (PaneFill) while the window answers; this
    // message is posted to the window when the last part is in, its wParam the Pane.
    static constexpr UINT PaneFilled = WM_APP + 2;
    bool filling(Pane which) const { return m_fills[static_cast<int>(which)].filling(); }

    // The modern page item in the context menu of Txt2HtmButton: checked, create writes the modern
    // page. The choice is kept in HKCU\Software\Orbelin\Orbelin\page, value "modern".
    bool modernPage() const { return m_modernPage; }
    void setModernPage(bool modern);
    // Starts a program from a command line (WinExec unless a test puts its own in place); a result
    // below 32 means it did not start.
    using ProgramStarter = std::function<int(const std::string& commandLine)>;
    void setProgramStarter(ProgramStarter starter) { m_startProgram = std::move(starter); }
    // Opens a page in the default browser (ShellExecuteW unless a test puts its own in place).
    using PageOpener = std::function<bool(const std::string& page)>;
    void setPageOpener(PageOpener opener) { m_openPage = std::move(opener); }
    // The window language submenu beside it: remembers the choice (nothing: the system's) and tells
    // in that language that it speaks from the next start.
    void setWindowLanguage(std::optional<Language> language);
    // The picture item, the last of the source pane's context menu.
    void insertPictureClick();
    // The menu bar, built from the commands' table (menuBar in MenuBar.h), each menu filled afresh as
    // it opens; its shortcuts are the window's key table. An item's command identifier:
    static UINT menuItemId(MenuCommand command, int argument)
    {
        return 0x2000 + static_cast<UINT>(command) * 64 + argument;
    }
    HMENU menuBar() const { return m_menuBar; }
    // The scaling rule's factor: the height of "0" in the window font against the design's 13.
    double layoutScale() const { return m_scale; }
    // Where the window's outer frame stands when first shown: 592 x 457 grown by the controls' scale
    // and kept within the work area, centred on the screen (each coordinate truncated) as far as the
    // work area allows. A screen too small for it gets the scroll bars.
    static RECT firstPlace(double scale, SIZE screen, RECT workArea);

    HWND Label1 = nullptr;
    HWND Txt2HtmButton = nullptr;
    HWND HtmText = nullptr;
    HWND OpenFileButton = nullptr;
    HWND Label3 = nullptr;
    HWND SrcText = nullptr;
    HWND Label2 = nullptr;
    HWND ExecButton = nullptr;
    HWND CloseButton = nullptr;
    HWND spravka = nullptr;
    HWND BitBtn1 = nullptr;

    void Txt2HtmButtonClick(HWND Sender);
    void OpenFileButtonClick(HWND Sender);
    void ExecButtonClick(HWND Sender);
    void CloseButtonClick(HWND Sender);
    void spravkaClick(HWND Sender);
    void BitBtn1Click(HWND Sender);

    // The program's title by the title rule: the executable's name without its folder, cut at its
    // first period, every character after the first in lower case.
    static std::wstring applicationTitle(const std::wstring& executablePath);

    // Started in its own folder (Program Files, which a teacher may not write to), the program works
    // in the teacher's Documents instead: the folder to work in, of the current one, the program's
    // and Documents.
    static std::wstring startFolder(const std::wstring& current, const std::wstring& programFolder,
                                    const std::wstring& documents);
    // Makes startFolder the current directory.
    static void leaveProgramFolder();

private:
    // Toolkit
    void setPageStyle(OutputFormat style) override { setModernPage(style == OutputFormat::Modern); }
    std::string examplesFolder() const override;
    Language systemLanguage() const override;
    void commandEnded() override;
    std::string paneText(Pane pane) const override;
    void setPaneText(Pane pane, const std::string& text) override;
    bool paneChanged(Pane pane) const override;
    void setPaneUnchanged(Pane pane) override;
    void setPaneReadOnly(Pane pane, bool readOnly) override;
    void insertAtCaret(Pane pane, const std::string& text) override;
    void moveCaretToLine(Pane pane, std::uint64_t line) override;
    void setBusy(bool busy) override;
    void showNotice(const std::string& text) override;
    void showError(const std::string& message) override;
    Answer askQuestion(const std::string& text, std::initializer_list<Answer> answers, Answer defaultAnswer) override;
    std::optional<std::string> askForText(const std::string& prompt) override;
    std::optional<std::string> chooseFileToOpen(OpenDialogSettings& settings) override;
    std::optional<std::string> chooseFileToSave(const std::string& proposedName) override;
    int startProgram(const std::string& commandLine) override;
    bool openInDefaultBrowser(const std::string& page) override;
    OutputFormat pageStyle() const override;
    std::string remembered(const std::string& name) const override;
    void remember(const std::string& name, const std::string& value) override;

    static int winExec(const std::string& commandLine);
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void createControls();
    HWND place(const ControlLayout& row);
    HFONT fontOf(const ControlLayout& row);
    void command(HWND control);
    void drawBitmapButton(const DRAWITEMSTRUCT& item);
    void showPageStyleMenu(LPARAM where);
    void createMenuBar();
    void fillMenu(HMENU menu, const std::vector<MenuItem>& items);
    void refreshMenu(HMENU menu);
    bool chooseMenuItem(UINT id);
    bool clickByAccessKey(const MSG& message);
    LRESULT menuItemByKey(wchar_t typed, HMENU menu) const;
    void updateTitle();
    void layOutControls();
    void orderTabStops();
    void showSourceMenu(LPARAM where);
    void updateScrollBars();
    void setScrollRange(int bar, int extent, int page);
    void scroll(int bar, int request);
    void scrollTo(int bar, int position);
    static constexpr int ScrollStep = 20; // pixels per line of a scroll bar's arrow or the wheel, as in Qt
    void close();
    void focusSourceAfterBox();
    HWND pane(Pane pane) const { return pane == Pane::Source ? SrcText : HtmText; }
    PaneFill& fill(Pane pane) { return m_fills[static_cast<int>(pane)]; }
    const PaneFill& fill(Pane pane) const { return m_fills[static_cast<int>(pane)]; }
    void fillMore(UINT_PTR timer);
    void finishFill(Pane which);

    HMENU m_menuBar = nullptr;
    HACCEL m_shortcuts = nullptr;
    std::vector<std::pair<HWND, const ControlLayout*>> m_rows; // each control and its row, to grow them
    HINSTANCE m_instance;
    HWND m_window = nullptr;
    std::wstring m_title;
    Commands m_commands{*this};
    double m_scale = 1.0; // the scaling rule's H / 13
    int m_windowFontHeight = form::FontPixels;
    HFONT m_windowFont = nullptr;
    HFONT m_ownFonts[3] = {}; // 24, 13 and teal 13 pixels, scaled
    HBITMAP m_glyphs[2] = {}; // BBHELP, BBALL
    bool m_endingFromOutside = false;
    bool m_modernPage = false;
    SIZE m_extent = {};    // of the controls, from the client area's top left corner
    POINT m_scrolled = {}; // how far the client area is scrolled
    bool m_updatingScrollBars = false;
    HCURSOR m_cursorBeforeBusy = nullptr;
    PaneFill m_fills[2]; // of SrcText and HtmText, in the order of Pane
    ProgramStarter m_startProgram;
    PageOpener m_openPage;
};

} // namespace orbelin::win32
