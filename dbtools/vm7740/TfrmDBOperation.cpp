/*
 * Builds the progress dialog and makes it the view of its own TDBOperations: the constructor sets
 * Ops.View to this and the destructor clears it. A caller sets an operation on Ops and then shows
 * the dialog modally. FormShow clears started_, and the first FormActivate after that calls
 * Ops.Run, closing with mrOk when it returns true. The remaining methods are the TOperationView
 * calls Ops makes while it runs: bar ranges and positions, the item label, swapping Cancel for
 * Close and pumping events.
 */
#include "dbtools/vm7740/TfrmDBOperation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"
#include "platform/ui/controls/ProgressBar.h"

namespace vm7740 {

TfrmDBOperation::TfrmDBOperation(TdmHXArchive& archive, TdmMerge& merge, QWidget* owner)
    : ui::TForm(owner), Ops(archive, merge) {
    SetCaption("Database Operation");
    lblBackupProgress = new QLabel(QStringLiteral("Backup Progress"), this);
    pbarArchive = new ui::ProgressBar(this);
    slblItemProgress = new QLabel(QStringLiteral("Progress"), this);
    slblItemProgress->setMinimumWidth(380);
    pbarItem = new ui::ProgressBar(this);
    // The item bar starts at 0..100 until Ops sets its own range through SetItemRange.
    pbarItem->SetMin(0);
    pbarItem->SetMax(100);
    for (ui::ProgressBar* bar : {pbarArchive, pbarItem}) bar->setTextVisible(false);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    // Only Cancel shows at first; ShowCancel(false) swaps it for Close.
    btnClose->setVisible(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnClose);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblBackupProgress);
    layout->addWidget(pbarArchive);
    layout->addSpacing(8);
    layout->addWidget(slblItemProgress);
    layout->addWidget(pbarItem);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    SetBorderStyle(ui::bsDialog);
    resize(420, 170);

    ui::Connect(btnCancel, &QPushButton::clicked, this, &TfrmDBOperation::btnCancelClick);
    ui::Connect(btnClose, &QPushButton::clicked, this, &TfrmDBOperation::btnCloseClick);
    // Set last, because every view call touches widgets that must already exist.
    Ops.View = this;
}

// Clearing the pointer keeps Ops from holding on to a dialog that is being destroyed.
TfrmDBOperation::~TfrmDBOperation() { Ops.View = nullptr; }

void TfrmDBOperation::FormCreate() {
    // Interactive runs start with Cancel offered and Close hidden.
    Ops.Unattended = false;
    ShowCancel(true);
}

// Reset on each showing, so the next ShowModal runs the newly set operation.
void TfrmDBOperation::FormShow() { started_ = false; }

void TfrmDBOperation::FormActivate() {
    // Boxes shown during the operation activate the dialog again when they close: it runs once a showing.
    if (started_) return;
    started_ = true;
    // When Run returns false the dialog stays open and waits for Close, which ends it with
    // mrCancel.
    if (Ops.Run()) SetModalResult(ui::mrOk);
}

void TfrmDBOperation::btnCancelClick() { Ops.btnCancelClick(); }

void TfrmDBOperation::btnCloseClick() { SetModalResult(ui::mrCancel); }

void TfrmDBOperation::SetOverallRange(int minimum, int maximum) {
    pbarArchive->SetMin(minimum);
    // std::max keeps the range from inverting: SetOverallRange(5, 0) gives a bar of 5..5.
    pbarArchive->SetMax(std::max(minimum, maximum));
    // Unlike SetItemRange, this also rewinds the overall bar to its start.
    pbarArchive->SetPosition(minimum);
}

void TfrmDBOperation::SetOverallPosition(int position) { pbarArchive->SetPosition(position); }

void TfrmDBOperation::StepOverall() { pbarArchive->StepBy(1); }

void TfrmDBOperation::SetItemLabel(const std::string& text) { slblItemProgress->setText(QString::fromStdString(text)); }

void TfrmDBOperation::ShowCancel(bool cancelShown) {
    btnCancel->setVisible(cancelShown);
    btnClose->setVisible(!cancelShown);
}

// Lets repaints and Cancel clicks get through while an operation works inside FormActivate.
void TfrmDBOperation::ProcessMessages() { ui::Application().ProcessMessages(); }

void TfrmDBOperation::SetItemRange(int minimum, int maximum) {
    pbarItem->SetMin(minimum);
    pbarItem->SetMax(std::max(minimum, maximum));
}

void TfrmDBOperation::SetItemPosition(int position) { pbarItem->SetPosition(position); }

void TfrmDBOperation::StepItem() { pbarItem->StepBy(1); }

}  // namespace vm7740
