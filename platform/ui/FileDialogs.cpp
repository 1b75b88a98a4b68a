#include "platform/ui/FileDialogs.h"

#include <QFileDialog>

#include "platform/win/Paths.h"

namespace ui {
namespace {

// A pattern matched without regard to case, as on the file system the filters were written for: each
// letter becomes the set of its two cases ("*.BTR" -> "*.[bB][tT][rR]").
QString AnyCase(const QString& pattern) {
    QString result;
    for (const QChar c : pattern) {
        if (c.isLetter() && c.toLower() != c.toUpper())
            result += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            result += c;
    }
    return result;
}

}  // namespace

void TOpenDialog::SetScriptedValue(const std::string& value) {
    FileName = value;
    Files = {value};
}

std::string TOpenDialog::QtFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << AnyCase(pattern.trimmed());
        entries << parts[i] + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return entries.join(QLatin1String(";;")).toStdString();
}

std::string TOpenDialog::StartFolder() const { return win::MapPath(InitialDir); }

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
    if (!InitialDir.empty()) dialog.setDirectory(QString::fromStdString(StartFolder()));
    if (!DefaultExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(DefaultExt));
    if (!FileName.empty()) dialog.selectFile(QString::fromStdString(win::MapPath(FileName)));
    if (dialog.exec() != QDialog::Accepted) return mrCancel;
    Files.clear();
    for (const QString& file : dialog.selectedFiles()) Files.push_back(file.toStdString());
    FileName = Files.empty() ? std::string() : Files.front();
    FilterIndex = std::max(1, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1);
    return mrOk;
}

}  // namespace ui
