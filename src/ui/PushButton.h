#pragma once

#include <QPushButton>

namespace orbelin {

// A push button with its caption centred; never a default or cancel button. Enter and Space click
// it while it has the focus.
class PushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit PushButton(QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace orbelin
