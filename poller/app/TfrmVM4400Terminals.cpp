// The Terminals page: the terminals of the current location in a list and the current terminal's number,
// name, usage and bell schedule; New, Save with its checks, Delete with its refusals, the list click,
// Advanced Setup with the terminal program download, Set Time, the leave-page question and the enabling.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/TtbTable.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/ListView.h"
#include "platform/ui/dbcontrols/TDBEdit.h"
#include "platform/ui/dbcontrols/TDBLookupComboBox.h"
#include "platform/ui/dbcontrols/TDBRadioGroup.h"
#include "poller/app/RecordCommands.h"
#include "poller/app/TableState.h"
#include "poller/app/TerminalsPage.h"
#include "poller/app/TfrmVM4400.h"
#include "poller/com/fCom.h"
#include "poller/data/Tdm.h"
#include "poller/data/TermExceptions.h"
#include "poller/dialogs/TfrmCmiSetup.h"
#include "poller/dialogs/TfrmRsiAdvSetup.h"
#include "poller/dialogs/TfrmSetTime.h"
#include "poller/records/TLocation.h"
#include "poller/records/TLocationList.h"
#include "poller/records/TTerminal.h"
#include "poller/records/TerminalRoutines.h"
#include "poller/records/Utils.h"

namespace poller {

// Builds and runs the Terminals page: a location list, the current location's terminal list, a
// terminal form bound to tblTerminals, and buttons for biometric maps, Set Time and Advanced
// Setup. Clicking a location moves tblLocations, and clicking a terminal line locates that
// terminal. The record commands reach this page through NewTerminal, SaveTerminal and
// DeleteTerminals. A save checks the number, fills a default name, posts with duplicate handling
// and keeps a matching BIO_TERM2 row. A delete refuses terminals that have assignments or
// auto-schedule entries and asks before each one. UpdateTerminalsControls sets all enabling from
// the table state and flags.
void TfrmVM4400::BuildTerminalsPage(QWidget* page) {
    auto* grid = new QGridLayout;
    static_cast<QBoxLayout*>(page->layout())->addLayout(grid);

    pnlLocation = new QWidget(page);
    auto* locLayout = new QVBoxLayout(pnlLocation);
    locLayout->setContentsMargins(0, 0, 0, 0);
    clstLocName = new ui::ListView(pnlLocation);
    clstLocName->setObjectName("clstLocName");
    clstLocName->AddColumn("Location", 160);
    // The one column spans the list, so its heading and a chosen row run across the whole list.
    clstLocName->header()->setStretchLastSection(true);
    locLayout->addWidget(clstLocName);

    lstTermList = new ui::ListBox(page);
    lstTermList->setObjectName("lstTermList");
    // Multi-select lets Delete and Advanced Setup act on several terminals through
    // SelectTerminalsFromList.
    lstTermList->SetMultiSelect(true);

    grpTerminal = new QGroupBox("Terminal", page);
    grpTerminal->setObjectName("grpTerminal");
    auto* form = new QGridLayout(grpTerminal);
    edtTermAddr = new ui::TDBEdit(grpTerminal);
    edtTermAddr->setObjectName("edtTermAddr");
    edtTermName = new ui::TDBEdit(grpTerminal);
    edtTermName->setObjectName("edtTermName");
    rgrpTermUsage = new ui::TDBRadioGroup("Usage", grpTerminal);
    rgrpTermUsage->setObjectName("rgrpTermUsage");
    // Each caption pairs with the value stored in TERM_USAGE: Access Control is "0" and Time Clock
    // is "1". The & marks the keyboard accelerator.
    rgrpTermUsage->SetItemPairs({{"Acc&ess Control", "0"}, {"Time Cloc&k", "1"}});
    lucRelaySchedule = new ui::TDBLookupComboBox(grpTerminal);
    lucRelaySchedule->setObjectName("lucRelaySchedule");
    form->addWidget(new QLabel("Terminal No.:", grpTerminal), 0, 0);
    form->addWidget(edtTermAddr, 0, 1);
    form->addWidget(new QLabel("Terminal Name:", grpTerminal), 1, 0);
    form->addWidget(edtTermName, 1, 1);
    form->addWidget(rgrpTermUsage, 2, 0, 1, 2);
    form->addWidget(new QLabel("Relay Schedule:", grpTerminal), 3, 0);
    form->addWidget(lucRelaySchedule, 3, 1);

    auto* maps = new QGroupBox("Biometric Maps", page);
    auto* mapLayout = new QHBoxLayout(maps);
    btnMapDwn = new QPushButton("Do&wnload", maps);
    btnMapUpload = new QPushButton("&Upload", maps);
    btnMapClear = new QPushButton("&Clear Terminal", maps);
    for (QPushButton* b : {btnMapDwn, btnMapUpload, btnMapClear}) mapLayout->addWidget(b);
    btnSetTime = new QPushButton("&Set Time...", page);
    btnSetTime->setObjectName("btnSetTime");
    btnAdvanced = new QPushButton("Advanced Setup", page);
    btnAdvanced->setObjectName("btnAdvanced");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(maps);
    buttons->addWidget(btnSetTime);
    buttons->addWidget(btnAdvanced);
    buttons->addStretch(1);
    connect(btnMapDwn, &QPushButton::clicked, this, [this] { btnMapDwnClick(); });
    connect(btnMapUpload, &QPushButton::clicked, this, [this] { OnUploadBioMaps(); });
    connect(btnMapClear, &QPushButton::clicked, this, [this] { btnMapClearClick(); });
    connect(btnSetTime, &QPushButton::clicked, this, [this] { OnSetTimeClick(); });

    grid->addWidget(pnlLocation, 0, 0, 2, 1);
    grid->addWidget(lstTermList, 0, 1);
    grid->addWidget(grpTerminal, 1, 1);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    // Watching these controls lets a refused leave question return focus to the one the user left
    // last.
    for (QWidget* control : std::initializer_list<QWidget*>{edtTermAddr, edtTermName, lucRelaySchedule})
        WatchExit(control);
    for (int i = 0; i < rgrpTermUsage->Count(); ++i) WatchExit(rgrpTermUsage->Button(i));
    lstTermList->OnClick = [this] { OnTerminalListClick(); };
    clstLocName->OnClick = [this] {
        const int row = clstLocName->ItemIndex();
        // A negative index means no row is chosen, so the click is ignored.
        if (row < 0) return;
        // The move reaches OnLocationNameChange through the locations' data source.
        LocateLocationByName(clstLocName->Caption(row).toStdString());
    };
    connect(btnAdvanced, &QPushButton::clicked, this, [this] { btnAdvancedClick(); });
}

void TfrmVM4400::BindTerminalsPage(Tdm& dm) {
    const std::pair<ui::FieldControl*, const char*> bindings[] = {{edtTermAddr, "TERM_ADDR"},
                                                                  {edtTermName, "TERM_NAME"},
                                                                  {rgrpTermUsage, "TERM_USAGE"},
                                                                  {lucRelaySchedule, "RELAY_SCHED_ID"}};
    for (const auto& [control, field] : bindings) {
        // All four controls read and write the current terminal row through dtsTerminals.
        control->SetDataSource(&dm.dtsTerminals);
        control->SetDataField(field);
    }
}

void TfrmVM4400::SetupTerminalsPage() {
    Tdm* dm = Tdm::Instance();
    // Without a data module the page is left as it is, flags and hints included.
    if (!dm) return;
    dm->EnableDataSources(true, {&dm->dtsLocations, &dm->dtsTerminals});
    locationsExist_ = dm->LocationCount() > 0;
    locationHasTerminals_ = dm->CountLocationTerminals() > 0;
    btnNew->SetHint("Add new terminal");
    btnEdit->SetHint("Modify current terminal record");
    btnSave->SetHint("Save changes to current terminal record");
    btnCancel->SetHint("Cancel changes to current terminal record");
    btnDelete->SetHint("Delete current terminal record");
    // The combo shows schedule names from BIO_RELAY_SCHED and stores the chosen SCHED_ID in the
    // terminal's RELAY_SCHED_ID.
    lucRelaySchedule->SetLookup("Time & Attendance", "BIO_RELAY_SCHED", "SCHED_ID", "SCHED_NAME");
    // The location list: every location by name, the current one chosen.
    clstLocName->Clear();
    const std::string current = dm->tblLocations.Active() && !dm->tblLocations.IsEmpty()
                                    ? rtl::Trim(dm->tblLocations.FieldByName("LOCATION")->AsString())
                                    : "";
    // A separate read-only cursor reads the names, so the position of tblLocations is left
    // untouched.
    db::TtbTable names;
    names.SetDatabaseName("Time & Attendance");
    names.SetTableName("BIO_SYS_CONFIG");
    names.SetIndexName(" 1 - LOCATION");
    names.SetReadOnly(true);
    names.Open();
    for (names.First(); !names.Eof(); names.Next()) {
        const std::string name = rtl::Trim(names.FieldByName("LOCATION")->AsString());
        const int row = clstLocName->AddItem(QString::fromStdString(name));
        // Both names are trimmed, so padding in the stored field does not stop the current
        // location from being chosen.
        if (name == current) clstLocName->SetItemIndex(row);
    }
    names.Close();
    FillTerminalLists();
}

void TfrmVM4400::NewTerminal() {
    Tdm* dm = Tdm::Instance();
    // The limit depends on the type taken from the type box. At the limit a warning is shown and
    // no row is appended.
    const int type = cbxTermType->Value().toInt();
    if (dm->CountLocationTerminals() < MaxTerminalsPerLocation(type))
        dm->tblTerminals.Append();
    else
        ui::MessageDlg("The maximum number of terminals reached", ui::mtWarning, {ui::mbOK});
}

bool TfrmVM4400::CheckTerminalNumber() {
    const std::string warning =
        CheckTerminalNumberText(edtTermAddr->Text().toStdString(), cbxTermType->Value().toInt());
    // An empty warning text means the number passed.
    if (warning.empty()) return true;
    ui::MessageDlg(warning, ui::mtWarning, {ui::mbOK});
    edtTermAddr->setFocus();
    return false;
}

void TfrmVM4400::DefaultTerminalName() {
    // What the edits hold goes into the row first, so that the post does not write it over the default.
    edtTermAddr->UpdateRecord();
    edtTermName->UpdateRecord();
    // An empty name is replaced from the number. For example, terminal number "7" gets the name
    // "Term7".
    if (rtl::Trim(edtTermName->Text().toStdString()).empty())
        Tdm::Instance()
            ->tblTerminals.FieldByName("TERM_NAME")
            ->SetAsString("Term" + rtl::Trim(edtTermAddr->Text().toStdString()));
}

bool TfrmVM4400::PostTerminal() {
    Tdm* dm = Tdm::Instance();
    try {
        // Duplicate numbers and names come back as their own exceptions. Each one gets a warning
        // and focus on the offending edit, and any other exception propagates.
        dm->tblTerminals.Post();
    } catch (const EDuplicateTermNo&) {
        ui::MessageDlg("The Terminal No. you entered is already in use.\nPlease use a different Terminal No.",
                       ui::mtWarning, {ui::mbOK});
        edtTermAddr->setFocus();
        return false;
    } catch (const EDuplicateTermName&) {
        ui::MessageDlg("The Terminal Name you entered is already in use.\nPlease use a different Terminal Name.",
                       ui::mtWarning, {ui::mbOK});
        edtTermName->setFocus();
        return false;
    }
    // The posted row's SEQ_ID keys its BIO_TERM2 row. An existing row is edited and posted again
    // unchanged, and a missing one is appended with only SEQ_ID set.
    const int seqId = dm->tblTerminals.FieldByName("SEQ_ID")->AsInteger();
    db::TtbTable& term2 = dm->tblTerm2;
    // When ResetTable fails, the BIO_TERM2 step is skipped but the save still counts as done.
    if (ResetTable(&term2)) {
        if (term2.FindKey({seqId})) {
            term2.Edit();
        } else {
            term2.Append();
            term2.FieldByName("SEQ_ID")->SetAsInteger(seqId);
        }
        term2.Post();
    }
    // The lists are refilled so they show the new or renamed terminal.
    FillTerminalLists();
    return true;
}

bool TfrmVM4400::SaveTerminal() {
    // Order matters: a bad number stops the save before any field is changed, and the default name
    // is filled in before the post writes it.
    if (!CheckTerminalNumber()) return false;
    DefaultTerminalName();
    return PostTerminal();
}

namespace {
bool TerminalHasAssignments(TTerminal& terminal) {
    // The count is taken from the employees that the assignment table holds for this terminal.
    terminal.LoadEmployees(Tdm::Instance()->tblEmpTermAsgn);
    return terminal.EmployeeCount() > 0;
}

bool TerminalInAutoSchedule(const TTerminal& terminal) {
    db::TtbTable table;
    table.SetDatabaseName("Time & Attendance");
    table.SetTableName("BIO_AUTO_SCHDET");
    table.SetIndexName(" 2 - Loc ID");
    table.Open();
    // The table is filtered to the terminal's location and scanned for a row whose TermSeqNo
    // equals the terminal's SEQ_ID. The scan stops at the first match.
    SetTableFilter(table, "[Loc ID]=" + rtl::IntToStr(terminal.LocId()));
    bool found = false;
    for (table.First(); !table.Eof() && !found; table.Next())
        found = table.FieldByName("TermSeqNo")->AsInteger() == terminal.SeqId();
    table.Close();
    return found;
}

// The refusal of a terminal's delete, shown; false when it may be deleted.
bool RefuseDelete(TTerminal& terminal) {
    // Assignments are checked before the auto schedule, so only the first refusal that applies is
    // shown.
    if (TerminalHasAssignments(terminal)) {
        ui::MessageDlg(TerminalAssignmentsRefusal(terminal.TermNoText(), terminal.TermName()), ui::mtInformation,
                       {ui::mbOK});
        return true;
    }
    if (TerminalInAutoSchedule(terminal)) {
        ui::MessageDlg(TerminalAutoScheduleRefusal(terminal.TermNoText(), terminal.TermName()), ui::mtInformation,
                       {ui::mbOK});
        return true;
    }
    return false;
}

// Deletes the terminal's BIO_TERM2 row, when it has one, and then the terminals table's current row, which
// must be that terminal: a row that another program removed meanwhile leaves the cursor elsewhere, and that
// row is not deleted in its place.
void DeleteTerminalRows(int seqId) {
    Tdm* dm = Tdm::Instance();
    db::TtbTable& terminals = dm->tblTerminals;
    if (terminals.IsEmpty() || terminals.Eof() || terminals.FieldByName("SEQ_ID")->AsInteger() != seqId) return;
    // A missing BIO_TERM2 row, or a failed reset, does not stop the terminal row's own delete.
    if (ResetTable(&dm->tblTerm2) && dm->tblTerm2.FindKey({seqId})) dm->tblTerm2.Delete();
    terminals.Delete();
}

}  // namespace

void TfrmVM4400::DeleteTerminals() {
    Tdm* dm = Tdm::Instance();
    TLocation location;
    location.Load(dm->tblLocations);
    location.LoadTerminals();
    location.SelectTerminalsFromList(*lstTermList);
    const int selected = location.SelectedTerminalCount();
    // With no list selection, the terminal shown in the form is found by name. It is deleted only
    // if it exists, is not refused and the user answers Yes; the && chain stops at the first
    // false.
    if (selected == 0) {
        TTerminal* terminal = nullptr;
        if (location.FindTerminalByName(edtTermName->Text().toStdString(), terminal) && !RefuseDelete(*terminal) &&
            ui::MessageDlg(TerminalDeleteQuestion(terminal->TermNoText(), terminal->TermName()), ui::mtConfirmation,
                           {ui::mbYes, ui::mbNo}) == ui::mrYes)
            DeleteTerminalRows(terminal->SeqId());
    } else {
        bool all = false;
        // One selected terminal gets Yes and No. Two or more also get Cancel, which stops the
        // remaining terminals, and All, which deletes this one and every later one without asking.
        // Refusals are still checked and shown even after All.
        const ui::TMsgDlgButtons buttons = selected < 2
                                               ? ui::TMsgDlgButtons{ui::mbYes, ui::mbNo}
                                               : ui::TMsgDlgButtons{ui::mbYes, ui::mbNo, ui::mbCancel, ui::mbAll};
        for (int i = 0; i < location.TerminalCount(); ++i) {
            TTerminal& terminal = location.Terminals(i);
            if (!terminal.Selected() || RefuseDelete(terminal)) continue;
            // The answer starts as mrAll, so once All has been chosen each later terminal is
            // deleted without a dialog.
            ui::TModalResult answer = ui::mrAll;
            if (!all)
                answer = ui::MessageDlg(TerminalDeleteQuestion(terminal.TermNoText(), terminal.TermName()),
                                        ui::mtConfirmation, buttons);
            if (answer == ui::mrCancel) break;
            if (answer == ui::mrAll) all = true;
            if (answer == ui::mrYes || answer == ui::mrAll) {
                // The cursor is moved onto the terminal first, because DeleteTerminalRows deletes
                // only when the current row's SEQ_ID matches.
                dm->LocateTerminal(terminal.TermNoText());
                DeleteTerminalRows(terminal.SeqId());
            }
        }
    }
    // The lists are refilled after every outcome, Cancel and refusals included.
    FillTerminalLists();
}

void TfrmVM4400::OnTerminalListClick() {
    Tdm* dm = Tdm::Instance();
    // While a terminal row is being edited, a list click is undone with a beep and a refocus, so
    // the cursor cannot leave the unsaved row.
    if (Editing(dm->tblTerminals)) {
        lstTermList->clearSelection();
        ui::Application().Beep();
        RefocusLastControl();
        return;
    }
    const int line = lstTermList->ItemIndex();
    if (line < 0) return;
    // The terminal number is read from the line's first two characters, trimmed. For example, a
    // line starting "7 " gives "7".
    dm->LocateTerminal(rtl::Trim(lstTermList->Items(line).left(2).toStdString()));
}

void TfrmVM4400::btnAdvancedClick() {
    Tdm* dm = Tdm::Instance();
    // The location is held by unique_ptr because its ownership passes into the location list of
    // the download.
    auto location = std::make_unique<TLocation>();
    location->Load(dm->tblLocations);
    location->LoadTerminals();
    location->SelectTerminalsFromList(*lstTermList);
    // The download runs only when the dialog returns OK and the window is editable.
    if (RunTerminalSetupDialog(*location) != ui::mrOk || !editable_) return;
    ShowCommunicationsResult(RunTerminalProgramDownload(std::move(location)));
}

ui::TModalResult TfrmVM4400::RunTerminalSetupDialog(TLocation& location) {
    // A type without a setup dialog returns mrNone, so btnAdvancedClick does not download.
    switch (SetupDialogFor(location.TermType())) {
        case TSetupDialog::RsiAdvanced:
            return TfrmRsiAdvSetup::Execute(location, GetProgramDir(), this);
        case TSetupDialog::Cmi:
            return TfrmCmiSetup::Execute(location, GetProgramDir(), GetCmiDeskPath(), this);
        case TSetupDialog::None:
            break;
    }
    return ui::mrNone;
}

ui::TModalResult TfrmVM4400::RunTerminalProgramDownload(std::unique_ptr<TLocation> location) {
    // Idle handling is removed while the modal window runs, and comOpen_ is true only for the
    // length of ShowModal.
    RemoveIdle();
    OnLogClearClick();
    TLocationList list;
    list.Add(std::move(location));
    auto com = ui::Create<TfrmCom>(static_cast<TComHost&>(*this), this);
    com->Setup(10, &list, mmoPoll);
    comOpen_ = true;
    const ui::TModalResult result = com->ShowModal();
    comOpen_ = false;
    // The log is saved after the communications window closes and before that window is destroyed
    // and idle handling restored.
    AutoSaveLog();
    com.reset();
    RestoreIdle();
    return result;
}

void TfrmVM4400::ShowCommunicationsResult(ui::TModalResult result) {
    RemoveIdle();
    auto com = ui::Create<TfrmCom>(static_cast<TComHost&>(*this), this);
    // Only mrOk counts as finished; any other result is reported as an abort by the user.
    com->SetupInfo(3, result == ui::mrOk ? "Communications have finished." : "Operation aborted by user.");
    comOpen_ = true;
    com->ShowModal();
    comOpen_ = false;
    com.reset();
    RestoreIdle();
}

ui::TModalResult TfrmVM4400::RunSetTimeDialog(TLocation& location) {
    const ui::TModalResult result = TfrmSetTime::Execute(location, this);
    // Daylight saving settings are saved only when the dialog returns OK.
    if (result == ui::mrOk) location.SaveDaylightSaving();
    return result;
}

void TfrmVM4400::UpdateTerminalsControls() {
    Tdm* dm = Tdm::Instance();
    if (!dm) return;
    TTerminalsInput in;
    in.state = StateOf(dm->tblTerminals);
    in.editable = editable_;
    in.locationsExist = locationsExist_;
    in.locationHasTerminals = locationHasTerminals_;
    // A terminal counts as selected when at least one list line is chosen.
    in.terminalSelected = lstTermList->SelCount() > 0;
    // The current location's own type: the Locations page's box offers only some of the types a row holds.
    in.termType = CurrentTerminalType();
    const TTerminalsEnabling e = TerminalsEnabling(in);
    // When TerminalsEnabling says not to apply, every control keeps its current state.
    if (!e.apply) return;
    for (ui::ToolButton* b : {navFirst, navPrior, navNext, navLast}) b->setEnabled(e.navigator);
    pnlLocation->setEnabled(e.locationPanel);
    grpTerminal->setEnabled(e.terminalGroup);
    btnNew->setEnabled(e.recNew);
    btnEdit->setEnabled(e.recEdit);
    btnSave->setEnabled(e.recSave);
    btnCancel->setEnabled(e.recCancel);
    btnDelete->setEnabled(e.recDelete);
    for (QPushButton* b : {btnMapDwn, btnMapUpload, btnMapClear}) b->setEnabled(e.mapButtons);
    btnAdvanced->setEnabled(e.advancedSetup);
    btnSetTime->setEnabled(e.setTime);
}

bool TfrmVM4400::ConfirmLeaveTerminal() {
    Tdm* dm = Tdm::Instance();
    if (!dm || !Editing(dm->tblTerminals)) return true;
    // No cancels the terminal row directly rather than through OnCancelClick, so the existence
    // flags are not recomputed on that path.
    return AskToLeaveEditedRow([this] { return SaveTerminal(); }, [dm] { dm->tblTerminals.Cancel(); },
                               [this] { RefocusLastControl(); });
}

}  // namespace poller
