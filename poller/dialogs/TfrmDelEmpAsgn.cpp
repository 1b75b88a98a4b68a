/*
 * Builds a Yes/No confirmation that lists the location and terminal pairs whose employee
 * assignments are about to be deleted. Execute fills the list, shows the dialog modally and turns
 * any result other than mrYes into mrNo, so closing the window or pressing Escape also counts as
 * No. No is the default and takes focus whenever the list is entered, so Enter declines.
 */
#include "poller/dialogs/TfrmDelEmpAsgn.h"

#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/controls/ListBox.h"

namespace poller {

TfrmDelEmpAsgn::TfrmDelEmpAsgn(QWidget* owner) : ui::TForm(owner) {
    SetClassName("TfrmDelEmpAsgn");
    SetCaption("Delete Employee Terminal Assignments");
    SetBorderStyle(ui::bsDialog);
    auto* layout = new QVBoxLayout(this);
    lblQuestion = new QLabel(
        "Are you sure you want to delete the following terminal assignments for the selected employees?", this);
    lblQuestion->setWordWrap(true);
    // The lines are columns of blanks: a fixed-pitch font keeps them under their headings.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* headings = new QHBoxLayout;
    auto* location = new QLabel("Location Name", this);
    auto* terminal = new QLabel("Terminal Name", this);
    // The Location heading takes the width of 30 fixed-pitch characters, which places the Terminal
    // Name heading over the lines' second column.
    location->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(30, 'X')));
    headings->addWidget(location);
    headings->addWidget(terminal, 1);
    lstLocTerm = new ui::ListBox(this);
    lstLocTerm->setObjectName("lstLocTerm");
    lstLocTerm->setFont(fixed);
    // The list is sorted, so the lines appear in sorted order rather than in the order given.
    lstLocTerm->setSortingEnabled(true);
    lstLocTerm->installEventFilter(this);
    btnYes = new QPushButton("Yes", this);
    btnYes->setObjectName("btnYes");
    btnNo = new QPushButton("No", this);
    btnNo->setObjectName("btnNo");
    btnNo->setDefault(true);
    btnNo->setAutoDefault(true);
    // Yes never becomes the default when it has focus, so Enter always presses No.
    btnYes->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    buttons->addStretch(1);
    layout->addWidget(lblQuestion);
    layout->addLayout(headings);
    layout->addWidget(lstLocTerm, 1);
    layout->addLayout(buttons);
    BindModalResult(btnYes, ui::mrYes);
    BindModalResult(btnNo, ui::mrNo);
    // Escape answers No.
    SetCancelButton(btnNo);
    resize(520, 300);
}

void TfrmDelEmpAsgn::SetLines(const std::vector<std::string>& lines) {
    lstLocTerm->Clear();
    for (const std::string& line : lines) lstLocTerm->AddItem(QString::fromStdString(line));
}

void TfrmDelEmpAsgn::lstLocTermEnter() { btnNo->setFocus(); }

bool TfrmDelEmpAsgn::eventFilter(QObject* watched, QEvent* event) {
    // The list is only for reading: entering it sends focus to No. The event is then passed on
    // unchanged.
    if (watched == lstLocTerm && event->type() == QEvent::FocusIn) lstLocTermEnter();
    return ui::TForm::eventFilter(watched, event);
}

ui::TModalResult TfrmDelEmpAsgn::Execute(const std::vector<std::string>& lines, QWidget* owner) {
    auto dialog = ui::Create<TfrmDelEmpAsgn>(owner);
    dialog->SetLines(lines);
    // Closing the dialog by any other means gives mrNo, so the caller deletes only on an explicit
    // Yes.
    return dialog->ShowModal() == ui::mrYes ? ui::mrYes : ui::mrNo;
}

}  // namespace poller
