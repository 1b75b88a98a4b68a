/*
 * Builds the progress form and passes its setters straight to the label and the bar. The Cancel
 * button's clicked signal sets the flag that Cancelled() reports, and that flag stays set for the
 * window's life.
 */
#include "platform/ui/ProgressWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/Guard.h"

namespace ui {

TProgressWindow::TProgressWindow(QWidget* owner) : TForm(owner) {
    SetCaption("Progress");
    lblMessage = new QLabel(this);
    ProgressBar = new QProgressBar(this);
    // The bar starts at 0 of 0 to 100 until SetRange changes it; with its text hidden, only the
    // bar's length shows progress.
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMessage);
    layout->addWidget(ProgressBar);
    layout->addLayout(buttons);
    SetBorderStyle(bsDialog);
    setFixedSize(360, 130);
    SetCancelButton(btnCancel);
    Connect(btnCancel, &QPushButton::clicked, this, &TProgressWindow::btnCancelClick);
}

void TProgressWindow::SetMessage(const std::string& text) { lblMessage->setText(QString::fromStdString(text)); }

void TProgressWindow::SetRange(int minimum, int maximum) { ProgressBar->setRange(minimum, maximum); }

void TProgressWindow::SetPosition(int position) { ProgressBar->setValue(position); }

int TProgressWindow::Position() const { return ProgressBar->value(); }

// QProgressBar ignores a value outside its range, so a step past the maximum leaves the bar where
// it was.
void TProgressWindow::StepBy(int delta) { ProgressBar->setValue(ProgressBar->value() + delta); }

}  // namespace ui
