#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace orbelin {

// The save-file dialog the create command shows when no file has been chosen yet: the current
// folder, "test.txt" proposed, text files listed. Replacing a file that exists is confirmed there.
class SaveDialog : public QObject
{
    Q_OBJECT

public:
    // Answers the dialog: the chosen path, or nothing when the user cancelled. Tests put their own
    // in place of the real dialog.
    using Chooser = std::function<std::optional<QString>(SaveDialog& dialog)>;

    explicit SaveDialog(QWidget* owner);

    QString ProposedName = QStringLiteral("test.txt");

    // Shows the dialog, modal to the whole application: the chosen path, or nothing when cancelled.
    std::optional<QString> Execute();

    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }
    // The real dialog: Qt's file dialog with the settings above.
    static std::optional<QString> runFileDialog(SaveDialog& dialog);

private:
    QWidget* m_owner;
    Chooser m_chooser = &SaveDialog::runFileDialog;
};

} // namespace orbelin
