#include "Tmainform.h"

#include "Application.h"
#include "Boxes.h"
#include "Checker.h"
#include "ClickGuard.h"
#include "FormLayout.h"
#include "Launcher.h"
#include "Notices.h"
#include "Txt2Htm.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTextBlock>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace orbelin {

Tmainform* mainform = nullptr;

namespace {

QWidget* createControl(ControlKind kind, QWidget* parent)
{
    switch (kind) {
    case ControlKind::Label:
        return new Label(parent);
    case ControlKind::PushButton:
        return new PushButton(parent);
    case ControlKind::Memo:
        return new Memo(parent);
    case ControlKind::HelpButton:
        return new BitBtn(BitBtn::bkHelp, parent);
    case ControlKind::AllButton:
        return new BitBtn(BitBtn::bkAll, parent);
    }
    return nullptr;
}

void applyLayout(QWidget* widget, const ControlLayout& row)
{
    widget->setObjectName(QString::fromLatin1(row.name));
    if (row.fontPixels > 0)
        widget->setFont(uiFont(row.fontPixels));
    if (row.colour.isValid()) {
        QPalette colours = widget->palette();
        colours.setColor(QPalette::WindowText, row.colour);
        colours.setColor(QPalette::ButtonText, row.colour);
        widget->setPalette(colours);
    }
    const QString caption = QString::fromUtf8(row.caption);
    widget->move(row.left, row.top);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        static_cast<Label*>(label)->setCaption(caption);
        return;
    }
    widget->resize(row.width, row.height);
    if (auto* memo = dynamic_cast<Memo*>(widget))
        memo->setText(caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(caption);
}

} // namespace

Tmainform::Tmainform(QWidget* parent) : QWidget(parent), m_startProgram(&startProgram)
{
    mainform = this;
    setObjectName("mainform");
    setWindowTitle(QString::fromLatin1(form::Caption));
    setBackgroundRole(QPalette::Window);

    // Controls keep their distance to the top left; a client area smaller than their extent scrolls.
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    m_scroll->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    m_scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroll->viewport()->setBackgroundRole(QPalette::Window);
    m_client = new QWidget;
    m_client->setObjectName("client");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);

    createControls();
    createPageStyleChoice();
    m_scroll->setWidget(m_client);
    resize(form::OuterSize);
    Txt2HtmButton->setFocus();
    acceptFileDrops();
}

Tmainform::~Tmainform()
{
    if (mainform == this)
        mainform = nullptr;
}

template <class T> T* Tmainform::control(const char* name) const
{
    return m_client->findChild<T*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

void Tmainform::createControls()
{
    QRect extent;
    std::vector<const ControlLayout*> tabOrder;
    for (const ControlLayout& row : formLayout()) {
        QWidget* widget = createControl(row.kind, m_client);
        applyLayout(widget, row);
        extent |= widget->geometry();
        if (row.tabOrder >= 0)
            tabOrder.push_back(&row);
    }
    m_client->resize(extent.right() + 1, extent.bottom() + 1);

    Label1 = control<Label>("Label1");
    Txt2HtmButton = control<PushButton>("Txt2HtmButton");
    HtmText = control<Memo>("HtmText");
    OpenFileButton = control<PushButton>("OpenFileButton");
    Label3 = control<Label>("Label3");
    SrcText = control<Memo>("SrcText");
    OpenDialog1 = new OpenDialog(this);
    Label2 = control<Label>("Label2");
    ExecButton = control<PushButton>("ExecButton");
    CloseButton = control<PushButton>("CloseButton");
    spravka = control<BitBtn>("spravka");
    BitBtn1 = control<BitBtn>("BitBtn1");
    SaveDialog1 = new SaveDialog(this);

    std::ranges::sort(tabOrder, {}, &ControlLayout::tabOrder);
    for (size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(control<QWidget>(tabOrder[i - 1]->name), control<QWidget>(tabOrder[i]->name));

    connectClick(Txt2HtmButton, &Tmainform::Txt2HtmButtonClick);
    connectClick(OpenFileButton, &Tmainform::OpenFileButtonClick);
    connectClick(ExecButton, &Tmainform::ExecButtonClick);
    connectClick(CloseButton, &Tmainform::CloseButtonClick);
    connectClick(spravka, &Tmainform::spravkaClick);
    connectClick(BitBtn1, &Tmainform::BitBtn1Click);
}

// A choice kept out of sight, so the window's layout stays as it is: a check item in the button's
// context menu (right click, or the menu key while it has the focus).
void Tmainform::createPageStyleChoice()
{
    m_modernPage = new QAction(QStringLiteral("Современная страница"), Txt2HtmButton);
    m_modernPage->setCheckable(true);
    m_modernPage->setChecked(QSettings("Orbelin", "Orbelin").value("page/modern", false).toBool());
    connect(m_modernPage, &QAction::toggled, this,
            [](bool modern) { QSettings("Orbelin", "Orbelin").setValue("page/modern", modern); });
    Txt2HtmButton->addAction(m_modernPage);
    Txt2HtmButton->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void Tmainform::connectClick(QAbstractButton* button, void (Tmainform::*handler)(QObject*))
{
    connect(button, &QAbstractButton::clicked, this,
            [this, button, handler] { runCommand([&] { (this->*handler)(button); }); });
}

void Tmainform::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shownBefore)
        return;
    m_shownBefore = true;
    // The outer frame, caption bar included, is 592 x 457 where the window system tells its size.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    resize(form::OuterSize.shrunkBy(frame));
    const QScreen* screen = QGuiApplication::primaryScreen();
    move(screen->geometry().topLeft() + centredTopLeft(screen->geometry().size(), form::OuterSize));
}

void Tmainform::keyPressEvent(QKeyEvent* event)
{
    // A key no focused button used: its access letter clicks a bitmap button (panes keep their letters).
    const bool plain = (event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier;
    if (plain && qobject_cast<QAbstractButton*>(focusWidget())) {
        for (BitBtn* button : {spravka, BitBtn1}) {
            if (button->isAccessKey(event->text())) {
                button->click();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

void Tmainform::CloseButtonClick([[maybe_unused]] QObject* Sender)
{
    close();
}

void Tmainform::Txt2HtmButtonClick([[maybe_unused]] QObject* Sender)
{
    // Each step runs only when the one before it succeeded.
    saveSource();
    const QString fileName = OpenDialog1->FileName;
    const PageStyle style = m_modernPage->isChecked() ? PageStyle::Modern : PageStyle::Classic;
    const std::string page = Txt2Htm(QFile::encodeName(fileName).toStdString(), {.style = style});
    HtmText->Lines.LoadFromFile(QFile::decodeName(QByteArray::fromStdString(page)));
    showCheckResults(fileName);
}

void Tmainform::OpenFileButtonClick([[maybe_unused]] QObject* Sender)
{
    if (!settleChanges())
        return;
    if (OpenDialog1->Execute()) {
        openFile(OpenDialog1->chosenFileName());
        return;
    }
    ShowMessage(cancelNotice());
    if (mayReplaceTestTxt())
        SrcText->Lines.SaveToFile(QStringLiteral("test.txt"));
}

void Tmainform::ExecButtonClick([[maybe_unused]] QObject* Sender)
{
    const std::string commandLine = browserCommandLine(QFile::encodeName(OpenDialog1->FileName).toStdString());
    ShowMessage(previewNotice(commandLine));
    if (m_startProgram(commandLine) < 32 && !openPageInDefaultBrowser())
        ShowMessage(browserFailureNotice());
}

void Tmainform::spravkaClick([[maybe_unused]] QObject* Sender)
{
    ShowMessage(helpNotice());
}

void Tmainform::BitBtn1Click([[maybe_unused]] QObject* Sender)
{
    ShowMessage(licenceNotice());
}

// What keeps the teacher's work from being lost without a word.

// True when the pane's edits may go: there were none, they were saved, or the user let them go.
bool Tmainform::settleChanges()
{
    if (!SrcText->changed())
        return true;
    const Answer answer = askQuestion(unsavedChangesQuestion(OpenDialog1->FileName),
                                      {Answer::Save, Answer::DontSave, Answer::Cancel}, Answer::Save);
    if (answer == Answer::Save)
        saveSource();
    return answer == Answer::Save || answer == Answer::DontSave;
}

// The create command's save: the pane into the current file or, with none chosen yet, into the
// file chosen in the save dialog, which becomes current once it holds the pane's text.
void Tmainform::saveSource()
{
    QString fileName = OpenDialog1->FileName;
    if (fileName.isEmpty() && SaveDialog1->Execute())
        fileName = SaveDialog1->chosenFileName();
    // A cancelled dialog leaves the name empty, and the save fails as it always has: "Cannot create file ".
    SrcText->Lines.SaveToFile(fileName);
    OpenDialog1->FileName = fileName;
}

void Tmainform::openFile(const QString& fileName)
{
    SrcText->Lines.LoadFromFile(fileName);
    // Only a file whose text the pane shows becomes current: the next create rewrites it.
    OpenDialog1->FileName = fileName;
}

void Tmainform::openGivenFile(const QString& fileName)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    runCommand([&] {
        if (settleChanges())
            openFile(path);
    });
}

// "test.txt" that holds another text than the pane's is replaced only when the user says so.
bool Tmainform::mayReplaceTestTxt()
{
    const QString name = QStringLiteral("test.txt");
    const QFileInfo info(name);
    if (!info.isFile()) // none yet; a folder of that name fails the save as before
        return true;
    const QByteArray pane = SrcText->Lines.Text(name);
    QFile file(name);
    if (info.size() == pane.size() && file.open(QIODevice::ReadOnly) && file.readAll() == pane)
        return true;
    return askQuestion(replaceTestTxtQuestion(), {Answer::Replace, Answer::Keep}, Answer::Keep) == Answer::Replace;
}

// The saved file checked as orbelin-convert --check does; its errors and warnings in one notice, the
// caret on the first one's line.
void Tmainform::showCheckResults(const QString& fileName)
{
    const CheckReport report = Checker().check(QFile::encodeName(fileName).toStdString());
    const QString notice = checkNotice(report);
    if (notice.isEmpty())
        return;
    const auto first =
        std::ranges::find_if(report.findings, [](const Finding& f) { return f.severity != Severity::Note; });
    if (first != report.findings.end()) {
        const QTextBlock line = SrcText->document()->findBlockByNumber(int(first->line) - 1);
        if (line.isValid()) {
            SrcText->setTextCursor(QTextCursor(line));
            SrcText->setFocus();
        }
    }
    ShowMessage(notice);
}

bool Tmainform::openPageInDefaultBrowser()
{
    const std::string page = pageName(QFile::encodeName(OpenDialog1->FileName).toStdString());
    return m_openPage(QFileInfo(QFile::decodeName(QByteArray::fromStdString(page))).absoluteFilePath());
}

bool Tmainform::openInDefaultBrowser(const QString& page)
{
    // xdg-open on Linux, the file's associated program on Windows.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

void Tmainform::closeEvent(QCloseEvent* event)
{
    bool mayClose = endingFromOutside();
    if (!mayClose)
        runCommand([&] { mayClose = settleChanges(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

namespace {

QString droppedFile(const QMimeData* data)
{
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}

} // namespace

void Tmainform::acceptFileDrops()
{
    setAcceptDrops(true);
    // The panes take dropped text themselves; a file dropped there opens instead of being typed in.
    for (Memo* pane : {SrcText, HtmText})
        pane->viewport()->installEventFilter(this);
}

bool Tmainform::takeFileDrop(QEvent* event)
{
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (droppedFile(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString file = droppedFile(drop->mimeData());
        if (file.isEmpty())
            return false;
        drop->acceptProposedAction();
        // Opened once the drop is over, so the program it came from is not kept waiting by a box.
        QTimer::singleShot(0, this, [this, file] { openGivenFile(file); });
        return true;
    }
    return false;
}

bool Tmainform::eventFilter(QObject* watched, QEvent* event)
{
    return takeFileDrop(event) || QWidget::eventFilter(watched, event);
}

void Tmainform::dragEnterEvent(QDragEnterEvent* event)
{
    if (!takeFileDrop(event))
        QWidget::dragEnterEvent(event);
}

void Tmainform::dropEvent(QDropEvent* event)
{
    if (!takeFileDrop(event))
        QWidget::dropEvent(event);
}

} // namespace orbelin
