#pragma once

#include <QPlainTextEdit>
#include <QTextDocument>

namespace orbelin {

// A multi-line plain-text pane: long lines wrap at its width, no scroll bars (the caret reaches
// what is hidden), Enter breaks the line, Tab moves the focus on, the selection is hidden while
// the pane does not have the focus. Its text has CR LF line breaks; at start it is empty.
class Memo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit Memo(QWidget* parent);

    // The whole text, line breaks as CR LF. Unedited, it is exactly what setText was given.
    QString text() const;
    // Replaces the whole text; the pane then counts as unchanged.
    void setText(const QString& text);
    // Edited since the text was last set, loaded or saved (an edit undone counts as none).
    bool changed() const { return document()->isModified(); }
    void setUnchanged() { document()->setModified(false); }
    // Puts the caret at the start of a line (0 is the first), when the pane has that line.
    void moveCaretToLine(int line);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showSelection(bool shown);

    QString m_text;
    int m_revision = -1;
};

} // namespace orbelin
