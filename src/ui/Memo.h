#pragma once

#include <QPlainTextEdit>
#include <QTextDocument>

namespace orbelin {

// A multi-line plain-text pane: long lines wrap at its width, a vertical scroll bar when the text is
// longer than the pane, Enter breaks the line, Tab moves the focus on, the selection is hidden while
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
    bool changed() const { return !m_filling && document()->isModified(); }
    void setUnchanged() { document()->setModified(false); }
    // Puts the caret at the start of a line (0 is the first), when the pane has that line.
    void moveCaretToLine(int line);
    // A long text fills the pane a part at a time, so that the window paints and answers between the
    // parts. Meanwhile the pane is read-only and text() is the whole text given.
    bool filling() const { return m_filling; }

signals:
    // The last part of a long text is in the pane.
    void filled();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showSelection(bool shown);
    void fillMore(int generation);
    void finishFilling();

    QString m_text;
    int m_revision = -1;
    QString m_rest; // what is still to come into the pane, its line breaks as LF
    bool m_filling = false;
    bool m_readOnlyBefore = false;
    Qt::TextInteractionFlags m_interactionBefore;
    int m_generation = 0; // of setText: a part of an older text is dropped
};

} // namespace orbelin
