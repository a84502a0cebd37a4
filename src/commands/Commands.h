#pragma once

#include "commands/MenuBar.h"
#include "commands/PaneText.h"
#include "commands/Toolkit.h"
#include "convert/files/FileSystem.h"
#include "convert/files/TextFileError.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orbelin {

// The commands behind the main window's buttons, the same for every window: open, create, preview,
// the two notices, and what keeps the teacher's work when the window closes or a file comes from
// outside. They reach the window through its Toolkit and the files through the file layer, and
// hold the state the window has beyond its controls: the current file name (OpenDialog1's) and the
// encoding of each pane's file.
// The most of a page the result pane shows, the whole page of a test of a thousand questions or
// more: a pane lays out every line it is given, which Windows' EDIT control under Wine does at
// tens of microseconds a line (a MiB of page took seconds).
inline constexpr std::size_t PageShown = 256 * 1024;

// The exports both windows offer beside the page style, in the order they list them.
struct ExportChoice
{
    OutputFormat format;
    std::string_view caption;
};
std::array<ExportChoice, 4> exportChoices();

class Commands
{
public:
    explicit Commands(Toolkit& toolkit, FileSystem& fs = FileSystem::system());

    // The click handlers' commands. Each throws the error that ends it; run() shows it.
    void open();    // OpenFileButton
    void create();  // Txt2HtmButton
    void preview(); // ExecButton
    void help();    // spravka
    void licence(); // BitBtn1
    // "Сохранить как…" (the file menu's, and offered when a save fails): the source pane into a
    // file chosen in the save dialog (the current one proposed), in the current file's encoding and
    // line ends, which becomes the current file. No page is written.
    void saveAs();
    // The export items of Txt2HtmButton's menu (exportChoices()): saves the file as create does,
    // writes the export beside it and says where, with what the platform will not get.
    void exportTo(OutputFormat format);
    // The class's results item of Txt2HtmButton's menu: marks the pupils' result codes, from a codes
    // file or pasted, against the question file (saved first, as create saves it), writes the class's
    // table and report beside it, says where and which lines gave no result, and opens the report.
    void classResults();
    // The source pane's "insert picture" item: a chosen picture goes in at the caret as
    // <img src="PATH" alt="">, PATH relative to the question file; a picture from elsewhere is
    // first copied beside the file, when the user agrees.
    void insertPicture();

    // The file menu's save: the pane into the current file, as create saves it, without the page.
    void save();
    // The test menu's check: saves as create does, then says what the checker finds for the page
    // style chosen, or that there is nothing to fix. No page is written.
    void check();
    // A file of the recent files' list (0 the latest), opened as a given file; one that is gone is
    // taken off the list.
    void openRecent(std::size_t index);
    // The window language item: kept for the next start, said in the chosen language.
    void chooseWindowLanguage(std::optional<Language> language);

    // The menu bar with its items' states now; the window builds its menus from it and hands the
    // chosen item to choose(), through run(). Exit is the window's own.
    std::vector<Menu> menus() const;
    void choose(MenuCommand command, int argument = 0);
    std::vector<std::string> recentFiles() const;
    // The window's title: its caption, then the current file's name, then "*" while the source pane
    // holds edits not yet saved.
    std::string windowTitle() const;

    // The "shuffle answers" item beside the page style: the modern page's answers in a new order
    // for each pupil. Kept between runs.
    bool shuffledAnswers() const;
    void setShuffledAnswers(bool on);
    // The "shuffle questions" item beside it: each pupil's questions in an order of their own.
    bool shuffledQuestions() const;
    void setShuffledQuestions(bool on);
    // Opens a file given from outside (the command line, a drop) as open() does with a chosen
    // file, asking first about unsaved edits. `path` is absolute.
    void openGivenFile(const std::string& path);
    // True when the window may close: no unsaved edits, or they were saved or let go.
    bool settleChanges();
    // For the window getting the focus back, through run(): an unedited file that another program
    // changed meanwhile is loaded again, and the user told so. Nothing while another command runs.
    void reloadIfChangedElsewhere();

    // Runs one user command: an error that ends it is shown in the error box and goes no further.
    // The only place that catches. True when the command ran to its end.
    bool run(const std::function<void()>& command);

    OpenDialogSettings OpenDialog1;
    const std::string& fileName() const { return OpenDialog1.FileName; }

    // The encoding and line ends of the file the pane last loaded; UTF-8 and CR LF before the first.
    PaneEncoding encoding(Pane pane) const { return m_forms[index(pane)].encoding; }
    LineEnd lineEnd(Pane pane) const { return m_forms[index(pane)].lineEnd; }
    // The source pane shows a file it cannot hold whole, and saves nothing.
    bool sourceReadOnly() const { return m_notWhole != NotWhole::No; }
    // The pane's bytes in that form; a character the encoding lacks fails naming `fileName`, and a
    // read-only source pane has none to give (PaneError::Kind::ReadOnly).
    std::string paneBytes(Pane pane, const std::string& fileName = {}) const;
    // The panes' LoadFromFile and SaveToFile: the load rule, the save rule.
    void loadPane(Pane pane, const std::string& path);

private:
    // The current file as the source pane last loaded or saved it, to tell another program's change.
    struct OnDisk
    {
        std::string path; // empty: nothing known
        std::uint64_t size = 0;
        std::int64_t modified = 0;
        std::size_t hash = 0;
        bool operator==(const OnDisk&) const = default;
    };

    static int index(Pane pane) { return pane == Pane::Source ? 0 : 1; }
    bool saveSource();
    void writeSource(const std::string& path);
    bool goneElsewhere(const std::string& path) const;
    // `question` asks whether to save the file as UTF-8.
    bool pageReadable(std::string (*question)(std::string_view, PaneEncoding));
    std::string fileErrorText(const TextFileError& error) const;
    void rememberRecent(const std::string& path);
    void openFile(const std::string& path);
    void loadSource(const std::string& path, const std::string& firstNotice = {});
    void remember(const std::string& path, std::size_t hash);
    OnDisk lookAt(const std::string& path) const;
    bool changedElsewhere(const std::string& path);
    bool mayOverwrite(const std::string& path);
    bool mayReplaceTestTxt(const std::string& testTxt);
    std::string dialogFolder() const;
    std::string inDialogFolder(const std::string& name) const;
    void rememberFolderOf(const std::string& path);
    CheckReport checkFor(OutputFormat style);
    std::string checkResults(const std::string& path);
    std::optional<std::string> pathBeside(const std::string& picture) const;
    std::string copyBeside(const std::string& picture, const std::string& bytes);
    void showPage(const std::string& page);
    void startBrowser(const std::string& page);
    bool internetExplorerThere() const;

    Toolkit& m_toolkit;
    FileSystem& m_fs;
    PaneForm m_forms[2];
    NotWhole m_notWhole = NotWhole::No;
    Document m_document = Document::Text;
    std::string m_failedSave; // the file a save of the source pane just failed to write, for run()
    OnDisk m_onDisk;
    OnDisk m_lookedAt; // the current file when the window last got the focus
    int m_running = 0; // commands run() has started and not ended: more than one while a box is open
};

} // namespace orbelin
