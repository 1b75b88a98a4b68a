/*
 * Shows the backup log in a read-only, unwrapped, fixed-pitch viewer with a single OK button,
 * which closes the form with mrOk and also acts as its cancel button.
 */
#include "dbtools/vm7740/TfrmLog.h"

#include <QFont>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dbtools/vm7740/BackupLog.h"

namespace vm7740 {

TfrmLog::TfrmLog(QWidget* owner) : ui::TForm(owner) {
    SetCaption("Auto Backup Log");
    FileViewer = new QPlainTextEdit(this);
    FileViewer->setReadOnly(true);
    FileViewer->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The TypeWriter hint lets Qt fall back to another monospace font when this family is missing.
    QFont font(QStringLiteral("DejaVu Sans Mono"), 8);
    font.setStyleHint(QFont::TypeWriter);
    FileViewer->setFont(font);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FileViewer, 1);
    layout->addLayout(buttons);
    resize(680, 380);
    BindModalResult(btnOK, ui::mrOk);
    SetCancelButton(btnOK);
}

TfrmLog::~TfrmLog() = default;

// The log is read once, when the form is created, and decoded with the local 8-bit encoding.
void TfrmLog::FormCreate() { FileViewer->setPlainText(QString::fromLocal8Bit(BackupLogViewText())); }

}  // namespace vm7740
