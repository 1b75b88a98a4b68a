// The main window's Relays page: named bell schedules with their rows in a grid, the rows edited inside a
// database transaction, and the check of a schedule against the encoding rules.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/TtbTable.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/dbcontrols/TDBEdit.h"
#include "platform/ui/dbcontrols/TDBGrid.h"
#include "platform/ui/dbcontrols/TDBNavigator.h"
#include "poller/app/RecordCommands.h"
#include "poller/app/RelaysPage.h"
#include "poller/app/TableState.h"
#include "poller/app/TfrmVM4400.h"
#include "poller/data/Tdm.h"
#include "poller/records/TRelaySchedule.h"
#include "poller/records/Utils.h"

namespace poller {

namespace {
// Builds, binds and runs the Relays page. A named schedule is a tblRelays row, and its rows live
// in tblRelayDet, shown in a grid with a DUR column and one column per day in kDays order, Sunday
// first. Schedule commands arrive through the main record buttons, while the row buttons turn grid
// editing on, open a dbsTandA transaction and append or edit. Row Save commits and Row Cancel
// rolls back, and both turn editing off. Each change recomputes two existence flags, which
// UpdateRelaysControls passes with the table state to RelaysEnabling. Every row save ends with the
// schedule check, which selects the rows that have errors.
const char* const kDays[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

}  // namespace

void TfrmVM4400::BuildRelaysPage(QWidget* page) {
    // The page must already carry a box layout, because static_cast performs no check.
    auto* layout = static_cast<QBoxLayout*>(page->layout());
    pnlRelayName = new QWidget(page);
    auto* name = new QHBoxLayout(pnlRelayName);
    name->setContentsMargins(0, 0, 0, 0);
    edtRelayName = new ui::TDBEdit(pnlRelayName);
    edtRelayName->setObjectName("edtRelayName");
    name->addWidget(new QLabel("Schedule Name:", pnlRelayName));
    name->addWidget(edtRelayName, 1);
    layout->addWidget(pnlRelayName);

    grdRelayDet = new ui::TDBGrid(page);
    grdRelayDet->setObjectName("grdRelayDet");
    // Column widths follow the width of '0' in the grid's font. For example, with 8 pixels DUR
    // gets 8*7+8 = 64 and each day column gets 8*5+8 = 48.
    const int charWidth = QFontMetrics(grdRelayDet->font()).horizontalAdvance('0');
    grdRelayDet->Columns().Add("DUR", "DUR", charWidth * 7 + 8);
    for (const char* day : kDays) grdRelayDet->Columns().Add(day, day, charWidth * 5 + 8);
    // The grid starts read-only with multi-select on. btnRdCheckClick uses that selection to mark
    // the rows that have errors.
    grdRelayDet->SetOptions((grdRelayDet->Options() & ~ui::dgEditing) | ui::dgMultiSelect);
    // Clicking the grid's indicator runs the schedule check.
    grdRelayDet->OnIndicatorClick = [this] { btnRdCheckClick(); };
    grdRelayDet->IndicatorButton()->setToolTip("Check schedule");
    layout->addWidget(grdRelayDet, 1);

    auto* rowBar = new QHBoxLayout;
    navRelayDet = new ui::TDBNavigator(page);
    navRelayDet->setObjectName("navRelayDet");
    navRelayDet->SetVisibleButtons(ui::NavButtons({ui::nbFirst, ui::nbPrior, ui::nbNext, ui::nbLast}));
    rowBar->addWidget(navRelayDet);
    const auto rowButton = [&](const char* caption, const char* hint, const char* objectName) {
        auto* button = new QPushButton(caption, page);
        button->setObjectName(objectName);
        button->setToolTip(hint);
        rowBar->addWidget(button);
        return button;
    };
    btnNewSchedItem = rowButton("New", "New", "btnNewSchedItem");
    btnEditSchedItem = rowButton("Edit", "Edit", "btnEditSchedItem");
    btnSaveSchedItem = rowButton("Save", "Save", "btnSaveSchedItem");
    btnCancelSchedItem = rowButton("Cancel", "Cancel", "btnCancelSchedItem");
    btnDeleteSchedItem = rowButton("Erase", "Erase", "btnDeleteSchedItem");
    rowBar->addStretch(1);
    layout->addLayout(rowBar);

    // Watching the name edit lets a refused leave question return focus to it.
    WatchExit(edtRelayName);
    connect(btnNewSchedItem, &QPushButton::clicked, this, [this] { btnNewSchedItemClick(); });
    connect(btnEditSchedItem, &QPushButton::clicked, this, [this] { btnEditSchedItemClick(); });
    connect(btnSaveSchedItem, &QPushButton::clicked, this, [this] { btnSaveSchedItemClick(); });
    connect(btnCancelSchedItem, &QPushButton::clicked, this, [this] { btnCancelSchedItemClick(); });
    connect(btnDeleteSchedItem, &QPushButton::clicked, this, [this] { btnDeleteSchedItemClick(); });
}

void TfrmVM4400::BindRelaysPage(Tdm& dm) {
    // The name edit shows the schedule row, while the grid and its navigator show the detail rows.
    edtRelayName->SetDataSource(&dm.dtsRelays);
    edtRelayName->SetDataField("SCHED_NAME");
    grdRelayDet->SetDataSource(&dm.dtsRelayDet);
    navRelayDet->SetDataSource(&dm.dtsRelayDet);
}

void TfrmVM4400::RecomputeRelayFlags() {
    Tdm* dm = Tdm::Instance();
    // Both flags become false when no data module exists.
    relaySchedulesExist_ = dm && dm->RelayScheduleCount() > 0;
    relayDetailsExist_ = dm && dm->RelayDetailCount() > 0;
}

void TfrmVM4400::SetupRelaysPage() {
    Tdm* dm = Tdm::Instance();
    if (dm) dm->EnableDataSources(true, {&dm->dtsRelays, &dm->dtsRelayDet});
    RecomputeRelayFlags();
    const char* hints[] = {"New", "Modify", "Save", "Cancel", "Delete"};
    ui::ToolButton* buttons[] = {btnNew, btnEdit, btnSave, btnCancel, btnDelete};
    for (int i = 0; i < 5; ++i) buttons[i]->SetHint(hints[i]);
    // Entering the page always leaves the grid read-only.
    grdRelayDet->SetOptions(grdRelayDet->Options() & ~ui::dgEditing);
}

bool TfrmVM4400::SaveRelaySchedule() {
    Tdm* dm = Tdm::Instance();
    // UpdateRecord puts the edit's text into the row first, so the emptiness check and the post
    // both see what the user typed.
    edtRelayName->UpdateRecord();
    if (rtl::Trim(edtRelayName->text().toStdString()).empty()) {
        WarningBox("Relay schedule name required.");
        edtRelayName->setFocus();
        return false;
    }
    try {
        // Only an exception whose message begins with "Relay schedule name" is handled here; rfind
        // from position 0 is a prefix test. The handler warns, refocuses and returns false, and
        // any other exception propagates.
        dm->tblRelays.Post();
    } catch (const rtl::Exception& error) {
        // The data module's uniqueness rule speaks for itself; anything else goes on.
        if (error.Message().rfind("Relay schedule name", 0) != 0) throw;
        WarningBox(error.Message());
        edtRelayName->setFocus();
        return false;
    }
    RecomputeRelayFlags();
    return true;
}

void TfrmVM4400::DeleteRelaySchedule() {
    Tdm* dm = Tdm::Instance();
    int schedId = 0;
    std::string schedName;
    // The schedule's id and name come back through the reference arguments.
    dm->GetCurrentRelaySchedule(schedId, schedName);
    // Any answer but Yes leaves the schedule and its rows untouched.
    if (ConfirmBox(RelayScheduleDeleteQuestion(schedName), {ui::mbYes, ui::mbNo}) != ui::mrYes) return;
    dm->DeleteRelayScheduleAndData(schedId);
    RecomputeRelayFlags();
}

void TfrmVM4400::DisableRowButtons() {
    for (QPushButton* b : {btnNewSchedItem, btnEditSchedItem, btnSaveSchedItem, btnCancelSchedItem, btnDeleteSchedItem})
        b->setEnabled(false);
}

void TfrmVM4400::btnNewSchedItemClick() {
    DisableRowButtons();
    Tdm* dm = Tdm::Instance();
    // Grid editing and relayRowEditing_ go on before the transaction starts and the row is
    // appended. The row is then edited in the grid inside a transaction that SaveRelayRow commits
    // or btnCancelSchedItemClick rolls back.
    grdRelayDet->SetOptions(grdRelayDet->Options() | ui::dgEditing);
    relayRowEditing_ = true;
    dm->dbsTandA.StartTransaction();
    dm->tblRelayDet.Append();
    grdRelayDet->setFocus();
    grdRelayDet->SetSelectedIndex(0);  // the column DUR
}

void TfrmVM4400::btnEditSchedItemClick() {
    DisableRowButtons();
    Tdm* dm = Tdm::Instance();
    grdRelayDet->SetOptions(grdRelayDet->Options() | ui::dgEditing);
    relayRowEditing_ = true;
    dm->dbsTandA.StartTransaction();
    grdRelayDet->setFocus();
    dm->tblRelayDet.Edit();
}

void TfrmVM4400::SaveRelayRow() {
    Tdm* dm = Tdm::Instance();
    // The post runs only while the row is still in edit, and the commit only when a transaction is
    // open. Each step is skipped when there is nothing to do.
    if (Editing(dm->tblRelayDet)) dm->tblRelayDet.Post();
    if (dm->dbsTandA.InTransaction()) dm->dbsTandA.Commit();
    grdRelayDet->SetOptions(grdRelayDet->Options() & ~ui::dgEditing);
    relayRowEditing_ = false;
    RecomputeRelayFlags();
    // Grid editing is already off at this point, so btnRdCheckClick runs the check instead of
    // calling back into this method.
    btnRdCheckClick();
}

void TfrmVM4400::btnSaveSchedItemClick() {
    DisableRowButtons();
    SaveRelayRow();
}

void TfrmVM4400::btnCancelSchedItemClick() {
    DisableRowButtons();
    Tdm* dm = Tdm::Instance();
    grdRelayDet->SetOptions(grdRelayDet->Options() & ~ui::dgEditing);
    if (Editing(dm->tblRelayDet)) dm->tblRelayDet.Cancel();
    if (dm->dbsTandA.InTransaction()) dm->dbsTandA.Rollback();
    relayRowEditing_ = false;
    // Rereading the rows makes the grid show them as stored after the rollback.
    dm->tblRelayDet.Refresh();
    RecomputeRelayFlags();
}

void TfrmVM4400::btnDeleteSchedItemClick() {
    DisableRowButtons();
    if (ConfirmBox("Are you sure you want to delete the current record?", {ui::mbYes, ui::mbNo}) != ui::mrYes) return;
    // A row delete runs outside any transaction, so it cannot be rolled back.
    Tdm::Instance()->tblRelayDet.Delete();
    RecomputeRelayFlags();
}

void TfrmVM4400::btnRdCheckClick() {
    // A row being edited is saved first; the save runs the check itself.
    if (grdRelayDet->Options() & ui::dgEditing) {
        SaveRelayRow();
        return;
    }
    Tdm* dm = Tdm::Instance();
    TRelaySchedule schedule;
    dm->LoadRelaySchedule(schedule);
    // The selection is cleared first, so a valid schedule leaves no row marked.
    grdRelayDet->SelectedRows().Clear();
    if (schedule.Validate()) {
        ui::MessageDlg("Schedule formatted correctly!", ui::mtInformation, {ui::mbOK});
        return;
    }
    WarningBox("Your schedule contains errors");
    db::TtbTable& rows = dm->tblRelayDet;
    // The loop pairs the n-th filtered row with schedule item n. It therefore relies on the items
    // being in the same order as the schedule's rows.
    SetTableFilter(rows, "SCHED_ID=" + rtl::IntToStr(schedule.SchedId));
    int index = 0;
    // The loop stops when either the rows or the items run out. A row whose item has nonzero
    // Errors is selected as the grid's current row.
    for (rows.First(); !rows.Eof() && index < schedule.Count(); rows.Next(), ++index)
        if (schedule.Items(index).Errors != 0) grdRelayDet->SelectedRows().SetCurrentRowSelected(true);
    // The filter is removed again so the grid shows all rows as before; the cursor is not moved
    // back.
    SetTableFilter(rows, "");
}

// Any std::exception from the save becomes an error box and false, so the leave question keeps the
// user on the row.
bool TfrmVM4400::SaveRelayRowChecked() {
    try {
        SaveRelayRow();
        return true;
    } catch (const std::exception&) {
        ErrorBox("A database error has occured in module fvm4400, procedure OnSaveRelayDetail");
        return false;
    }
}

bool TfrmVM4400::ConfirmLeaveRelaySchedule() {
    Tdm* dm = Tdm::Instance();
    // Leaving is allowed when there is no data module or the schedule row is not being edited.
    if (!dm || !Editing(dm->tblRelays)) return true;
    return AskToLeaveEditedRow([this] { return SaveRelaySchedule(); }, [this] { OnCancelClick(); },
                               [this] { RefocusLastControl(); });
}

bool TfrmVM4400::ConfirmLeaveRelayRow() {
    // The grid's editing option serves as the row-edit flag here.
    if (!(grdRelayDet->Options() & ui::dgEditing)) return true;
    return AskToLeaveEditedRow([this] { return SaveRelayRowChecked(); }, [this] { btnCancelSchedItemClick(); },
                               [this] { RefocusLastControl(); });
}

void TfrmVM4400::UpdateRelaysControls() {
    Tdm* dm = Tdm::Instance();
    if (!dm) return;
    TRelaysInput in;
    in.rowEditing = relayRowEditing_;
    in.state = StateOf(dm->tblRelays);
    in.editable = editable_;
    in.schedulesExist = relaySchedulesExist_;
    in.detailsExist = relayDetailsExist_;
    const TRelaysEnabling e = RelaysEnabling(in);
    // When RelaysEnabling says not to apply, every control keeps its current state.
    if (!e.apply) return;
    btnNew->setEnabled(e.recNew);
    btnEdit->setEnabled(e.recEdit);
    btnSave->setEnabled(e.recSave);
    btnCancel->setEnabled(e.recCancel);
    btnDelete->setEnabled(e.recDelete);
    pnlRelayName->setEnabled(e.namePanel);
    // The navigator tool buttons are shared with the other pages and are set here for the schedule
    // table.
    for (ui::ToolButton* b : {navFirst, navPrior, navNext, navLast}) b->setEnabled(e.navigator);
    btnNewSchedItem->setEnabled(e.rowNew);
    btnEditSchedItem->setEnabled(e.rowEdit);
    btnSaveSchedItem->setEnabled(e.rowSave);
    btnCancelSchedItem->setEnabled(e.rowCancel);
    btnDeleteSchedItem->setEnabled(e.rowErase);
    navRelayDet->setEnabled(e.rowNavigator);
}

}  // namespace poller
