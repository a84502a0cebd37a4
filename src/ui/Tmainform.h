#pragma once

#include "BitBtn.h"
#include "Label.h"
#include "Memo.h"
#include "OpenDialog.h"
#include "PushButton.h"
#include "SaveDialog.h"
#include "commands/Commands.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QScrollArea;

namespace orbelin {

struct ControlLayout;

// The main window. Its members are the window's controls, which it owns; its handlers run the
// commands behind the buttons (Commands, shared with the Windows window), each through
// Commands::run. To the commands it is the Qt toolkit: panes, boxes, dialogs, program starter.
class Tmainform : public QWidget, private Toolkit
{
    Q_OBJECT

public:
    explicit Tmainform(QWidget* parent = nullptr);
    ~Tmainform() override;

    Label* Label1;
    PushButton* Txt2HtmButton;
    Memo* HtmText;
    PushButton* OpenFileButton;
    Label* Label3;
    Memo* SrcText;
    OpenDialog* OpenDialog1;
    Label* Label2;
    PushButton* ExecButton;
    PushButton* CloseButton;
    BitBtn* spravka;
    BitBtn* BitBtn1;
    SaveDialog* SaveDialog1;

    void Txt2HtmButtonClick(QObject* Sender);
    void OpenFileButtonClick(QObject* Sender);
    void ExecButtonClick(QObject* Sender);
    void CloseButtonClick(QObject* Sender);
    void spravkaClick(QObject* Sender);
    void BitBtn1Click(QObject* Sender);

    // Starts a program from a command line; a result below 32 means it did not start.
    using ProgramStarter = std::function<int(const std::string& commandLine)>;
    void setProgramStarter(ProgramStarter starter) { m_startProgram = std::move(starter); }

    // Opens a page in the system's default browser; false when that could not be started.
    using PageOpener = std::function<bool(const QString& page)>;
    void setPageOpener(PageOpener opener) { m_openPage = std::move(opener); }
    static bool openWithDesktopServices(const QString& page);

    // The commands and their state: the current file name, the panes' encodings.
    Commands& commands() { return m_commands; }

    // Opens a file given from outside the window (the command line, a drop) as OpenFileButton does with
    // a chosen file, asking first about unsaved edits. Errors go to the error box.
    void openGivenFile(const QString& fileName);

    // The widget that holds the controls at their design places, inside the scrolling area.
    QWidget* client() const { return m_client; }

    // The modern page item in the context menu of Txt2HtmButton: checked, create writes the modern
    // page. The choice is remembered between runs.
    QAction* modernPageAction() const { return m_modernPage; }
    // The window language submenu beside it, and its items: the system's first, then one per
    // language. The one checked is remembered and speaks from the next start.
    QAction* languageMenuAction() const { return m_languageMenu; }
    const QList<QAction*>& languageActions() const { return m_languageActions; }
    // The exports for learning platforms, after the page style in the same menu (exportChoices()).
    const QList<QAction*>& exportActions() const { return m_exports; }
    // The class's results item after the exports: the codes marked, the results written and opened.
    QAction* classResultsAction() const { return m_classResults; }
    // The shuffle item beside it, for the modern page only; remembered by the commands.
    QAction* shuffleAction() const { return m_shuffle; }
    // The picture item in the source pane's context menu.
    QAction* insertPictureAction() const { return m_insertPicture; }
    // The menu bar, built from the commands' table (menuBar in MenuBar.h); its items' states are
    // brought up to date each time a menu opens.
    QMenuBar* menuBar() const { return m_menuBar; }
    // The item of the menu bar for a command, as it stands now; null when there is none.
    QAction* menuAction(MenuCommand command, int argument = 0) const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Toolkit: what the commands ask of this window.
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
    void setPageStyle(OutputFormat style) override;
    std::string examplesFolder() const override;
    Language systemLanguage() const override;
    void commandEnded() override;

    void createMenuBar();
    void fillMenu(QMenu* menu, const std::vector<MenuItem>& items);
    void refreshMenu(QMenu* menu, std::size_t which);
    void chooseItem(MenuCommand command, int argument);
    void updateTitle();
    void layOutControls();
    void placeOnScreen();
    bool clickByAccessKey(const QKeyEvent* event);
    bool chooseInMenuByKey(QMenu* menu, const QKeyEvent* event);

    Memo* memo(Pane pane) const { return pane == Pane::Source ? SrcText : HtmText; }
    void acceptFileDrops();
    bool takeFileDrop(QEvent* event);

    void createControls();
    template <class T> T* place(T* control, const ControlLayout& row);
    void connectClick(QAbstractButton* button, void (Tmainform::*handler)(QObject*));
    void createPageStyleChoice();
    void createLanguageChoice();
    void createExportChoices();
    void createPictureItem();

    Commands m_commands{*this};
    QScrollArea* m_scroll;
    QWidget* m_client;
    bool m_shownBefore = false;
    ProgramStarter m_startProgram;
    QAction* m_modernPage = nullptr;
    QAction* m_languageMenu = nullptr;
    QList<QAction*> m_languageActions;
    QList<QAction*> m_exports;
    QAction* m_classResults = nullptr;
    QAction* m_shuffle = nullptr;
    QAction* m_insertPicture = nullptr;
    PageOpener m_openPage = &Tmainform::openWithDesktopServices;
    QMenuBar* m_menuBar = nullptr;
    QList<QMenu*> m_menus; // the menu bar's, in the table's order
    QMargins m_frameUsed;  // the frame the window was placed with: placed again once the real one is known
    bool m_placedWithFrame = false;
    int m_captionFixes = 0; // moves back onto the screen after the window manager placed the frame
    std::vector<std::pair<QWidget*, const ControlLayout*>> m_rows; // each control and its row, to grow them
    QRect m_extent;                                                // of the controls placed so far
    std::vector<std::pair<int, QWidget*>> m_tabOrder;              // tab position, control
};

// The one main window, from its construction to its destruction.
extern Tmainform* mainform;

} // namespace orbelin
