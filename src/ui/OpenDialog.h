#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace orbelin {

// The open-file dialog component. FileName is the current file name: empty at start, set by the open
// command once the chosen file has been loaded, never cleared.
class OpenDialog : public QObject
{
public:
    // Answers the dialog: the chosen path, or nothing when the user cancelled. Tests put their own
    // in place of the real dialog.
    using Chooser = std::function<std::optional<QString>(OpenDialog& dialog)>;

    explicit OpenDialog(QWidget* owner);

    QString FileName;
    // Description and pattern alternate, separated by "|".
    QString Filter = QStringLiteral("Текстовые файлы|*.txt|Все файлы|*.*");
    // 1-based, as the filter list counts; the one selected when a file was last chosen.
    int FilterIndex = 1;
    QString DefaultExt = QStringLiteral("*.txt");

    // Shows the dialog, modal to the whole application; true when the user chose a file, which
    // chosenFileName() then holds.
    bool Execute();
    QString chosenFileName() const { return m_chosen; }

    // The filter list as Qt's file dialog takes it: "Текстовые файлы (*.txt)", "Все файлы (*)".
    QStringList nameFilters() const;

    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }
    // The real dialog: Qt's file dialog with the settings above.
    static std::optional<QString> runFileDialog(OpenDialog& dialog);

private:
    QWidget* m_owner;
    QString m_chosen;
    Chooser m_chooser = &OpenDialog::runFileDialog;
};

} // namespace orbelin
