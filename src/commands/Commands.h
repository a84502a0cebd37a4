#pragma once

#include "commands/PaneText.h"
#include "commands/Toolkit.h"
#include "convert/files/FileSystem.h"

#include <functional>
#include <string>

namespace orbelin {

// The commands behind the main window's buttons, the same for every window: open, create, preview,
// the two notices, and what keeps the teacher's work when the window closes or a file comes from
// outside. They reach the window through its Toolkit and the files through the file layer, and
// hold the state the window has beyond its controls: the current file name (OpenDialog1's) and the
// encoding of each pane's file.
class Commands
{
public:
    explicit Commands(Toolkit& toolkit, FileSystem& fs = FileSystem::system());

    // The click handlers' commands. Each throws the error that ends it; run() shows it.
    void open();    // "Открыть"
    void create();  // "Создать тест"
    void preview(); // "Просмотр"
    void help();    // "&Справка"
    void licence(); // "&Лицензия"
    // Opens a file given from outside (the command line, a drop) as "Открыть" does with a chosen
    // file, asking first about unsaved edits. `path` is absolute.
    void openGivenFile(const std::string& path);
    // True when the window may close: no unsaved edits, or they were saved or let go.
    bool settleChanges();

    // Runs one user command: an error that ends it is shown in the error box and goes no further.
    // The only place that catches. True when the command ran to its end.
    bool run(const std::function<void()>& command);

    OpenDialogSettings OpenDialog1;
    const std::string& fileName() const { return OpenDialog1.FileName; }

    // The encoding of the file the pane last loaded; UTF-8 before the first.
    PaneEncoding encoding(Pane pane) const { return m_encodings[index(pane)]; }
    // The pane's bytes in that encoding; a character the encoding lacks fails naming `fileName`.
    std::string paneBytes(Pane pane, const std::string& fileName = {}) const;
    // The panes' LoadFromFile and SaveToFile: the load rule, the save rule.
    void loadPane(Pane pane, const std::string& path);
    void savePane(Pane pane, const std::string& path);

private:
    static int index(Pane pane) { return pane == Pane::Source ? 0 : 1; }
    void saveSource();
    void openFile(const std::string& path);
    bool mayReplaceTestTxt();
    void showCheckResults(const std::string& path);

    Toolkit& m_toolkit;
    FileSystem& m_fs;
    PaneEncoding m_encodings[2] = {DefaultPaneEncoding, DefaultPaneEncoding};
};

} // namespace orbelin
