#include "Memo.h"

#include <QTextBlock>
#include <QTextDocument>

namespace orbelin {

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    if (document()->revision() == m_revision)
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
    setPlainText(shown);
    document()->setModified(false);
    m_text = text;
    m_revision = document()->revision();
}

void Memo::moveCaretToLine(int line)
{
    const QTextBlock block = document()->findBlockByNumber(line);
    if (block.isValid())
        setTextCursor(QTextCursor(block));
}

} // namespace orbelin
