/*
 * Puts a line edit and a browse button in a row without margins; the edit takes the spare width
 * and the widget's focus. Typing fires OnChange, while SetFileName raises byCode_ so text set in
 * code fires nothing. Browse fires OnChange itself only when the dialog returns a different name.
 */
#include "platform/ui/controls/FileNameEdit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "platform/ui/FileDialogs.h"
#include "platform/ui/controls/Events.h"

namespace ui {

FileNameEdit::FileNameEdit(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    edit_ = new QLineEdit(this);
    button_ = new QToolButton(this);
    button_->setText("...");
    button_->setToolTip("Browse");
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    setFocusProxy(edit_);
    connect(edit_, &QLineEdit::textChanged, this, [this] {
        if (!byCode_) Fire(OnChange);
    });
    // The button runs Browse under the guard, so an exception from the dialog or from OnChange
    // ends there rather than in Qt.
    connect(button_, &QToolButton::clicked, this, [this] { GuardedInvoke([this] { Browse(); }); });
}

std::string FileNameEdit::FileName() const { return edit_->text().toStdString(); }

void FileNameEdit::SetFileName(const std::string& name) {
    byCode_ = true;
    edit_->setText(QString::fromStdString(name));
    byCode_ = false;
}

bool FileNameEdit::Browse() {
    TSaveDialog dialog(this);
    dialog.Title = DialogTitle;
    dialog.Filter = Filter;
    dialog.FileName = FileName();
    if (!dialog.Execute()) return false;
    // Choosing the name already shown changes nothing and fires nothing, but still answers true.
    if (dialog.FileName != FileName()) {
        SetFileName(dialog.FileName);
        Fire(OnChange);
    }
    return true;
}

}  // namespace ui
