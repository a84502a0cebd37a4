#pragma once

#include "BitBtn.h"
#include "Label.h"
#include "Memo.h"
#include "OpenDialog.h"
#include "PushButton.h"
#include "SaveDialog.h"

#include <QWidget>
#include <functional>
#include <string>

class QAction;
class QScrollArea;

namespace orbelin {

// The main window. Its members are the window's controls, which it owns; its handlers are the
// commands behind the buttons, each run through runCommand.
class Tmainform : public QWidget
{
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
    static bool openInDefaultBrowser(const QString& page);

    // Opens a file given from outside the window (the command line, a drop) as "Открыть" does with
    // a chosen file, asking first about unsaved edits. Errors go to the error box.
    void openGivenFile(const QString& fileName);

    // The widget that holds the controls at their design places, inside the scrolling area.
    QWidget* client() const { return m_client; }

    // "Современная страница" in the context menu of "Создать тест": checked, create writes the
    // modern page. The choice is remembered between runs.
    QAction* modernPageAction() const { return m_modernPage; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What protects the teacher's work; each throws the error that ends its command.
    bool settleChanges();
    void saveSource();
    void openFile(const QString& fileName);
    bool mayReplaceTestTxt();
    void showCheckResults(const QString& fileName);
    bool openPageInDefaultBrowser();
    void acceptFileDrops();
    bool takeFileDrop(QEvent* event);

    void createControls();
    void connectClick(QAbstractButton* button, void (Tmainform::*handler)(QObject*));
    template <class T> T* control(const char* name) const;
    void createPageStyleChoice();

    QScrollArea* m_scroll;
    QWidget* m_client;
    bool m_shownBefore = false;
    ProgramStarter m_startProgram;
    QAction* m_modernPage = nullptr;
    PageOpener m_openPage = &Tmainform::openInDefaultBrowser;
};

// The one main window, from its construction to its destruction.
extern Tmainform* mainform;

} // namespace orbelin
