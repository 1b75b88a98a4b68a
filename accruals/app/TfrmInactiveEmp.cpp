/*
 * Builds the inactive-employee window: the current employee's first and last name and a read-only
 * grid of that employee's inactive intervals from the shared data module. Each activation
 * re-filters the interval table to the current employee number. A popup menu on the grid and a
 * double-click open the add or edit dialog, or delete the current interval after confirmation;
 * HasPeriod decides which actions have a row to work on.
 */
#include "accruals/app/TfrmInactiveEmp.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "accruals/app/AcrlPaycodeFilters.h"
#include "accruals/app/TfrmInactiveIntervalDialogs.h"
#include "accruals/engine/AccrualDataModule.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/dbcontrols/TDBEdit.h"
#include "platform/ui/dbcontrols/TDBGrid.h"

namespace accruals {

TfrmInactiveEmp::TfrmInactiveEmp(TAccrualDataModule& dataModule, QWidget* owner) : ui::TForm(owner), dm_(dataModule) {
    SetClassName("TfrmInactiveEmp");
    SetCaption("Inactive Employee information");
    SetBorderStyle(ui::bsDialog);
    resize(500, 330);
    auto* layout = new QVBoxLayout(this);
    auto* names = new QFormLayout;
    edtFirstName = new ui::TDBEdit(this);
    edtLastName = new ui::TDBEdit(this);
    // Both name boxes are read-only and follow the current row of dsEmpMaster.
    for (auto [edit, field] : {std::pair{edtFirstName, "FstName"}, std::pair{edtLastName, "LstName"}}) {
        edit->SetReadOnly(true);
        edit->SetDataSource(&dm_.dsEmpMaster);
        edit->SetDataField(field);
    }
    names->addRow("First Name", edtFirstName);
    names->addRow("Last Name", edtLastName);
    layout->addLayout(names);

    auto* group = new QGroupBox("Inactive Interval ", this);
    auto* groupLayout = new QVBoxLayout(group);
    grdIntervals = new ui::TDBGrid(group);
    grdIntervals->Columns().Add("INAVStartDate", "Start Date", 90);
    grdIntervals->Columns().Add("INAVEndDate", "End Date", 90);
    grdIntervals->Columns().Add("INAVComment", "Comment", 260);
    grdIntervals->SetReadOnly(true);
    // Rows are selected whole and in-grid editing is removed; changes go through the popup menu's
    // actions.
    grdIntervals->SetOptions((grdIntervals->Options() | ui::dgRowSelect) & ~ui::dgEditing);
    grdIntervals->SetDataSource(&dm_.dsInactiveEmpl);
    grdIntervals->setMinimumHeight(8 * 20 + 24);
    grdIntervals->OnDblClick = [this] { grdIntervalsDblClick(); };
    groupLayout->addWidget(grdIntervals);
    layout->addWidget(group, 1);

    // The menu is owned by the window and attached to the grid, giving the grid its add, edit and
    // delete actions.
    pmIntervals = std::make_unique<ui::PopupMenu>();
    AddInactiveInterval1 = pmIntervals->Items().Add("Add Inactive Interval");
    AddInactiveInterval1->OnClick = [this](ui::MenuItem&) { AddInactiveInterval1Click(); };
    EditInactiveInterval1 = pmIntervals->Items().Add("Edit Inactive Interval");
    EditInactiveInterval1->OnClick = [this](ui::MenuItem&) { EditInactiveInterval1Click(); };
    DeleteInactiveInterval1 = pmIntervals->Items().Add("Delete Inactive Interval ");
    DeleteInactiveInterval1->OnClick = [this](ui::MenuItem&) { DeleteInactiveInterval1Click(); };
    pmIntervals->AttachTo(grdIntervals);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnClose = new QPushButton("Close", this);
    BindModalResult(btnClose, ui::mrOk);
    SetCancelButton(btnClose);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
}

TfrmInactiveEmp::~TfrmInactiveEmp() = default;

void TfrmInactiveEmp::FormActivate() {
    db::TtbTable& periods = dm_.tbIinactiveEmpl;
    if (!periods.Active()) periods.Open();
    // The filter is rebuilt on every activation, so the grid follows whichever employee was
    // current when the window came forward.
    periods.SetFilter(InactivePeriodsFilter(dm_.tblEmpMaster.FieldByName("EmpNo")->AsString()));
    periods.SetFiltered(true);
    grdIntervals->update();
}

// False both while the table is closed and while the filter leaves no interval for this employee.
bool TfrmInactiveEmp::HasPeriod() const { return dm_.tbIinactiveEmpl.Active() && !dm_.tbIinactiveEmpl.IsEmpty(); }

void TfrmInactiveEmp::AddInactiveInterval1Click() {
    // Adding needs no existing row; a fresh dialog is made for each use.
    auto dialog = ui::Create<TfrmAddInactiveEmp>(dm_);
    dialog->ShowModal();
}

void TfrmInactiveEmp::EditInactiveInterval1Click() {
    // Without a period there is no row to edit.
    if (!HasPeriod()) return;
    auto dialog = ui::Create<TfrmEditInactiveEmp>(dm_);
    dialog->ShowModal();
}

void TfrmInactiveEmp::grdIntervalsDblClick() {
    // On an empty grid a double-click adds an interval instead of editing one.
    if (HasPeriod())
        EditInactiveInterval1Click();
    else
        AddInactiveInterval1Click();
}

void TfrmInactiveEmp::DeleteInactiveInterval1Click() {
    if (!HasPeriod()) {
        ui::ShowMessage("There is no interval entry to delete !");
        return;
    }
    // Any answer but Yes cancels; Delete removes the current row and Refresh re-reads the table
    // for the grid.
    if (ui::MessageDlg("Are you sure you want to delete this interval Entry ?", ui::mtConfirmation,
                       {ui::mbYes, ui::mbNo}) != ui::mrYes)
        return;
    dm_.tbIinactiveEmpl.Delete();
    dm_.tbIinactiveEmpl.Refresh();
}

}  // namespace accruals
