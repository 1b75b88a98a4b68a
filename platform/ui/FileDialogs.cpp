#include "platform/ui/FileDialogs.h"

#include <QFileDialog>

namespace ui {

void TOpenDialog::SetScriptedValue(const std::string& value) {
    FileName = value;
    Files = {value};
}

std::string TOpenDialog::QtFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << parts[i] + QLatin1String(" (") + patterns.trimmed() + QLatin1Char(')');
    }
    return entries.join(QLatin1String(";;")).toStdString();
}

TModalResult TOpenDialog::RunDialog() {
    QFileDialog dialog(DialogParent(), QString::fromStdString(Title));
    dialog.setAcceptMode(Saving() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (Saving())
        dialog.setFileMode(QFileDialog::AnyFile);
    else
        dialog.setFileMode((Options & ofAllowMultiSelect) ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!(Options & ofOverwritePrompt)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = QString::fromStdString(QtFilter(Filter)).split(QLatin1String(";;"), Qt::SkipEmptyParts);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        if (FilterIndex >= 1 && FilterIndex <= filters.size()) dialog.selectNameFilter(filters[FilterIndex - 1]);
    }
    if (!InitialDir.empty()) dialog.setDirectory(QString::fromStdString(InitialDir));
    if (!DefaultExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(DefaultExt));
    if (!FileName.empty()) dialog.selectFile(QString::fromStdString(FileName));
    if (dialog.exec() != QDialog::Accepted) return mrCancel;
    Files.clear();
    for (const QString& file : dialog.selectedFiles()) Files.push_back(file.toStdString());
    FileName = Files.empty() ? std::string() : Files.front();
    FilterIndex = std::max(1, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1);
    return mrOk;
}

}  // namespace ui
