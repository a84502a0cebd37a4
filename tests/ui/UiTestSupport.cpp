#include "UiTestSupport.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <iterator>

namespace orbelin::test {

namespace {
QtMessageHandler defaultHandler = nullptr;
} // namespace

void quietOffscreenNotes()
{
    defaultHandler = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (!text.contains(QLatin1String("propagateSizeHints")))
            defaultHandler(type, context, text);
    });
}

QList<Box> errorBoxes(const QList<Box>& boxes)
{
    QList<Box> found;
    std::copy_if(boxes.begin(), boxes.end(), std::back_inserter(found), [](const Box& box) { return box.error; });
    return found;
}

QList<Box> questionBoxes(const QList<Box>& boxes)
{
    QList<Box> found;
    std::copy_if(boxes.begin(), boxes.end(), std::back_inserter(found), [](const Box& box) { return box.question; });
    return found;
}

BoxCloser::BoxCloser(Qt::Key key) : m_key(key)
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start(20);
}

BoxCloser::~BoxCloser()
{
    m_timer.stop();
}

void BoxCloser::chooseInFileDialog(const QString& name, int filterIndex)
{
    m_choice = name;
    m_choiceFilter = filterIndex;
}

void BoxCloser::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        m_sawFileDialog = true;
        m_fileDialogFrame = dialog->frameGeometry();
        m_offeredFilter = dialog->selectedNameFilter();
        m_offeredName = dialog->selectedFiles().value(0);
        m_offeredFolder = dialog->directory().absolutePath();
        m_offeredSuffix = dialog->defaultSuffix();
        if (m_choice.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectNameFilter(dialog->nameFilters().value(m_choiceFilter - 1));
        // Typed, as the user would; selectFile() takes effect only once the folder has been read.
        if (auto* field = dialog->findChild<QLineEdit*>("fileNameEdit"))
            field->setText(m_choice);
        m_choice.clear();
        static_cast<QDialog*>(dialog)->accept(); // as the Open button does
        return;
    }
    if (auto* text = modal->findChild<QPlainTextEdit*>()) {
        m_boxes.append({modal->windowTitle(), modal->findChild<QLabel*>()->text(), false, modal->frameGeometry()});
        if (!m_typed) {
            QTest::keyClick(text, Qt::Key_Escape);
            return;
        }
        text->insertPlainText(*m_typed); // as pasted
        m_typed.reset();
        if (m_escapeTyped) {
            QTest::keyClick(text, Qt::Key_Escape);
            return;
        }
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        return;
    }
    if (auto* message = qobject_cast<QMessageBox*>(modal)) {
        m_boxes.append({message->windowTitle(), message->text(), message->icon() == QMessageBox::Critical,
                        message->frameGeometry(), message->icon() == QMessageBox::Question});
    } else if (modal->findChild<QLabel*>("text")) {
        m_boxes.append({modal->windowTitle(), modal->property("message").toString(), false, modal->frameGeometry()});
    }
    QTest::keyClick(modal, m_key);
}

} // namespace orbelin::test
