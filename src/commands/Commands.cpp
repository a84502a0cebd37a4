#include "commands/Commands.h"

#include "commands/BusyCursor.h"
#include "commands/FormLayout.h"
#include "commands/Launcher.h"
#include "commands/Notices.h"
#include "commands/PaneFile.h"
#include "commands/Words.h"
#include "convert/check/Checker.h"
#include "convert/files/TextFile.h"
#include "convert/files/TextFileError.h"
#include "convert/read/Pictures.h"

#include <algorithm>
#include <exception>
#include <functional>

namespace orbelin {

namespace {

// The pictures a page can carry first, then every file.
std::string pictureFilter()
{
    return std::string(words().pictures) + "|*.png;*.jpg;*.jpeg;*.gif;*.webp;*.svg|" + std::string(words().allFiles) +
           "|*.*";
}

bool isSeparator(char c)
{
    return c == '/' || c == PathSeparator;
}

// Where the last name of a path begins.
std::size_t nameStart(const std::string& path)
{
    const std::size_t separator = path.find_last_of(PathSeparator == '/' ? "/" : "\\/");
    return separator == std::string::npos ? 0 : separator + 1;
}

// A file name as a src: what a browser would read otherwise is written as %XX, "&" as "&amp;".
std::string srcOf(const std::string& path)
{
    std::string src;
    for (const char c : path) {
        if (c == '%' || c == '"' || c == '#' || c == '?') {
            src += '%';
            src += "0123456789ABCDEF"[static_cast<unsigned char>(c) >> 4];
            src += "0123456789ABCDEF"[c & 15];
        } else if (c == '&') {
            src += "&amp;";
        } else {
            src += c;
        }
    }
    return src;
}

// Marks a save of the pane that an error leaves, for run() to offer another place; no catch needed.
struct FailedSaveMark
{
    std::string& failed;
    const std::string& path;
    ~FailedSaveMark()
    {
        if (std::uncaught_exceptions() > 0) {
            failed = path;
        }
    }
};

} // namespace

std::string_view answerCaption(Answer answer)
{
    const Words& w = words();
    switch (answer) {
    case Answer::Save:
        return w.save;
    case Answer::DontSave:
        return w.dontSave;
    case Answer::Cancel:
        return w.cancel;
    case Answer::Replace:
        return w.replace;
    case Answer::Keep:
        return w.keep;
    case Answer::Reload:
        return w.reload;
    case Answer::Copy:
        return w.copy;
    case Answer::Overwrite:
        return w.overwrite;
    case Answer::CodesFile:
        return w.codesFile;
    case Answer::PasteCodes:
        return w.pasteCodes;
    case Answer::SaveAs:
        return w.saveAs;
    case Answer::SaveAsUtf8:
        return w.saveAsUtf8;
    case Answer::DropText:
        return w.dropText;
    case Answer::KeepText:
        return w.keepText;
    }
    return {};
}

std::array<ExportChoice, 4> exportChoices()
{
    const Words& w = words();
    return {{
        {OutputFormat::Gift, w.giftExportItem},
        {OutputFormat::Moodle, w.moodleExportItem},
        {OutputFormat::Qti, w.qtiExportItem},
        {OutputFormat::Scorm, w.scormExportItem},
    }};
}

Commands::Commands(Toolkit& toolkit, FileSystem& fs) : m_toolkit(toolkit), m_fs(fs) {}

bool Commands::run(const std::function<void()>& command)
{
    struct Running
    {
        int& depth;
        Toolkit& toolkit;
        ~Running()
        {
            --depth;
            toolkit.commandEnded();
        }
    } running{++m_running, m_toolkit};
    m_failedSave.clear();
    try {
        command();
        return true;
    } catch (const TextFileError& error) {
        const std::string text = fileErrorText(error);
        // A text that could not be saved is still only in the window: another place is offered at once.
        if (m_failedSave.empty()) {
            m_toolkit.showError(text);
        } else if (m_failedSave.clear();
                   m_toolkit.askQuestion(saveElsewhereQuestion(text), {Answer::SaveAs, Answer::Cancel},
                                         Answer::SaveAs) == Answer::SaveAs) {
            run([this] { saveAs(); });
        }
    } catch (const std::exception& error) {
        m_toolkit.showError(withPeriod(error.what()));
    } catch (...) {
        m_toolkit.showError(std::string(words().unknownError));
    }
    return false;
}

// The platform's messages stay as the platform words them, followed by the file and what to do in
// the interface's language; a failure of the program's own speaks that language alone.
std::string Commands::fileErrorText(const TextFileError& error) const
{
    if (error.code() == oscode::ChangedWhileRead && error.what() == textFileMessage(error.code())) {
        return withPeriod(fileError(words(), error.code()));
    }
    const std::string path = error.path().empty() ? fileName() : error.path();
    if (path.empty()) {
        return withPeriod(error.what());
    }
    const bool pageIsQuestionFile = !fileName().empty() && pageName(fileName()) == fileName();
    // A folder is refused for reading as a file one may not read: the teacher is told what it is.
    int code = error.code();
    try {
        if (code == oscode::AccessDenied && error.operation() == FileOp::Open &&
            m_fs.status(path).kind == FileKind::Folder) {
            code = oscode::NotAFile;
        }
    } catch (const TextFileError&) {
        // the path cannot even be looked at: the code says what there is to say
    }
    return withPeriod(error.what()) + "\r\n" + fileErrorHelp(code, error.operation(), path, pageIsQuestionFile);
}

std::string Commands::paneBytes(Pane pane, const std::string& fileName) const
{
    // What the pane shows of such a file is not all of it: a save would lose the rest.
    if (pane == Pane::Source && sourceReadOnly()) {
        throw PaneError(PaneError::Kind::ReadOnly, readOnlyError(this->fileName()));
    }
    return paneFileBytes(m_toolkit.paneText(pane), m_forms[index(pane)], fileName);
}

void Commands::loadPane(Pane pane, const std::string& path)
{
    const PaneContent content = loadPaneFile(path, PaneCapacity, m_fs);
    m_toolkit.setPaneUnchanged(pane);
    if (pane == Pane::Source) {
        m_notWhole = content.notWhole;
        m_document = content.document;
        m_toolkit.setPaneReadOnly(pane, sourceReadOnly());
        remember(path, content.hash);
    }
    PaneForm& form = m_forms[index(pane)];
    if (content.form.encoding == form.encoding && content.text == m_toolkit.paneText(pane)) {
        form = content.form;
        return;
    }
    m_toolkit.setPaneText(pane, content.text);
    form = content.form;
}

void Commands::create()
{
    // Each step runs only when the one before it succeeded; a cancelled save dialog is no failure.
    if (!saveSource()) {
        return;
    }
    if (!pageReadable(&toUtf8Question)) {
        return;
    }
    std::string notice;
    {
        const BusyCursor busy(m_toolkit);
        const OutputFormat style = m_toolkit.pageStyle();
        const bool modern = style == OutputFormat::Modern;
        const std::string page = convertQuestionFile(fileName(), {.style = style,
                                                                  .fileSystem = &m_fs,
                                                                  .shuffle = modern && shuffledAnswers(),
                                                                  .shuffleQuestions = modern && shuffledQuestions()});
        showPage(page);
        notice = checkNotice(checkFor(m_toolkit.pageStyle()));
    }
    if (!notice.empty()) {
        m_toolkit.showNotice(notice);
    }
}

void Commands::exportTo(OutputFormat format)
{
    if (!saveSource() || !pageReadable(&toUtf8Question)) {
        return;
    }
    std::string notice;
    {
        const BusyCursor busy(m_toolkit);
        const std::string written =
            convertQuestionFile(fileName(), {.style = format,
                                             .fileSystem = &m_fs,
                                             .shuffle = shuffledAnswers(),
                                             .shuffleQuestions = format == OutputFormat::Scorm && shuffledQuestions()});
        notice = exportNotice(written, checkFor(format));
    }
    m_toolkit.showNotice(notice);
}

// The page is made from the file's bytes, which in UTF-16, KOI8-R and the like are no text it can
// show: saved, the file is safe, and the teacher may have it saved again as UTF-8, the same text, and
// get the page. False when the file stays as it is.
bool Commands::pageReadable(std::string (*question)(std::string_view, PaneEncoding))
{
    const PaneEncoding encoding = this->encoding(Pane::Source);
    if (!givesNoPage(encoding)) {
        return true;
    }
    if (m_toolkit.askQuestion(question(fileName(), encoding), {Answer::SaveAsUtf8, Answer::Cancel},
                              Answer::SaveAsUtf8) != Answer::SaveAsUtf8) {
        return false;
    }
    PaneForm& form = m_forms[index(Pane::Source)];
    struct Restore // a failed save leaves the file, and so its form, as it was
    {
        PaneForm& form;
        PaneForm before;
        ~Restore()
        {
            if (std::uncaught_exceptions() > 0) {
                form = before;
            }
        }
    } restore{form, form};
    form.encoding = PaneEncoding::Utf8;
    writeSource(fileName());
    return true;
}

// The page in the result pane; a large one only in part, which the pane's last line says.
void Commands::showPage(const std::string& page)
{
    const FileStatus status = m_fs.status(page);
    if (status.kind != FileKind::Regular || status.size <= PageShown) {
        loadPane(Pane::Result, page);
        return;
    }
    std::string head;
    try {
        TextFile file = TextFile::openRead(page, m_fs);
        file.readAll(head, PageShown);
        file.close();
    } catch (const TextFileError& e) {
        throw TextFileError(e.code(), e.operation(), e.path(), std::string(platform::CannotOpenFile) + page);
    }
    head.resize(std::min(head.size(), PageShown));
    if (const std::size_t end = head.rfind("\r\n"); end != std::string::npos) {
        head.erase(end + 2); // whole lines only
    }
    const PaneEncoding encoding = detectEncoding(head);
    m_toolkit.setPaneText(Pane::Result, decodePane(head, encoding) + pageBeginningNotice(page, status.size));
    m_forms[index(Pane::Result)] = {.encoding = encoding};
}

void Commands::open()
{
    // The question about unsaved edits waits until a chosen file is about to replace them.
    OpenDialog1.InitialDir = dialogFolder();
    if (const std::optional<std::string> chosen = m_toolkit.chooseFileToOpen(OpenDialog1)) {
        rememberFolderOf(*chosen);
        if (settleChanges()) {
            openFile(*chosen);
        }
        return;
    }
    m_toolkit.showNotice(cancelNotice());
    // Where the open dialog will look for it next.
    const std::string testTxt = inDialogFolder("test.txt");
    if (mayReplaceTestTxt(testTxt)) {
        // A copy: the edits still count as unsaved in the current file.
        const FailedSaveMark mark{m_failedSave, testTxt};
        savePaneFile(testTxt, paneBytes(Pane::Source, testTxt), m_fs);
    }
}

void Commands::insertPicture()
{
    if (sourceReadOnly()) {
        return;
    }
    if (fileName().empty()) {
        m_toolkit.showNotice(savePictureFirstNotice());
        return;
    }
    OpenDialogSettings dialog{.FileName = {},
                              .Filter = pictureFilter(),
                              .DefaultExt = {},
                              .InitialDir = fileName().substr(0, nameStart(fileName()))};
    const std::optional<std::string> chosen = m_toolkit.chooseFileToOpen(dialog);
    if (!chosen) {
        return;
    }
    const Picture picture = readPicture(m_fs, *chosen, true);
    if (picture.fault == PictureFault::Missing || picture.fault == PictureFault::Unreadable) {
        throw TextFileError(picture.code != 0 ? picture.code : oscode::FileNotFound, FileOp::Open, *chosen);
    }
    if (picture.fault == PictureFault::Active) {
        m_toolkit.showNotice(activePictureNotice(*chosen));
        return;
    }
    if (picture.fault != PictureFault::None) {
        m_toolkit.showNotice(notAPictureNotice(*chosen, picture.fault == PictureFault::TooLarge));
        return;
    }
    std::optional<std::string> path = pathBeside(*chosen);
    if (!path) {
        const std::string copy = copyBeside(*chosen, picture.bytes);
        if (copy.empty()) {
            return;
        }
        path = copy;
    }
    m_toolkit.insertAtCaret(Pane::Source, "<img src=\"" + srcOf(*path) + "\" alt=\"\">");
}

// The picture's path from the question file's folder, "/" between names, as the user sees the names;
// nothing when it lies elsewhere. Folders are compared as the file system knows them, links followed.
std::optional<std::string> Commands::pathBeside(const std::string& picture) const
{
    const std::string file = m_fs.resolve(fileName());
    const std::string folder = file.substr(0, nameStart(file));
    const std::string resolved = m_fs.resolve(picture);
    if (folder.empty() || resolved.size() <= folder.size() || resolved.compare(0, folder.size(), folder) != 0) {
        return {};
    }
    // As many names from the end of the path as chosen, which keep the letters' case.
    const std::size_t names =
        std::count_if(resolved.begin() + static_cast<std::ptrdiff_t>(folder.size()), resolved.end(), isSeparator) + 1;
    std::size_t start = picture.size();
    for (std::size_t found = 0; found < names && start > 0;) {
        --start;
        if (isSeparator(picture[start])) {
            ++found;
        }
    }
    std::string path = picture.substr(start == 0 ? 0 : start + 1);
    std::replace(path.begin(), path.end(), PathSeparator, '/');
    return path;
}

// Copies a picture beside the question file, once the user agrees, under its own name or, when a
// different file has that name, the first free "name-2.png", "name-3.png"; a file of the same bytes
// is taken as it is. The copy's name, or nothing when the user declined.
std::string Commands::copyBeside(const std::string& picture, const std::string& bytes)
{
    const std::string folder = fileName().substr(0, nameStart(fileName()));
    const std::string name = picture.substr(nameStart(picture));
    const std::size_t dot = name.rfind('.');
    const std::string stem = name.substr(0, dot == std::string::npos || dot == 0 ? name.size() : dot);
    const std::string extension = name.substr(stem.size());
    std::string copy = name;
    bool there = false; // the same bytes already have that name
    for (int n = 2; !there; ++n) {
        const FileStatus status = m_fs.status(folder + copy);
        if (status.kind == FileKind::Missing) {
            break;
        }
        there = status.kind == FileKind::Regular && status.size == bytes.size() &&
                readPicture(m_fs, folder + copy, true).bytes == bytes;
        if (!there) {
            copy = stem + "-" + std::to_string(n) + extension;
        }
    }
    if (m_toolkit.askQuestion(copyPictureQuestion(picture, copy), {Answer::Copy, Answer::Cancel}, Answer::Copy) !=
        Answer::Copy) {
        return {};
    }
    if (!there) {
        TextFile file = TextFile::create(folder + copy, m_fs);
        file.write(bytes);
        file.close();
    }
    return copy;
}

bool Commands::shuffledAnswers() const
{
    return m_toolkit.remembered(setting::ShuffledAnswers) == "true";
}

void Commands::setShuffledAnswers(bool on)
{
    m_toolkit.remember(setting::ShuffledAnswers, on ? "true" : "false");
}

bool Commands::shuffledQuestions() const
{
    return m_toolkit.remembered(setting::ShuffledQuestions) == "true";
}

void Commands::setShuffledQuestions(bool on)
{
    m_toolkit.remember(setting::ShuffledQuestions, on ? "true" : "false");
}

void Commands::preview()
{
    const std::string page = pageName(fileName());
    if (fileName().empty() || m_fs.status(page).kind != FileKind::Regular) {
        m_toolkit.showNotice(noPageNotice());
        return;
    }
    // The browser's command is shown only where it is the browser that starts.
    if (internetExplorerThere()) {
        m_toolkit.showNotice(previewNotice(browserCommandLine(fileName())));
    }
    startBrowser(page);
}

// Whether Internet Explorer's program is at its fixed path.
bool Commands::internetExplorerThere() const
{
    try {
        return m_fs.status(std::string(BrowserPath.substr(0, BrowserPath.size() - 1))).kind == FileKind::Regular;
    } catch (const TextFileError&) {
        return false; // a path that cannot even be looked at starts nothing
    }
}

// Internet Explorer with the page where it is there, else the default browser; the user told, with
// the page's name, when neither starts.
void Commands::startBrowser(const std::string& page)
{
    if (internetExplorerThere() && m_toolkit.startProgram(std::string(BrowserPath) + page) >= 32) {
        return;
    }
    if (!m_toolkit.openInDefaultBrowser(page)) {
        m_toolkit.showNotice(browserFailureNotice(page));
    }
}

void Commands::help()
{
    m_toolkit.showNotice(helpNotice(m_toolkit.examplesFolder()));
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
        return saveSource();
    }
    return answer == Answer::DontSave;
}

void Commands::reloadIfChangedElsewhere()
{
    // Not while a box of another command is open: that command goes on when the box is closed.
    if (m_running > 1 || fileName().empty() || m_toolkit.paneChanged(Pane::Source)) {
        return;
    }
    // Once for each state of the file: a reload that fails says so once, not at every focus.
    OnDisk now;
    try {
        now = lookAt(fileName());
    } catch (const std::exception&) {
        return; // a look nobody asked for reports nothing, or its box would come at every focus
    }
    if (now == m_lookedAt) {
        return;
    }
    m_lookedAt = now;
    if (changedElsewhere(fileName())) {
        loadSource(fileName(), reloadedNotice(fileName()));
    }
}

// The create command's save: the pane into the current file or, with none chosen yet, into the
// file chosen in the save dialog, which becomes current once it holds the pane's text. False when
// the teacher cancelled that dialog or kept another program's change: nothing is saved and nothing is said.
bool Commands::saveSource()
{
    std::string path = fileName();
    if (path.empty()) {
        const std::optional<std::string> chosen = m_toolkit.chooseFileToSave(inDialogFolder("test.txt"));
        if (!chosen) {
            return false;
        }
        path = *chosen;
        rememberFolderOf(path);
    }
    if (goneElsewhere(path)) {
        // Written again under its old name, the file would be a second copy beside the renamed one.
        if (m_toolkit.askQuestion(goneQuestion(path), {Answer::SaveAs, Answer::Cancel}, Answer::SaveAs) !=
            Answer::SaveAs) {
            return false;
        }
        const std::optional<std::string> chosen = m_toolkit.chooseFileToSave(path);
        if (!chosen) {
            return false;
        }
        path = *chosen;
        rememberFolderOf(path);
    }
    if (!mayOverwrite(path)) {
        return false;
    }
    writeSource(path);
    return true;
}

void Commands::saveAs()
{
    const std::optional<std::string> chosen =
        m_toolkit.chooseFileToSave(fileName().empty() ? inDialogFolder("test.txt") : fileName());
    if (!chosen) {
        return;
    }
    rememberFolderOf(*chosen);
    if (!mayOverwrite(*chosen)) {
        return;
    }
    const bool another = *chosen != fileName();
    writeSource(*chosen);
    if (another) {
        // The page there was the file before's.
        m_toolkit.setPaneText(Pane::Result, "");
        m_forms[index(Pane::Result)] = {};
    }
}

// The pane into `path`, in its file's form, which then is the current file. A failed write is
// marked for run(), which offers another place.
void Commands::writeSource(const std::string& path)
{
    const BusyCursor busy(m_toolkit);
    const std::string bytes = paneBytes(Pane::Source, path);
    const FailedSaveMark mark{m_failedSave, path};
    savePaneFile(path, bytes, m_fs);
    m_toolkit.setPaneUnchanged(Pane::Source);
    remember(path, std::hash<std::string_view>{}(bytes));
    if (path != fileName()) {
        rememberRecent(path);
    }
    OpenDialog1.FileName = path;
}

// The current file was there when the pane loaded or saved it, and is not now.
bool Commands::goneElsewhere(const std::string& path) const
{
    return !m_onDisk.path.empty() && m_onDisk.path == path && m_fs.status(path).kind == FileKind::Missing;
}

void Commands::openFile(const std::string& path)
{
    loadSource(path);
    // Only a file whose text the pane shows becomes current: the next create rewrites it. The page
    // of the file before is no longer the current file's.
    OpenDialog1.FileName = path;
    rememberFolderOf(path);
    rememberRecent(path);
    m_toolkit.setPaneText(Pane::Result, "");
    m_forms[index(Pane::Result)] = {};
}

// Both dialogs open in the folder a file was last chosen or opened in, kept between runs; in the
// current folder until then, or when that folder is gone.
std::string Commands::dialogFolder() const
{
    const std::string folder = m_toolkit.remembered(setting::LastFolder);
    try {
        return !folder.empty() && m_fs.status(folder).kind == FileKind::Folder ? folder : std::string();
    } catch (const TextFileError&) {
        return {}; // one that cannot be looked at is as good as gone
    }
}

std::string Commands::inDialogFolder(const std::string& name) const
{
    const std::string folder = dialogFolder();
    if (folder.empty()) {
        return name;
    }
    return folder.back() == PathSeparator || folder.back() == '/' ? folder + name : folder + PathSeparator + name;
}

void Commands::rememberFolderOf(const std::string& path)
{
    const std::size_t end = path.find_last_of(PathSeparator == '/' ? "/" : "\\/");
    if (end != std::string::npos) {
        // The root keeps its separator: "/" and "C:\".
        const bool root = end == 0 || (end == 2 && path[1] == ':');
        m_toolkit.remember(setting::LastFolder, path.substr(0, root ? end + 1 : end));
    }
}

// Loads the source pane and says what the user needs to know of it: `firstNotice`, then why a file
// shown read-only is so.
void Commands::loadSource(const std::string& path, const std::string& firstNotice)
{
    {
        const BusyCursor busy(m_toolkit);
        loadPane(Pane::Source, path);
    }
    std::string notice = firstNotice;
    const auto add = [&](const std::string& text) { notice += (notice.empty() ? "" : "\r\n\r\n") + text; };
    if (sourceReadOnly()) {
        add(readOnlyNotice(path, m_notWhole, m_document));
    } else if (m_document == Document::Html) {
        add(htmlNotice(path));
    } else if (givesNoPage(encoding(Pane::Source)) && !isUtf16(encoding(Pane::Source))) {
        add(codePageNotice(path, encoding(Pane::Source))); // UTF-16 is told when a page is asked for
    }
    if (!notice.empty()) {
        m_toolkit.showNotice(notice);
    }
}

// Other programs may change the current file while the window shows it.

void Commands::remember(const std::string& path, std::size_t hash)
{
    const FileStatus status = m_fs.status(path);
    m_onDisk = {path, status.size, status.modified, hash};
}

// The file as it is now. Its bytes are hashed too: a change may keep the size and the time (a
// clock that ticks in seconds, an editor that puts the time back), and a file the pane can hold
// is read and hashed in tens of milliseconds at most. No hash for one beyond that, or no file.
Commands::OnDisk Commands::lookAt(const std::string& path) const
{
    const FileStatus status = m_fs.status(path);
    OnDisk now{path, status.size, status.modified, 0};
    if (status.kind == FileKind::Regular && status.size <= PaneCapacity) {
        now.hash = std::hash<std::string_view>{}(readPaneFile(path, PaneCapacity, m_fs));
    }
    return now;
}

// Whether the file holds other bytes than the pane last loaded or saved, whatever its size and
// time say. A file that is gone is not: a save makes it again, and nothing is lost.
bool Commands::changedElsewhere(const std::string& path)
{
    if (m_onDisk.path.empty() || m_onDisk.path != path) {
        return false;
    }
    const FileStatus status = m_fs.status(path);
    if (status.kind != FileKind::Regular) {
        return false;
    }
    try {
        return std::hash<std::string_view>{}(readPaneFile(path, PaneCapacity, m_fs)) != m_onDisk.hash;
    } catch (const PaneError&) {
        return true; // grown beyond what the pane takes: changed all the same
    }
}

// Before a save over the current file: another program's change is overwritten only when the
// user says so, and loaded into the pane only when asked for.
bool Commands::mayOverwrite(const std::string& path)
{
    if (!changedElsewhere(path)) {
        return true;
    }
    // Enter and Esc keep the window's text: the one choice that loses nothing.
    const Answer answer = m_toolkit.askQuestion(changedElsewhereQuestion(path),
                                                {Answer::Reload, Answer::Overwrite, Answer::Cancel}, Answer::Cancel);
    if (answer == Answer::Reload) {
        loadSource(path);
    }
    return answer == Answer::Overwrite;
}

// "test.txt" that holds another text than the pane's is replaced only when the user says so.
bool Commands::mayReplaceTestTxt(const std::string& name)
{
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

// The saved file checked as orbelin-convert --check does for what `style` writes; the caret goes to
// the first error's or warning's line.
CheckReport Commands::checkFor(OutputFormat style)
{
    CheckReport report = Checker(m_fs, interfaceLanguage(), checkTarget(style)).check(fileName());
    keepFindingsFor(style, report);
    const auto first =
        std::ranges::find_if(report.findings, [](const Finding& f) { return f.severity != Severity::Note; });
    if (first != report.findings.end()) {
        m_toolkit.moveCaretToLine(Pane::Source, first->line);
    }
    return report;
}

// The menu bar's commands.

void Commands::save()
{
    saveSource();
}

void Commands::check()
{
    if (!saveSource()) {
        return;
    }
    std::string notice;
    {
        const BusyCursor busy(m_toolkit);
        notice = checkOnlyNotice(checkFor(m_toolkit.pageStyle()));
    }
    m_toolkit.showNotice(notice);
}

std::vector<std::string> Commands::recentFiles() const
{
    return recentFileList(m_toolkit.remembered(setting::RecentFiles));
}

void Commands::rememberRecent(const std::string& path)
{
    m_toolkit.remember(setting::RecentFiles, withRecentFile(m_toolkit.remembered(setting::RecentFiles), path));
}

void Commands::openRecent(std::size_t index)
{
    const std::vector<std::string> files = recentFiles();
    if (index >= files.size()) {
        return;
    }
    const std::string path = files[index];
    if (m_fs.status(path).kind == FileKind::Missing) {
        m_toolkit.remember(setting::RecentFiles, withoutRecentFile(m_toolkit.remembered(setting::RecentFiles), path));
        m_toolkit.showNotice(noticeText(words().recentFileGone, {path}));
        return;
    }
    openGivenFile(path);
}

void Commands::chooseWindowLanguage(std::optional<Language> language)
{
    rememberLanguage(m_toolkit, language);
    m_toolkit.showNotice(std::string(wordsFor(language.value_or(m_toolkit.systemLanguage())).languageChosenNotice));
}

std::vector<Menu> Commands::menus() const
{
    return menuBar({.style = m_toolkit.pageStyle(),
                    .shuffled = shuffledAnswers(),
                    .shuffledQuestions = shuffledQuestions(),
                    .language = rememberedLanguage(m_toolkit),
                    .recentFiles = recentFiles()});
}

void Commands::choose(MenuCommand command, int argument)
{
    switch (command) {
    case MenuCommand::Open:
        open();
        break;
    case MenuCommand::Save:
        save();
        break;
    case MenuCommand::SaveAs:
        saveAs();
        break;
    case MenuCommand::RecentFile:
        openRecent(static_cast<std::size_t>(argument));
        break;
    case MenuCommand::MakeTest:
        create();
        break;
    case MenuCommand::ModernPage:
        m_toolkit.setPageStyle(m_toolkit.pageStyle() == OutputFormat::Modern ? OutputFormat::Classic
                                                                             : OutputFormat::Modern);
        break;
    case MenuCommand::Shuffle:
        if (m_toolkit.pageStyle() == OutputFormat::Modern) {
            setShuffledAnswers(!shuffledAnswers());
        }
        break;
    case MenuCommand::ShuffleQuestions:
        if (m_toolkit.pageStyle() == OutputFormat::Modern) {
            setShuffledQuestions(!shuffledQuestions());
        }
        break;
    case MenuCommand::Preview:
        preview();
        break;
    case MenuCommand::Check:
        check();
        break;
    case MenuCommand::Export:
        if (argument >= 0 && static_cast<std::size_t>(argument) < exportChoices().size()) {
            exportTo(exportChoices()[static_cast<std::size_t>(argument)].format);
        }
        break;
    case MenuCommand::ClassResults:
        classResults();
        break;
    case MenuCommand::Help:
        help();
        break;
    case MenuCommand::Licence:
        licence();
        break;
    case MenuCommand::Language:
        if (argument == 0) {
            chooseWindowLanguage(std::nullopt);
        } else if (static_cast<std::size_t>(argument) <= std::size(Languages)) {
            chooseWindowLanguage(Languages[static_cast<std::size_t>(argument - 1)]);
        }
        break;
    case MenuCommand::Separator:
    case MenuCommand::Exit: // the window's own
        break;
    }
}

std::string Commands::windowTitle() const
{
    std::string title = form::Caption;
    if (!fileName().empty()) {
        title += " — " + fileName().substr(nameStart(fileName()));
    }
    if (m_toolkit.paneChanged(Pane::Source)) {
        title += " *";
    }
    return title;
}

} // namespace orbelin
