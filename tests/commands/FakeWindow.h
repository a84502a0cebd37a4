#pragma once

#include "commands/Launcher.h"
#include "commands/Toolkit.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orbelin::test {

// A window made of plain data: the commands' toolkit as a test sets it up and reads it back. Boxes
// are recorded; questions and text boxes take the answers queued for them, and one asked without an
// answer queued fails the test.
class FakeWindow : public Toolkit
{
public:
    std::string panes[2] = {"", ""};
    bool changed[2] = {false, false};
    bool readOnly[2] = {false, false};
    std::uint64_t caretLine = 0; // of the source pane; 0: never moved
    std::size_t caret = 0;       // where insertAtCaret types into the source pane, in bytes

    int busy = 0;      // busy cursors shown and not yet taken away
    int busySpans = 0; // how often the busy cursor came
    std::vector<std::string> notices;
    std::vector<std::string> errors;
    std::vector<std::string> questions;
    std::deque<Answer> answers;
    std::vector<Answer> defaults; // each question's answer for Enter

    std::optional<std::string> openChoice; // the open dialog's answer; nothing: cancelled
    int openDialogs = 0;
    std::string openFolder;                // the folder the open dialog was to show first
    std::string openFilter;                // and the files it listed
    std::optional<std::string> saveChoice; // the save dialog's answer
    int saveDialogs = 0;
    std::string proposedName;

    std::deque<std::optional<std::string>> texts; // the text box's answers; nothing: cancelled
    std::vector<std::string> textPrompts;

    int startResult = ProgramStarted;
    std::vector<std::string> started; // command lines
    bool browserOpens = false;
    std::vector<std::string> opened; // pages handed to the default browser
    OutputFormat style = OutputFormat::Classic;
    std::map<std::string, std::string> kept; // what the window keeps between runs

    std::string& source() { return panes[0]; }
    // Types at the start of the source pane, as a user would; a read-only pane takes nothing.
    void typeAtStart(const std::string& text);
    void typeAtEnd(const std::string& text);

    std::string paneText(Pane pane) const override { return panes[index(pane)]; }
    void setPaneText(Pane pane, const std::string& text) override;
    bool paneChanged(Pane pane) const override { return changed[index(pane)]; }
    void setPaneUnchanged(Pane pane) override { changed[index(pane)] = false; }
    void setPaneReadOnly(Pane pane, bool on) override { readOnly[index(pane)] = on; }
    void insertAtCaret(Pane pane, const std::string& text) override;
    void moveCaretToLine(Pane pane, std::uint64_t line) override;
    void setBusy(bool on) override;
    void showNotice(const std::string& text) override;
    void showError(const std::string& message) override;
    Answer askQuestion(const std::string& text, std::initializer_list<Answer> offered, Answer defaultAnswer) override;
    std::optional<std::string> askForText(const std::string& prompt) override;
    std::optional<std::string> chooseFileToOpen(OpenDialogSettings& settings) override;
    std::optional<std::string> chooseFileToSave(const std::string& proposed) override;
    int startProgram(const std::string& commandLine) override;
    bool openInDefaultBrowser(const std::string& page) override;
    OutputFormat pageStyle() const override { return style; }
    void setPageStyle(OutputFormat chosen) override { style = chosen; }
    Language systemLanguage() const override { return Language::Russian; }
    std::string remembered(const std::string& name) const override;
    void remember(const std::string& name, const std::string& value) override { kept[name] = value; }

private:
    static int index(Pane pane) { return pane == Pane::Source ? 0 : 1; }
};

} // namespace orbelin::test
