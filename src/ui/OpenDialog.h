#pragma once

#include "commands/Toolkit.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace orbelin {

// The open-file dialog component, over the commands' dialog settings: the current file name (empty
// at start, set by the open command once the chosen file has been loaded, never cleared), the
// filter list, the filter last chosen and the default extension.
class OpenDialog : public QObject
{
    Q_OBJECT

public:
    // Answers the dialog: the chosen path, or nothing when the user cancelled. Tests put their own
    // in place of the real dialog.
    using Chooser = std::function<std::optional<QString>(OpenDialog& dialog)>;

    OpenDialog(OpenDialogSettings& settings, QWidget* owner);

    QString fileName() const { return QString::fromStdString(m_settings.FileName); }
    void setFileName(const QString& fileName) { m_settings.FileName = fileName.toStdString(); }
    // 1-based, as the filter list counts.
    int filterIndex() const { return m_settings.FilterIndex; }

    // Shows the dialog, modal to the whole application: the chosen path, or nothing when cancelled.
    std::optional<QString> Execute();

    // The filter list as Qt's file dialog takes it: "Text files (*.txt)", "All files (*)".
    QStringList nameFilters() const;

    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }
    const Chooser& chooser() const { return m_chooser; }
    // The real dialog: Qt's file dialog with the settings above.
    static std::optional<QString> runFileDialog(OpenDialog& dialog);

private:
    OpenDialogSettings& m_settings;
    QWidget* m_owner;
    Chooser m_chooser = &OpenDialog::runFileDialog;
};

} // namespace orbelin
