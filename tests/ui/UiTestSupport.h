#pragma once

#include "Application.h"

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QTimer>
#include <memory>
#include <optional>

namespace orbelin::test {

// What a modal box showed before a test closed it.
struct Box
{
    QString title;
    QString text; // a notice as the program gave it, an error as the box shows it
    bool error;   // the error box (a stop icon) rather than a notice box
    QRect frame = {};
    bool question = false; // a question box (a question mark), answered with the key
};

// Watches for modal boxes and closes each with a key (Enter unless told otherwise), the way Qt's own
// tests drive them. A box is never left open: a test that does not expect one still gets it closed.
class BoxCloser
{
public:
    explicit BoxCloser(Qt::Key key = Qt::Key_Return);
    ~BoxCloser();
    const QList<Box>& boxes() const { return m_boxes; }
    // The file dialog, when it comes, is cancelled with Esc.
    bool sawFileDialog() const { return m_sawFileDialog; }
    QRect fileDialogFrame() const { return m_fileDialogFrame; }
    // Answers the next file dialog with this name, under the filter of this 1-based index, instead
    // of cancelling it. What the dialog offered at opening is kept.
    void chooseInFileDialog(const QString& name, int filterIndex);
    // The text box, when it comes, gets this text and OK instead of being cancelled with Esc. It is
    // listed among the boxes with its prompt.
    void typeInTextBox(const QString& text) { m_typed = text; }
    // The text box gets this text and then Esc; the box, when it stays, gets Esc again.
    void typeInTextBoxThenEscape(const QString& text)
    {
        m_typed = text;
        m_escapeTyped = true;
    }
    QString offeredFilter() const { return m_offeredFilter; }
    QString offeredName() const { return m_offeredName; }
    QString offeredSuffix() const { return m_offeredSuffix; }
    QString offeredFolder() const { return m_offeredFolder; }

private:
    void poll();

    Qt::Key m_key;
    QTimer m_timer;
    QList<Box> m_boxes;
    bool m_sawFileDialog = false;
    QRect m_fileDialogFrame;
    QString m_choice;
    int m_choiceFilter = 1;
    std::optional<QString> m_typed;
    bool m_escapeTyped = false;
    QString m_offeredFilter;
    QString m_offeredName;
    QString m_offeredSuffix;
    QString m_offeredFolder;
};

// The boxes of one kind among those shown.
QList<Box> errorBoxes(const QList<Box>& boxes);
QList<Box> questionBoxes(const QList<Box>& boxes);

// A fresh pane's whole text: nothing, so that typing starts on line 1.
inline const QString EmptyPane;

// Drops the offscreen platform's note about size hints, which every top-level window triggers.
void quietOffscreenNotes();

} // namespace orbelin::test

// A Qt Test main that sets the application up as the window program does.
#define ORBELIN_UI_TEST_MAIN(TestClass)                                                                                \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        orbelin::test::quietOffscreenNotes();                                                                          \
        QApplication app(argc, argv);                                                                                  \
        orbelin::setupApplication(app);                                                                                \
        app.setQuitOnLastWindowClosed(false);                                                                          \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
