/*
 * Implements the open and save dialogs on QFileDialog. SetUp turns the library-style fields into
 * dialog settings, RunDialog reads the choice back into FileName, Files and FilterIndex, and
 * Confirmed appends the default extension on saves after both a real and a scripted answer.
 * TSaveDialog differs only through Saving().
 */
#include "platform/ui/FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

#include "platform/win/Paths.h"

namespace ui {

// A scripted answer chooses exactly one file, held in both FileName and Files.
void TOpenDialog::SetScriptedValue(const std::string& value) {
    FileName = value;
    Files = {value};
}

std::string TOpenDialog::QtFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList entries;
    // Parts are taken as description/pattern pairs, and a trailing description without patterns is
    // dropped: "Text (*.txt)|*.txt;*.log" gives "Text (*.txt) (*.txt *.log)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << parts[i] + QLatin1String(" (") + patterns.trimmed() + QLatin1Char(')');
    }
    return entries.join(QLatin1String(";;")).toStdString();
}

void TOpenDialog::SetUp(QFileDialog& dialog) const {
    if (!Title.empty()) dialog.setWindowTitle(QString::fromStdString(Title));
    dialog.setAcceptMode(Saving() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (Saving())
        dialog.setFileMode(QFileDialog::AnyFile);
    else
        dialog.setFileMode((Options & ofAllowMultiSelect) ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // Qt confirms overwrites unless told otherwise, so the prompt is switched off whenever
    // ofOverwritePrompt is clear.
    if (!(Options & ofOverwritePrompt)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Patterns match names without regard to case, as on the suite's home platform ("*.CMI" lists x.cmi).
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    const QStringList filters = QString::fromStdString(QtFilter(Filter)).split(QLatin1String(";;"), Qt::SkipEmptyParts);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex is 1-based; a value out of range leaves the choice of filter to Qt.
        if (FilterIndex >= 1 && FilterIndex <= filters.size()) dialog.selectNameFilter(filters[FilterIndex - 1]);
    }
    if (!InitialDir.empty()) dialog.setDirectory(QString::fromStdString(StartFolder()));
    if (!DefaultExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(DefaultExt));
    // FileName may be given in Windows form and is mapped like InitialDir.
    if (!FileName.empty()) dialog.selectFile(QString::fromStdString(win::MapPath(FileName)));
}

std::string TOpenDialog::StartFolder() const { return win::MapPath(InitialDir); }

void TOpenDialog::Confirmed() {
    // A name saved without an extension gets the default one, also when the answer was scripted.
    if (!Saving() || DefaultExt.empty()) return;
    for (std::string& file : Files)
        if (!file.empty() && QFileInfo(QString::fromStdString(file)).suffix().isEmpty()) file += "." + DefaultExt;
    if (!FileName.empty() && QFileInfo(QString::fromStdString(FileName)).suffix().isEmpty())
        FileName += "." + DefaultExt;
}

TModalResult TOpenDialog::RunDialog() {
    QFileDialog dialog(DialogParent());
    SetUp(dialog);
    // A cancelled dialog leaves FileName, Files and FilterIndex as they were.
    if (dialog.exec() != QDialog::Accepted) return mrCancel;
    Files.clear();
    for (const QString& file : dialog.selectedFiles()) Files.push_back(file.toStdString());
    FileName = Files.empty() ? std::string() : Files.front();
    const QStringList filters = dialog.nameFilters();
    // indexOf answers -1 for a filter not in the list, which the max turns into 1; otherwise the
    // 0-based position becomes 1-based.
    FilterIndex = std::max(1, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1);
    return mrOk;
}

}  // namespace ui
