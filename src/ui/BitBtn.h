#pragma once

#include "PushButton.h"

#include <QPixmap>

namespace orbelin {

// A push button that draws a glyph left of its caption, 4 pixels apart, the pair centred. The letter
// after "&" is underlined; Alt with it clicks the button wherever the focus is, and the letter alone
// does so while a button has the focus (Tmainform passes such keys on). Both cases of the letter answer.
class BitBtn : public PushButton
{
    Q_OBJECT

public:
    enum Kind { bkHelp, bkAll };

    BitBtn(Kind kind, QWidget* parent);

    Kind kind() const { return m_kind; }
    // The glyph's two halves: normal, and greyed for the disabled state.
    const QPixmap& glyph() const { return m_glyph; }
    const QPixmap& disabledGlyph() const { return m_disabledGlyph; }
    // True when `text` is this button's access letter, in either case.
    bool isAccessKey(const QString& text) const;

    static constexpr int GlyphSpacing = 4;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
    QPixmap m_glyph;
    QPixmap m_disabledGlyph;
};

} // namespace orbelin
