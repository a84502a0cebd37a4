#pragma once

#include "commands/WindowSettings.h"
#include "commands/Words.h"
#include "convert/Conversion.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace orbelin {

// The two panes of the main window.
enum class Pane { Source, Result }; // SrcText, HtmText

// The answers a question box offers, each a button with its own caption (answerCaption, from the
// words of the same names).
enum class Answer {
    Save,
    DontSave,
    Cancel,
    Replace,
    Keep,
    Reload,
    Overwrite,
    Copy,
    CodesFile,
    PasteCodes,
    SaveAs,
    SaveAsUtf8,
    DropText,
    KeepText
};
std::string_view answerCaption(Answer answer);

// The open-file dialog's settings. FileName is the current file name: empty at start, set by the
// open command once the chosen file has been loaded, never cleared.
struct OpenDialogSettings
{
    std::string FileName;
    // Description and pattern alternate, separated by "|".
    std::string Filter = std::string(words().textFiles) + "|*.txt|" + std::string(words().allFiles) + "|*.*";
    // 1-based, as the filter list counts; the one selected when a file was last chosen.
    int FilterIndex = 1;
    std::string DefaultExt = "*.txt";
    // The folder shown first while FileName names none: the one last used, empty for the current one.
    std::string InitialDir;
};

// What the commands need of a window, which each toolkit gives in its own way, its settings store
// included. Texts and paths are
// UTF-8; a pane's text has CR LF line breaks.
class Toolkit : public SettingsStore
{
public:
    virtual ~Toolkit() = default;

    // The pane's whole text. Unedited, it is exactly what setPaneText was given.
    virtual std::string paneText(Pane pane) const = 0;
    // Replaces the whole text; the pane then counts as unchanged.
    virtual void setPaneText(Pane pane, const std::string& text) = 0;
    // Edited since its text was last set, loaded or saved.
    virtual bool paneChanged(Pane pane) const = 0;
    virtual void setPaneUnchanged(Pane pane) = 0;
    // A read-only pane takes no typing; the commands make the source pane so for a file it cannot
    // hold whole.
    virtual void setPaneReadOnly(Pane pane, bool readOnly) = 0;
    // Types `text` at the caret, replacing what is selected, as the user would; the pane then counts
    // as edited.
    virtual void insertAtCaret(Pane pane, const std::string& text) = 0;
    // Puts the caret at the start of a line (1 is the first) and the focus in the pane.
    virtual void moveCaretToLine(Pane pane, std::uint64_t line) = 0;

    // The busy cursor over the window while true; the commands show no box meanwhile.
    virtual void setBusy(bool busy) = 0;

    // The notice box; returns when the user has closed it.
    virtual void showNotice(const std::string& text) = 0;
    // The error box, with the message as given (the commands add the period).
    virtual void showError(const std::string& message) = 0;
    // The question box: Enter gives `defaultAnswer`; Esc gives Cancel where it is offered,
    // `defaultAnswer` otherwise.
    virtual Answer askQuestion(const std::string& text, std::initializer_list<Answer> answers,
                               Answer defaultAnswer) = 0;

    // The box for a text of several lines pasted or typed in, under `prompt`, with OK and Cancel:
    // the text (CR LF line breaks), or nothing when cancelled.
    virtual std::optional<std::string> askForText(const std::string& prompt) = 0;

    // The open dialog with these settings: the chosen path, or nothing when cancelled. May change
    // the settings' FilterIndex.
    virtual std::optional<std::string> chooseFileToOpen(OpenDialogSettings& settings) = 0;
    // The save dialog: `proposedName` proposed in its folder (the current one for a bare name), text
    // files listed.
    virtual std::optional<std::string> chooseFileToSave(const std::string& proposedName) = 0;

    // Starts a program from a command line; a result below 32 means it did not start.
    virtual int startProgram(const std::string& commandLine) = 0;
    // Opens a page in the system's default browser; false when that could not be started.
    virtual bool openInDefaultBrowser(const std::string& page) = 0;

    // The page style create writes; the Linux window lets the user choose.
    virtual OutputFormat pageStyle() const { return OutputFormat::Classic; }
    // The menu bar's choice of it: the window shows and remembers it.
    virtual void setPageStyle(OutputFormat) {}
    // The folder of the examples installed with the program; empty when there is none.
    virtual std::string examplesFolder() const { return {}; }
    // After each command run() ran: the window brings what shows the commands' state up to date (its
    // title).
    virtual void commandEnded() {}
    // The language the window would speak without a choice of the user's.
    virtual Language systemLanguage() const { return Language::English; }
};

} // namespace orbelin
