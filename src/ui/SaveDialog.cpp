#include "SaveDialog.h"

#include "commands/Words.h"

#include <QDir>
#include <QFileDialog>

namespace orbelin {

SaveDialog::SaveDialog(QWidget* owner) : QObject(owner), m_owner(owner)
{
    setObjectName("SaveDialog1");
}

std::optional<QString> SaveDialog::Execute()
{
    return m_chooser(*this);
}

std::optional<QString> SaveDialog::runFileDialog(SaveDialog& settings)
{
    QFileDialog dialog(settings.m_owner);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(
        {QString::fromUtf8(words().textFiles.data(), qsizetype(words().textFiles.size())) + " (*.txt)"});
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setDirectory(QDir::currentPath());
    dialog.selectFile(settings.ProposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

} // namespace orbelin
