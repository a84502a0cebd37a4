#pragma once

#include "PaneText.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace orbelin {

class Memo;

// A pane's text as the files see it: bytes in the encoding the pane's file came in.
class MemoLines
{
public:
    explicit MemoLines(Memo& memo) : m_memo(memo) {}

    // The pane's bytes; a character the encoding has no byte for fails naming `fileName`.
    QByteArray Text(const QString& fileName = {}) const;
    // Loads the file by the load rule; the pane is left alone when it already holds that text.
    // Either way the pane then counts as unchanged.
    void LoadFromFile(const QString& fileName);
    // Writes exactly the pane's bytes into the file; the pane then counts as unchanged.
    void SaveToFile(const QString& fileName) const;

private:
    Memo& m_memo;
};

// A multi-line plain-text pane: long lines wrap at its width, no scroll bars (the caret reaches
// what is hidden), Enter breaks the line, Tab moves the focus on, the selection is hidden while
// the pane does not have the focus. Its text has CR LF line breaks; at start it is one empty line.
class Memo : public QPlainTextEdit
{
public:
    explicit Memo(QWidget* parent);

    // The whole text, line breaks as CR LF. Unedited, it is exactly what setText was given.
    QString text() const;
    // Replaces the whole text; the pane then counts as unchanged.
    void setText(const QString& text);
    // Edited since the text was last set, loaded or saved (an edit undone counts as none).
    bool changed() const { return document()->isModified(); }

    // The encoding of the file the pane last loaded; the system's before the first.
    PaneEncoding encoding() const { return m_encoding; }
    void setEncoding(PaneEncoding encoding) { m_encoding = encoding; }

    MemoLines Lines{*this};

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showSelection(bool shown);

    QString m_text;
    int m_revision = -1;
    PaneEncoding m_encoding = defaultPaneEncoding();
};

} // namespace orbelin
