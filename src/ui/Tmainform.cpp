#include "Tmainform.h"

#include "Application.h"
#include "Boxes.h"
#include "Settings.h"
#include "commands/FormLayout.h"
#include "commands/Launcher.h"
#include "commands/PaneText.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace orbelin {

Tmainform* mainform = nullptr;

namespace {

constexpr QSize OuterSize{form::OuterWidth, form::OuterHeight};

QString fromWords(std::string_view words)
{
    return QString::fromUtf8(words.data(), qsizetype(words.size()));
}

void applyLayout(QWidget* widget, const ControlLayout& row)
{
    widget->setObjectName(QString::fromLatin1(row.name));
    if (row.fontPixels > 0)
        widget->setFont(uiFont(row.fontPixels));
    if (row.colour != form::WindowText) {
        QPalette colours = widget->palette();
        colours.setColor(QPalette::WindowText, QColor(QRgb(row.colour)));
        colours.setColor(QPalette::ButtonText, QColor(QRgb(row.colour)));
        widget->setPalette(colours);
    }
    const QString caption = fromWords(captionOf(row));
    widget->move(row.left, row.top);
    if (auto* label = qobject_cast<Label*>(widget)) {
        label->setCaption(caption);
        return;
    }
    widget->resize(row.width, row.height);
    if (auto* memo = qobject_cast<Memo*>(widget))
        memo->setText(caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(caption);
}

// As the panes take it: a byte-order mark stays (QString::fromUtf16 would drop it).
QString fromUtf8(const std::string& text)
{
    const std::u16string utf16 = utf8ToUtf16(text);
    return QString(reinterpret_cast<const QChar*>(utf16.data()), qsizetype(utf16.size()));
}

} // namespace

Tmainform::Tmainform(QWidget* parent) : QWidget(parent), m_startProgram(&orbelin::startProgram)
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
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_scroll);

    createControls();
    createPageStyleChoice();
    createLanguageChoice();
    createExportChoices();
    createPictureItem();
    createMenuBar();
    m_scroll->setWidget(m_client);
    m_scroll->setWidgetResizable(false);
    resize(OuterSize);
    connect(SrcText, &QPlainTextEdit::modificationChanged, this, [this] { updateTitle(); });
    Txt2HtmButton->setFocus();
    acceptFileDrops();
}

Tmainform::~Tmainform()
{
    if (mainform == this)
        mainform = nullptr;
}

template <class T> T* Tmainform::place(T* control, const ControlLayout& row)
{
    applyLayout(control, row);
    m_rows.emplace_back(control, &row);
    m_extent |= control->geometry();
    if (row.tabOrder >= 0)
        m_tabOrder.emplace_back(row.tabOrder, control);
    return control;
}

// In the order the layout table gives.
void Tmainform::createControls()
{
    Label1 = place(new Label(m_client), form::Label1);
    Label3 = place(new Label(m_client), form::Label3);
    Label2 = place(new Label(m_client), form::Label2);
    Txt2HtmButton = place(new PushButton(m_client), form::Txt2HtmButton);
    HtmText = place(new Memo(m_client), form::HtmText);
    OpenFileButton = place(new PushButton(m_client), form::OpenFileButton);
    SrcText = place(new Memo(m_client), form::SrcText);
    OpenDialog1 = new OpenDialog(m_commands.OpenDialog1, this);
    ExecButton = place(new PushButton(m_client), form::ExecButton);
    CloseButton = place(new PushButton(m_client), form::CloseButton);
    spravka = place(new BitBtn(BitBtn::bkHelp, m_client), form::spravka);
    BitBtn1 = place(new BitBtn(BitBtn::bkAll, m_client), form::BitBtn1);
    SaveDialog1 = new SaveDialog(this);
    m_client->resize(m_extent.right() + 1, m_extent.bottom() + 1);
    // The result pane shows the page; what it holds is never saved, so nothing may be typed there.
    HtmText->setReadOnly(true);
    HtmText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    std::ranges::sort(m_tabOrder);
    for (size_t i = 1; i < m_tabOrder.size(); ++i)
        setTabOrder(m_tabOrder[i - 1].second, m_tabOrder[i].second);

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
    m_modernPage = new QAction(fromWords(words().modernPageItem), Txt2HtmButton);
    m_modernPage->setCheckable(true);
    m_modernPage->setChecked(rememberedPageStyle(*this) == OutputFormat::Modern);
    connect(m_modernPage, &QAction::toggled, this,
            [this](bool modern) { rememberPageStyle(*this, modern ? OutputFormat::Modern : OutputFormat::Classic); });
    Txt2HtmButton->addAction(m_modernPage);
    // Shuffling is the modern page's script's: offered while that page is chosen.
    m_shuffle = new QAction(fromWords(words().shuffleItem), Txt2HtmButton);
    m_shuffle->setCheckable(true);
    m_shuffle->setChecked(m_commands.shuffledAnswers());
    m_shuffle->setEnabled(m_modernPage->isChecked());
    connect(m_shuffle, &QAction::toggled, this, [this](bool on) { m_commands.setShuffledAnswers(on); });
    connect(m_modernPage, &QAction::toggled, m_shuffle, &QAction::setEnabled);
    Txt2HtmButton->addAction(m_shuffle);
    Txt2HtmButton->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// A submenu beside the page style: the system's language, then each language by its own name. The
// window keeps its words until the next start.
void Tmainform::createLanguageChoice()
{
    auto* menu = new QMenu(fromWords(words().languageMenu), Txt2HtmButton);
    m_languageMenu = menu->menuAction();
    Txt2HtmButton->addAction(m_languageMenu);
    auto* group = new QActionGroup(menu);
    const std::optional<Language> chosen = rememberedLanguage(*this);
    const auto add = [&](std::string_view caption, std::optional<Language> language) {
        auto* action = new QAction(fromWords(caption), group);
        action->setCheckable(true);
        action->setChecked(chosen == language);
        connect(action, &QAction::triggered, this, [this, language] {
            rememberLanguage(*this, language);
            showNotice(std::string(wordsFor(language.value_or(systemWindowLanguage())).languageChosenNotice));
        });
        menu->addAction(action);
        m_languageActions.append(action);
    };
    add(words().systemLanguageItem, std::nullopt);
    for (const Language language : Languages)
        add(languageName(language), language);
}

// Each export runs through the commands, which save the file first and say where the export went; the
// class's results come after them.
void Tmainform::createExportChoices()
{
    auto* separator = new QAction(Txt2HtmButton);
    separator->setSeparator(true);
    Txt2HtmButton->addAction(separator);
    for (const ExportChoice& choice : exportChoices()) {
        auto* action = new QAction(fromWords(choice.caption), Txt2HtmButton);
        connect(action, &QAction::triggered, this,
                [this, format = choice.format] { m_commands.run([&] { m_commands.exportTo(format); }); });
        Txt2HtmButton->addAction(action);
        m_exports.append(action);
    }
    m_classResults = new QAction(fromWords(words().classResultsItem), Txt2HtmButton);
    connect(m_classResults, &QAction::triggered, this,
            [this] { m_commands.run([this] { m_commands.classResults(); }); });
    Txt2HtmButton->addAction(m_classResults);
}

// The source pane's own context menu, with the picture item under its editing items.
void Tmainform::createPictureItem()
{
    m_insertPicture = new QAction(fromWords(words().insertPictureItem), SrcText);
    connect(m_insertPicture, &QAction::triggered, this,
            [this] { m_commands.run([this] { m_commands.insertPicture(); }); });
    SrcText->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SrcText, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = SrcText->createStandardContextMenu(at);
        menu->addSeparator();
        menu->addAction(m_insertPicture);
        m_insertPicture->setEnabled(!SrcText->isReadOnly());
        menu->exec(SrcText->viewport()->mapToGlobal(at));
        delete menu;
    });
}

void Tmainform::connectClick(QAbstractButton* button, void (Tmainform::*handler)(QObject*))
{
    connect(button, &QAbstractButton::clicked, this,
            [this, button, handler] { m_commands.run([&] { (this->*handler)(button); }); });
}

void Tmainform::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shownBefore)
        return;
    m_shownBefore = true;
    placeOnScreen();
}

// The outer frame, caption bar included, is 592 x 457 where the window system tells its size, or
// where the window last stood, and lies within the screen's free area; the scroll bars show what a
// smaller one leaves out. The frame may be known only once the window manager has framed the window:
// then the window is placed again.
void Tmainform::placeOnScreen()
{
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    m_frameUsed = frame;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    QRect place = firstPlace(screen->geometry(), available, OuterSize);
    const std::optional<WindowPlace> kept = rememberedWindowPlace(*this);
    if (kept) {
        const WindowPlace fitted =
            fittedPlace(*kept, {available.left(), available.top(), available.width(), available.height()});
        place = QRect(fitted.left, fitted.top, fitted.width, fitted.height);
    }
    // The window inside the frame, by the frame just read: move() would add the frame the widget last
    // heard of, none at first, and so put the caption bar above the screen.
    setGeometry(QRect(place.topLeft() + QPoint(frame.left(), frame.top()), place.size().shrunkBy(frame)));
    if (kept && kept->maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
}

bool Tmainform::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // The window manager's frame is known once it has framed the window: by the time it is moved,
    // activated or painted there.
    const QEvent::Type type = event->type();
    const bool placeChange = type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowActivate ||
                             type == QEvent::Paint || type == QEvent::UpdateRequest;
    if (!placeChange || !m_shownBefore || !windowHandle() || windowHandle()->frameMargins().isNull() || isMaximized())
        return handled;
    if (!m_placedWithFrame && windowHandle()->frameMargins() != m_frameUsed) {
        m_placedWithFrame = true;
        placeOnScreen();
        return handled;
    }
    // A window manager may apply the place it was first asked for after the window was placed again:
    // the caption bar above the screen once more, or, scaled, the first size in the screen's pixels
    // taken as the window's own (at twice the pixels, twice as large). The window fits itself into the
    // free area again, a few times in a row at most, so that nothing fights; one the teacher moved partly off
    // a side stays there.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = frameGeometry();
    const bool misplaced =
        frame.top() < available.top() || frame.width() > available.width() || frame.height() > available.height();
    if (!misplaced)
        m_captionFixes = 0; // a few in a row at most
    if (m_placedWithFrame && misplaced && m_captionFixes < 3) {
        ++m_captionFixes;
        const WindowPlace fitted =
            fittedPlace({frame.left(), frame.top(), frame.width(), frame.height()},
                        {available.left(), available.top(), available.width(), available.height()});
        const QMargins margins = windowHandle()->frameMargins();
        setGeometry(QRect(QPoint(fitted.left + margins.left(), fitted.top + margins.top()),
                          QSize(fitted.width, fitted.height).shrunkBy(margins)));
    }
    return handled;
}

void Tmainform::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOutControls();
}

// The panes take the room of a window larger than the layout (grownPlace); a smaller one scrolls.
void Tmainform::layOutControls()
{
    // The room the window has at the layout's own size, frame and menu bar taken off.
    const QSize designRoom = OuterSize.shrunkBy(m_frameUsed) - QSize(0, m_menuBar->sizeHint().height());
    const QSize room = m_scroll->size();
    const int extraWidth = room.width() - designRoom.width();
    const int extraHeight = room.height() - designRoom.height();
    QRect extent;
    for (const auto& [control, row] : m_rows) {
        const ControlPlace place = grownPlace(*row, extraWidth, extraHeight);
        control->move(place.left, place.top);
        if (row->kind != ControlKind::Label)
            control->resize(place.width, place.height);
        extent |= control->geometry();
    }
    m_client->resize(extent.right() + 1, extent.bottom() + 1);
}

void Tmainform::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The focus back from another program, which may have changed the file: looked at once the
    // activation is over, so that a box it shows comes after it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QMetaObject::invokeMethod(
            this, [this] { m_commands.run([&] { m_commands.reloadIfChangedElsewhere(); }); }, Qt::QueuedConnection);
}

// Alt with a bitmap button's access letter clicks it, the letter's key in either keyboard layout:
// with a Latin layout, Alt and the key of С is Alt+C. Qt's own shortcut takes the layout's letter only.
bool Tmainform::clickByAccessKey(const QKeyEvent* event)
{
    if ((event->modifiers() & ~Qt::ShiftModifier) != Qt::AltModifier)
        return false;
    QString letter = event->text().toLower();
    if (letter.isEmpty() && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
        letter = QChar(u'a' + (event->key() - Qt::Key_A));
    const QString other = QString::fromStdString(sameKeyLetter(letter.toStdString()));
    for (BitBtn* button : {spravka, BitBtn1}) {
        if (button->isEnabled() && (button->isAccessKey(letter) || (!other.isEmpty() && button->isAccessKey(other)))) {
            button->click();
            return true;
        }
    }
    // A menu's letter in the other layout: the menu bar's own shortcut took the layout's letter already.
    for (QMenu* menu : std::as_const(m_menus)) {
        if (menu->isEnabled() && onAccessKey(menu->title().toStdString(), letter.toStdString())) {
            m_menuBar->setActiveAction(menu->menuAction());
            return true;
        }
    }
    return false;
}

// A letter typed in an open menu chooses the item whose access letter is on its key, in either layout:
// the menu itself compares the layout's letter only, so it gets that item's own letter instead.
bool Tmainform::chooseInMenuByKey(QMenu* menu, const QKeyEvent* event)
{
    const QString typed = event->text();
    if ((event->modifiers() & ~(Qt::ShiftModifier | Qt::AltModifier)) != Qt::NoModifier || typed.size() != 1)
        return false;
    const std::string letter = typed.toStdString();
    QString byKey;
    for (QAction* action : menu->actions()) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
        if (!action->isVisible() || !action->isEnabled() || mnemonic.isEmpty() ||
            !onAccessKey(action->text().toStdString(), letter))
            continue;
        const QString own = QChar(char16_t(mnemonic[0].key())).toLower();
        if (own == typed.toLower())
            return false; // its own letter in this layout: the menu's business
        byKey = byKey.isEmpty() ? own : byKey;
    }
    if (byKey.isEmpty())
        return false;
    QKeyEvent again(QEvent::KeyPress, event->key(), event->modifiers(), byKey);
    QCoreApplication::sendEvent(menu, &again);
    return true;
}

void Tmainform::keyPressEvent(QKeyEvent* event)
{
    if (clickByAccessKey(event))
        return;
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
    m_commands.create();
}

void Tmainform::OpenFileButtonClick([[maybe_unused]] QObject* Sender)
{
    m_commands.open();
}

void Tmainform::ExecButtonClick([[maybe_unused]] QObject* Sender)
{
    m_commands.preview();
}

void Tmainform::spravkaClick([[maybe_unused]] QObject* Sender)
{
    m_commands.help();
}

void Tmainform::BitBtn1Click([[maybe_unused]] QObject* Sender)
{
    m_commands.licence();
}

void Tmainform::openGivenFile(const QString& fileName)
{
    const std::string path = QFileInfo(fileName).absoluteFilePath().toStdString();
    m_commands.run([&] { m_commands.openGivenFile(path); });
}

bool Tmainform::openWithDesktopServices(const QString& page)
{
    // xdg-open on Linux, the file's associated program on Windows.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

// The commands' view of this window.

std::string Tmainform::paneText(Pane pane) const
{
    const QString text = memo(pane)->text();
    return utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())));
}

void Tmainform::setPaneText(Pane pane, const std::string& text)
{
    memo(pane)->setText(fromUtf8(text));
}

bool Tmainform::paneChanged(Pane pane) const
{
    return memo(pane)->changed();
}

void Tmainform::setPaneUnchanged(Pane pane)
{
    memo(pane)->setUnchanged();
}

void Tmainform::setPaneReadOnly(Pane pane, bool readOnly)
{
    memo(pane)->setReadOnly(readOnly);
}

void Tmainform::insertAtCaret(Pane pane, const std::string& text)
{
    memo(pane)->insertPlainText(fromUtf8(text));
    memo(pane)->setFocus();
}

void Tmainform::moveCaretToLine(Pane pane, std::uint64_t line)
{
    if (line == 0 || line > std::uint64_t(memo(pane)->blockCount()))
        return;
    memo(pane)->moveCaretToLine(int(line - 1));
    memo(pane)->setFocus();
}

void Tmainform::setBusy(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void Tmainform::showNotice(const std::string& text)
{
    ShowMessage(fromUtf8(text));
}

void Tmainform::showError(const std::string& message)
{
    showErrorBox(fromUtf8(message));
}

Answer Tmainform::askQuestion(const std::string& text, std::initializer_list<Answer> answers, Answer defaultAnswer)
{
    return orbelin::askQuestion(fromUtf8(text), answers, defaultAnswer);
}

std::optional<std::string> Tmainform::askForText(const std::string& prompt)
{
    if (const std::optional<QString> text = orbelin::askForText(fromUtf8(prompt)))
        return QString(*text).replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString();
    return std::nullopt;
}

std::optional<std::string> Tmainform::chooseFileToOpen(OpenDialogSettings& settings)
{
    // OpenDialog1 shows the open command's settings; other settings (a picture's) get a dialog of
    // their own, answered as OpenDialog1 is.
    OpenDialog other(settings, this);
    other.setChooser(OpenDialog1->chooser());
    OpenDialog* dialog = &settings == &m_commands.OpenDialog1 ? OpenDialog1 : &other;
    if (const std::optional<QString> chosen = dialog->Execute())
        return chosen->toStdString();
    return std::nullopt;
}

std::optional<std::string> Tmainform::chooseFileToSave(const std::string& proposedName)
{
    SaveDialog1->ProposedName = fromUtf8(proposedName);
    if (const std::optional<QString> chosen = SaveDialog1->Execute())
        return chosen->toStdString();
    return std::nullopt;
}

int Tmainform::startProgram(const std::string& commandLine)
{
    return m_startProgram(commandLine);
}

bool Tmainform::openInDefaultBrowser(const std::string& page)
{
    return m_openPage(QFileInfo(fromUtf8(page)).absoluteFilePath());
}

OutputFormat Tmainform::pageStyle() const
{
    return m_modernPage->isChecked() ? OutputFormat::Modern : OutputFormat::Classic;
}

std::string Tmainform::remembered(const std::string& name) const
{
    return Settings().remembered(name);
}

void Tmainform::remember(const std::string& name, const std::string& value)
{
    Settings().remember(name, value);
}

void Tmainform::closeEvent(QCloseEvent* event)
{
    bool mayClose = endingFromOutside();
    if (!mayClose)
        m_commands.run([&] { mayClose = m_commands.settleChanges(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    // Where the window stood, for the next start; its normal place when it is maximised.
    const QRect frame = isMaximized() ? normalGeometry().marginsAdded(m_frameUsed) : frameGeometry();
    rememberWindowPlace(*this, {frame.left(), frame.top(), frame.width(), frame.height(), isMaximized()});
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
    // They would type an access key's letter too.
    for (Memo* pane : {SrcText, HtmText}) {
        pane->viewport()->installEventFilter(this);
        pane->installEventFilter(this);
    }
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
    if (auto* menu = qobject_cast<QMenu*>(watched)) {
        return event->type() == QEvent::KeyPress && chooseInMenuByKey(menu, static_cast<QKeyEvent*>(event));
    }
    if (event->type() == QEvent::KeyPress && clickByAccessKey(static_cast<QKeyEvent*>(event)))
        return true;
    return takeFileDrop(event) || QWidget::eventFilter(watched, event);
}

// The menu bar.

void Tmainform::createMenuBar()
{
    const std::vector<Menu> menus = m_commands.menus();
    for (std::size_t i = 0; i < menus.size(); ++i) {
        QMenu* menu = m_menuBar->addMenu(fromWords(menus[i].caption));
        m_menus.append(menu);
        fillMenu(menu, menus[i].items);
        connect(menu, &QMenu::aboutToShow, this, [this, menu, i] { refreshMenu(menu, i); });
    }
}

void Tmainform::fillMenu(QMenu* menu, const std::vector<MenuItem>& items)
{
    menu->installEventFilter(this);
    for (const MenuItem& item : items) {
        if (item.command == MenuCommand::Separator) {
            menu->addSeparator();
            continue;
        }
        if (!item.submenu.empty()) {
            fillMenu(menu->addMenu(fromWords(item.caption)), item.submenu);
            continue;
        }
        QAction* action = menu->addAction(fromWords(item.caption));
        action->setCheckable(item.checkable);
        action->setChecked(item.checked);
        action->setEnabled(item.enabled);
        action->setData(QPoint(int(item.command), item.argument));
        QList<QKeySequence> keys;
        for (const std::string_view shortcut : {item.shortcut, item.otherShortcut}) {
            if (!shortcut.empty())
                keys.append(QKeySequence(fromWords(shortcut), QKeySequence::PortableText));
        }
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this,
                [this, command = item.command, argument = item.argument] { chooseItem(command, argument); });
    }
}

// Each time a menu opens: its items as the table gives them now (the page style, the recent files).
void Tmainform::refreshMenu(QMenu* menu, std::size_t which)
{
    const std::vector<Menu> menus = m_commands.menus();
    if (which >= menus.size())
        return;
    menu->clear();
    fillMenu(menu, menus[which].items);
}

void Tmainform::chooseItem(MenuCommand command, int argument)
{
    if (command == MenuCommand::Exit) {
        close();
        return;
    }
    m_commands.run([&] { m_commands.choose(command, argument); });
}

QAction* Tmainform::menuAction(MenuCommand command, int argument) const
{
    for (QMenu* top : m_menus) {
        for (QAction* action : top->findChildren<QAction*>()) {
            if (action->data() == QVariant(QPoint(int(command), argument)) && !action->menu())
                return action;
        }
    }
    return nullptr;
}

void Tmainform::updateTitle()
{
    setWindowTitle(QString::fromStdString(m_commands.windowTitle()));
}

void Tmainform::commandEnded()
{
    updateTitle();
}

void Tmainform::setPageStyle(OutputFormat style)
{
    m_modernPage->setChecked(style == OutputFormat::Modern);
}

std::string Tmainform::examplesFolder() const
{
    // Installed beside the program's share folder; in a build, the sources' own.
    const QString installed = QCoreApplication::applicationDirPath() + "/../share/orbelin/examples";
    if (QFileInfo(installed).isDir())
        return QFileInfo(installed).canonicalFilePath().toStdString();
#ifdef ORBELIN_SOURCE_EXAMPLES
    if (QFileInfo(QStringLiteral(ORBELIN_SOURCE_EXAMPLES)).isDir())
        return ORBELIN_SOURCE_EXAMPLES;
#endif
    return {};
}

Language Tmainform::systemLanguage() const
{
    return systemWindowLanguage();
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
