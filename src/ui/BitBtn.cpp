#include "BitBtn.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace orbelin {

namespace {
const char* glyphResource(BitBtn::Kind kind)
{
    return kind == BitBtn::bkHelp ? ":/orbelin/bbhelp.xpm" : ":/orbelin/bball.xpm";
}
} // namespace

BitBtn::BitBtn(Kind kind, QWidget* parent) : PushButton(parent), m_kind(kind)
{
    // One bitmap holds both images side by side.
    const QPixmap both(glyphResource(kind));
    const int half = both.width() / 2;
    m_glyph = both.copy(0, 0, half, both.height());
    m_disabledGlyph = both.copy(half, 0, half, both.height());
}

bool BitBtn::isAccessKey(const QString& typed) const
{
    const QString caption = text();
    const qsizetype amp = caption.indexOf('&');
    if (typed.size() != 1 || amp < 0 || amp + 1 >= caption.size())
        return false;
    return typed.front().toUpper() == caption[amp + 1].toUpper();
}

void BitBtn::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    const QPixmap& picture = isEnabled() ? m_glyph : m_disabledGlyph;
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;
    const QSize textSize = fontMetrics().size(flags, text());
    const int pairWidth = picture.width() + GlyphSpacing + textSize.width();
    QPoint origin((width() - pairWidth) / 2, 0);
    if (isDown())
        origin += QPoint(1, 1);

    painter.drawPixmap(origin.x(), origin.y() + (height() - picture.height()) / 2, picture);
    const QRect textRect(origin.x() + picture.width() + GlyphSpacing, origin.y(), textSize.width(), height());
    painter.drawItemText(textRect, flags, palette(), isEnabled(), text(), QPalette::ButtonText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(4, 4, -4, -4);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace orbelin
