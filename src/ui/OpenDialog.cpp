#include "OpenDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QScreen>

namespace orbelin {

namespace {

// Centres the dialog horizontally on the monitor that holds the main window, with a third of the
// free height above it, once it has laid itself out.
class PlaceOnShow : public QObject
{
public:
    PlaceOnShow(QWidget* dialog, QWidget* owner) : m_dialog(dialog), m_owner(owner)
    {
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_dialog && event->type() == QEvent::Show) {
            QScreen* screen = m_owner ? m_owner->screen() : QGuiApplication::primaryScreen();
            const QRect area = screen->availableGeometry();
            const QSize size = m_dialog->frameGeometry().size();
            m_dialog->move(area.left() + std::max(0, (area.width() - size.width()) / 2),
                           area.top() + std::max(0, (area.height() - size.height()) / 3));
        }
        return false;
    }

private:
    QWidget* m_dialog;
    QWidget* m_owner;
};

} // namespace

OpenDialog::OpenDialog(OpenDialogSettings& settings, QWidget* owner)
    : QObject(owner), m_settings(settings), m_owner(owner)
{
    setObjectName("OpenDialog1");
}

QStringList OpenDialog::nameFilters() const
{
    const QStringList parts = QString::fromStdString(m_settings.Filter).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        // "*.*" means every file on Windows; Qt would take it for names with a period only.
        pattern.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        filters << QStringLiteral("%1 (%2)").arg(parts[i], pattern.replace(';', ' '));
    }
    return filters;
}

std::optional<QString> OpenDialog::Execute()
{
    return m_chooser(*this);
}

std::optional<QString> OpenDialog::runFileDialog(OpenDialog& component)
{
    OpenDialogSettings& settings = component.m_settings;
    QFileDialog dialog(component.m_owner);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The chosen file need not exist, nor its folder.
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = component.nameFilters();
    dialog.setNameFilters(filters);
    if (settings.FilterIndex >= 1 && settings.FilterIndex <= filters.size())
        dialog.selectNameFilter(filters[settings.FilterIndex - 1]);
    // A name typed without an extension gets the one of the default-extension pattern.
    QString suffix = QString::fromStdString(settings.DefaultExt);
    dialog.setDefaultSuffix(suffix.remove(QStringLiteral("*.")));
    if (!settings.FileName.empty())
        dialog.selectFile(QString::fromStdString(settings.FileName));
    else if (!settings.InitialDir.empty())
        dialog.setDirectory(QString::fromStdString(settings.InitialDir));
    PlaceOnShow place(&dialog, component.m_owner ? component.m_owner->window() : nullptr);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    settings.FilterIndex = std::max(1, int(filters.indexOf(dialog.selectedNameFilter())) + 1);
    return dialog.selectedFiles().front();
}

} // namespace orbelin
