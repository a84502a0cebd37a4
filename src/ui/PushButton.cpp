#include "PushButton.h"

#include <QKeyEvent>
#include <QShortcutEvent>

namespace orbelin {

PushButton::PushButton(QWidget* parent) : QPushButton(parent)
{
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

bool PushButton::event(QEvent* event)
{
    // An access key clicks at once, as a mouse click does, rather than after Qt's animated press.
    if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        click();
        return true;
    }
    return QPushButton::event(event);
}

void PushButton::keyPressEvent(QKeyEvent* event)
{
    // Qt clicks a focused button on Enter only in dialogs; this window's buttons answer it everywhere.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace orbelin
