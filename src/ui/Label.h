#pragma once

#include <QLabel>

namespace orbelin {

// A caption on one line that sizes itself to its text, keeps its left and top edge, is painted in the
// window's background colour and never takes the focus.
class Label : public QLabel
{
    Q_OBJECT

public:
    explicit Label(QWidget* parent) : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(false);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Window);
        setFocusPolicy(Qt::NoFocus);
    }

    void setCaption(const QString& caption)
    {
        setText(caption);
        adjustSize();
    }
};

} // namespace orbelin
