#include "commands/Commands.h"

#include "commands/Launcher.h"
#include "commands/Notices.h"
#include "commands/PaneFile.h"
#include "convert/check/Checker.h"
#include "convert/files/TextFile.h"
#include "convert/files/TextFileError.h"

#include <algorithm>
#include <exception>

namespace orbelin {

std::string_view answerCaption(Answer answer)
{
    switch (answer) {
    case Answer::Save:
        return "Сохранить";
    case Answer::DontSave:
        return "Не сохранять";
    case Answer::Cancel:
        return "Отмена";
    case Answer::Replace:
        return "Заменить";
    case Answer::Keep:
        return "Не заменять";
    }
    return {};
}

Commands::Commands(Toolkit& toolkit, FileSystem& fs) : m_toolkit(toolkit), m_fs(fs) {}

bool Commands::run(const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const std::exception& error) {
        m_toolkit.showError(withPeriod(error.what()));
    } catch (...) {
        m_toolkit.showError("Unknown error.");
    }
    return false;
}

std::string Commands::paneBytes(Pane pane, const std::string& fileName) const
{
    return encodePane(m_toolkit.paneText(pane), encoding(pane), fileName);
}

void Commands::loadPane(Pane pane, const std::string& path)
{
    const std::string bytes = loadPaneFile(path, PaneCapacity, m_fs);
    const PaneEncoding encoding = detectEncoding(bytes);
    std::string text = decodePane(bytes, encoding);
    m_toolkit.setPaneUnchanged(pane);
    if (encoding == m_encodings[index(pane)] && text == m_toolkit.paneText(pane)) {
        return;
    }
    m_toolkit.setPaneText(pane, text);
    m_encodings[index(pane)] = encoding;
}

void Commands::savePane(Pane pane, const std::string& path)
{
    savePaneFile(path, paneBytes(pane, path), m_fs);
    m_toolkit.setPaneUnchanged(pane);
}

void Commands::create()
{
    // Each step runs only when the one before it succeeded.
    saveSource();
    const std::string page = Txt2Htm(fileName(), {.style = m_toolkit.pageStyle(), .fileSystem = &m_fs});
    loadPane(Pane::Result, page);
    showCheckResults(fileName());
}

void Commands::open()
{
    if (!settleChanges()) {
        return;
    }
    if (const std::optional<std::string> chosen = m_toolkit.chooseFileToOpen(OpenDialog1)) {
        openFile(*chosen);
        return;
    }
    m_toolkit.showNotice(cancelNotice());
    if (mayReplaceTestTxt()) {
        savePane(Pane::Source, "test.txt");
    }
}

void Commands::preview()
{
    const std::string commandLine = browserCommandLine(fileName());
    m_toolkit.showNotice(previewNotice(commandLine));
    if (m_toolkit.startProgram(commandLine) < 32 && !m_toolkit.openInDefaultBrowser(pageName(fileName()))) {
        m_toolkit.showNotice(browserFailureNotice());
    }
}

void Commands::help()
{
    m_toolkit.showNotice(helpNotice());
}

void Commands::licence()
{
    m_toolkit.showNotice(licenceNotice());
}

void Commands::openGivenFile(const std::string& path)
{
    if (settleChanges()) {
        openFile(path);
    }
}

// What keeps the teacher's work from being lost without a word.

bool Commands::settleChanges()
{
    if (!m_toolkit.paneChanged(Pane::Source)) {
        return true;
    }
    const Answer answer = m_toolkit.askQuestion(unsavedChangesQuestion(fileName()),
                                                {Answer::Save, Answer::DontSave, Answer::Cancel}, Answer::Save);
    if (answer == Answer::Save) {
        saveSource();
    }
    return answer == Answer::Save || answer == Answer::DontSave;
}

// The create command's save: the pane into the current file or, with none chosen yet, into the
// file chosen in the save dialog, which becomes current once it holds the pane's text.
void Commands::saveSource()
{
    std::string path = fileName();
    if (path.empty()) {
        // A cancelled dialog leaves the name empty, and the save fails as it always has: "Cannot create file ".
        path = m_toolkit.chooseFileToSave("test.txt").value_or("");
    }
    savePane(Pane::Source, path);
    OpenDialog1.FileName = path;
}

void Commands::openFile(const std::string& path)
{
    loadPane(Pane::Source, path);
    // Only a file whose text the pane shows becomes current: the next create rewrites it.
    OpenDialog1.FileName = path;
}

// "test.txt" that holds another text than the pane's is replaced only when the user says so.
bool Commands::mayReplaceTestTxt()
{
    const std::string name = "test.txt";
    const FileStatus status = m_fs.status(name);
    if (status.kind != FileKind::Regular) { // none yet; a folder of that name fails the save as before
        return true;
    }
    const std::string pane = paneBytes(Pane::Source, name);
    if (status.size == pane.size()) {
        std::string held;
        try {
            TextFile file = TextFile::openRead(name, m_fs);
            file.readAll(held, pane.size());
        } catch (const TextFileError&) {
            held.clear(); // unreadable: asked about like any other text
        }
        if (held == pane) {
            return true;
        }
    }
    return m_toolkit.askQuestion(replaceTestTxtQuestion(), {Answer::Replace, Answer::Keep}, Answer::Keep) ==
           Answer::Replace;
}

// The saved file checked as orbelin-convert --check does; its errors and warnings in one notice, the
// caret on the first one's line.
void Commands::showCheckResults(const std::string& path)
{
    CheckReport report = Checker(m_fs).check(path);
    if (m_toolkit.pageStyle() == PageStyle::Modern) {
        report.forModernPage();
    }
    const std::string notice = checkNotice(report);
    if (notice.empty()) {
        return;
    }
    const auto first =
        std::ranges::find_if(report.findings, [](const Finding& f) { return f.severity != Severity::Note; });
    if (first != report.findings.end()) {
        m_toolkit.moveCaretToLine(Pane::Source, first->line);
    }
    m_toolkit.showNotice(notice);
}

} // namespace orbelin
