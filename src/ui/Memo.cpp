#include "Memo.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

namespace orbelin {

namespace {

// About 30,000 short lines: a part takes the pane well under a tenth of a second.
constexpr qsizetype PartSize = 256 * 1024;

// Where the part from `from` ends: after a line break near PartSize, or at the end.
qsizetype partEnd(const QString& text, qsizetype from)
{
    if (text.size() - from <= PartSize)
        return text.size();
    const qsizetype lineEnd = text.indexOf(QChar('\n'), from + PartSize);
    return lineEnd < 0 ? text.size() : lineEnd + 1;
}

} // namespace

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setBackgroundVisible(false);
    showSelection(false);
    setText({});
}

void Memo::showSelection(bool shown)
{
    QPalette colours = QPalette();
    if (!shown) {
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            colours.setColor(group, QPalette::Highlight, colours.color(group, QPalette::Base));
            colours.setColor(group, QPalette::HighlightedText, colours.color(group, QPalette::Text));
        }
    }
    setPalette(colours);
}

void Memo::focusInEvent(QFocusEvent* event)
{
    showSelection(true);
    QPlainTextEdit::focusInEvent(event);
}

void Memo::focusOutEvent(QFocusEvent* event)
{
    showSelection(false);
    QPlainTextEdit::focusOutEvent(event);
}

QString Memo::text() const
{
    if (m_filling || document()->revision() == m_revision)
        return m_text;
    // Raw text keeps no-break spaces, which toPlainText would turn into blanks.
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return raw;
}

void Memo::setText(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text = text;
    ++m_generation;
    const qsizetype first = partEnd(shown, 0);
    if (first == shown.size()) {
        if (m_filling)
            finishFilling();
        setPlainText(shown);
        document()->setModified(false);
        m_revision = document()->revision();
        return;
    }
    if (!m_filling) {
        m_readOnlyBefore = isReadOnly();
        m_interactionBefore = textInteractionFlags();
        setReadOnly(true);
        viewport()->setCursor(Qt::BusyCursor);
        m_filling = true;
    }
    document()->setUndoRedoEnabled(false);
    setPlainText(shown.left(first));
    m_rest = shown.mid(first);
    QTimer::singleShot(0, this, [this, generation = m_generation] { fillMore(generation); });
}

void Memo::fillMore(int generation)
{
    if (generation != m_generation || !m_filling)
        return;
    const qsizetype end = partEnd(m_rest, 0);
    QTextCursor atEnd(document());
    atEnd.movePosition(QTextCursor::End);
    atEnd.insertText(m_rest.left(end));
    m_rest.remove(0, end);
    if (!m_rest.isEmpty()) {
        QTimer::singleShot(0, this, [this, generation] { fillMore(generation); });
        return;
    }
    finishFilling();
    document()->setModified(false);
    m_revision = document()->revision();
    emit filled();
}

void Memo::finishFilling()
{
    m_filling = false;
    m_rest.clear();
    document()->setUndoRedoEnabled(true);
    setReadOnly(m_readOnlyBefore);
    setTextInteractionFlags(m_interactionBefore);
    viewport()->setCursor(Qt::IBeamCursor);
}

void Memo::moveCaretToLine(int line)
{
    const QTextBlock block = document()->findBlockByNumber(line);
    if (block.isValid())
        setTextCursor(QTextCursor(block));
}

} // namespace orbelin
