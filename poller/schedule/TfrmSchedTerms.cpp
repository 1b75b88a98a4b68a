/*
 * Edits which terminals of a location a polling schedule covers, as rows of BIO_AUTO_SCHDET keyed
 * by schedule ID, location ID and terminal sequence number. FormCreate opens a private connection,
 * fills the schedule and location choices and then starts the transaction; FormShow selects the
 * schedule named in the parent TfrmSchedule. Every choice change and every Add or Remove button
 * goes through FillTerminalLists, which rebuilds both lists from the table, so the lists show what
 * the table holds instead of moving items by hand. Add and Remove turn list names back into keys
 * through ForEachNamedTerminal and write inside the open transaction, which FormCloseQuery commits
 * on Ok and rolls back otherwise.
 */
#include "poller/schedule/TfrmSchedTerms.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/rtl/Exception.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/ListBox.h"
#include "poller/records/TLocation.h"
#include "poller/records/TTerminal.h"
#include "poller/schedule/ScheduleRules.h"
#include "poller/schedule/TfrmSchedule.h"

namespace poller {

namespace {
// Name under which Work registers its connection; tblSchDet, the schedule rows and the location
// table all open through it, so they read and write inside Work's transaction.
constexpr const char* kWorkName = "SchedTermsWork";
}  // namespace

TfrmSchedTerms::TfrmSchedTerms(TfrmSchedule& schedule, QWidget* owner) : ui::TForm(owner), schedule_(schedule) {
    SetClassName("TfrmSchedTerms");
    SetCaption("Polling Schedule Terminal Assignments");
    SetBorderStyle(ui::bsDialog);
    Work.SetDatabaseName(kWorkName);
    Work.SetAliasName("Time & Attendance");
    tblSchDet.SetDatabaseName(kWorkName);
    tblSchDet.SetTableName("BIO_AUTO_SCHDET");
    // This index orders rows by schedule, location and terminal, the three-part key that
    // FillTerminalLists and RemoveAssignments pass to FindKey.
    tblSchDet.SetIndexName(" 5 - Schedule ID+Loc ID+TermSeqNo");

    // Four grid columns: the available list spans columns 0 and 1, the move buttons sit in column
    // 2 and the selected list in column 3; the closing buttons span all four on row 3.
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Schedule:", this), 0, 0);
    cbxSchedules = new ui::ComboBox(this);
    cbxSchedules->setObjectName("cbxSchedules");
    cbxSchedules->SetSorted(true);
    layout->addWidget(cbxSchedules, 0, 1);
    layout->addWidget(new QLabel("Location:", this), 0, 2);
    cbxLocations = new ui::ComboBox(this);
    cbxLocations->setObjectName("cbxLocations");
    cbxLocations->SetSorted(true);
    layout->addWidget(cbxLocations, 0, 3);

    // Both lists allow several selected items, which Add and Remove act on, and keep their names
    // sorted.
    auto list = [this](const char* name) {
        auto* box = new ui::ListBox(this);
        box->setObjectName(name);
        box->SetMultiSelect(true);
        box->setSortingEnabled(true);
        return box;
    };
    lstAvailable = list("lstAvailable");
    lstSelected = list("lstSelected");
    auto* available = new QLabel("&Available Terminals:", this);
    available->setBuddy(lstAvailable);
    auto* selected = new QLabel("Selected &Terminals:", this);
    selected->setBuddy(lstSelected);
    layout->addWidget(available, 1, 0, 1, 2);
    layout->addWidget(selected, 1, 3);
    layout->addWidget(lstAvailable, 2, 0, 1, 2);
    layout->addWidget(lstSelected, 2, 3);

    auto* moves = new QVBoxLayout;
    btnAdd = new QPushButton("Add", this);
    btnAdd->setObjectName("btnAdd");
    btnAddAll = new QPushButton("All", this);
    btnAddAll->setObjectName("btnAddAll");
    btnRemove = new QPushButton("Remove", this);
    btnRemove->setObjectName("btnRemove");
    btnRemoveAll = new QPushButton("All", this);
    btnRemoveAll->setObjectName("btnRemoveAll");
    moves->addStretch(1);
    for (QPushButton* b : {btnAdd, btnAddAll, btnRemove, btnRemoveAll}) moves->addWidget(b);
    moves->addStretch(1);
    layout->addLayout(moves, 2, 2);

    auto* closing = new QHBoxLayout;
    btnOk = new QPushButton("Ok", this);
    btnOk->setObjectName("btnOk");
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    closing->addStretch(1);
    closing->addWidget(btnOk);
    closing->addWidget(btnCancel);
    layout->addLayout(closing, 3, 0, 1, 4);
    // Ok and Cancel close the dialog with these results; FormCloseQuery reads the result to choose
    // between commit and rollback.
    BindModalResult(btnOk, ui::mrOk);
    BindModalResult(btnCancel, ui::mrCancel);
    SetCancelButton(btnCancel);

    cbxSchedules->OnChange = [this] { cbxSchedulesChange(); };
    cbxLocations->OnChange = [this] { cbxLocationsChange(); };
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnAddAll, &QPushButton::clicked, this, [this] { btnAddAllClick(); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemoveClick(); });
    connect(btnRemoveAll, &QPushButton::clicked, this, [this] { btnRemoveAllClick(); });
}

TfrmSchedTerms::~TfrmSchedTerms() = default;

void TfrmSchedTerms::FormCreate() {
    ui::TCursorScope hourglass(ui::crHourGlass);
    // The change flag starts cleared on each creation; it decides later whether a non-Ok close
    // asks for confirmation.
    changed_ = false;
    availableCount_ = selectedCount_ = 0;
    Work.Open();
    tblSchDet.Open();
    // Schedule names are read over this dialog's connection and trimmed, so FormShow can compare
    // them with the parent's trimmed name.
    for (const TScheduleNameRow& row : ReadScheduleRows(kWorkName))
        cbxSchedules->AddItem(QString::fromStdString(rtl::Trim(row.name)));
    db::TtbTable locations;
    locations.SetDatabaseName(kWorkName);
    locations.SetTableName("BIO_SYS_CONFIG");
    locations.SetIndexName(" 1 - LOCATION");
    locations.Open();
    for (locations.First(); !locations.Eof(); locations.Next())
        cbxLocations->AddItem(QString::fromStdString(rtl::Trim(locations.FieldByName("LOCATION")->AsString())));
    // The transaction starts only after the lookups are read and stays open until FormCloseQuery
    // or FormDestroy ends it; every Append and Delete on tblSchDet falls inside it.
    Work.StartTransaction();
}

void TfrmSchedTerms::FormShow() {
    ui::TCursorScope hourglass(ui::crHourGlass);
    // Index -1 remains when no listed name equals the parent's trimmed current name, leaving no
    // schedule chosen.
    int chosen = -1;
    for (int i = 0; i < cbxSchedules->Count(); ++i)
        if (rtl::Trim(cbxSchedules->Items(i).toStdString()) == schedule_.GetScheduleName()) {
            chosen = i;
            break;
        }
    cbxSchedules->SetItemIndex(chosen);
    FillTerminalLists();
}

void TfrmSchedTerms::FillTerminalLists() {
    lstAvailable->Clear();
    lstSelected->Clear();
    availableCount_ = selectedCount_ = 0;
    // With no locations listed, both lists stay empty and no schedule lookup is made.
    if (cbxLocations->Count() == 0) return;
    const int32_t scheduleId = schedule_.FindScheduleId(cbxSchedules->Text().toStdString());
    // FindScheduleId returns -1 both for a name not in BIO_AUTO_SCHEDULE and for an empty or blank
    // name, and either case raises here.
    if (scheduleId == -1) throw rtl::Exception("Corrupt schedule table.");
    // When no location is chosen, as after a schedule change, the first location is taken.
    if (cbxLocations->ItemIndex() < 0) cbxLocations->SetItemIndex(0);
    TLocation location;
    // An unknown location name leaves both lists empty without an error.
    if (!location.FindByName(cbxLocations->Text().toStdString())) return;
    location.LoadTerminals();
    for (int i = 0; i < location.TerminalCount(); ++i) {
        const TTerminal& terminal = location.Terminals(i);
        // A terminal that has a row for (schedule, location, sequence number) goes to the selected
        // list, every other terminal of the location to the available list; e.g. terminals 1, 2
        // and 3 with rows only for 2 give Selected {2} and Available {1, 3}.
        const bool assigned =
            tblSchDet.FindKey({db::Variant(scheduleId), db::Variant(location.LocId()), db::Variant(terminal.SeqId())});
        (assigned ? lstSelected : lstAvailable)->AddItem(QString::fromStdString(terminal.TermName()));
    }
    availableCount_ = lstAvailable->Count();
    selectedCount_ = lstSelected->Count();
}

void TfrmSchedTerms::cbxSchedulesChange() {
    ui::TCursorScope hourglass(ui::crHourGlass);
    // Clearing the location makes FillTerminalLists fall back to the first location for the new
    // schedule.
    cbxLocations->SetItemIndex(-1);
    FillTerminalLists();
}

void TfrmSchedTerms::cbxLocationsChange() {
    ui::TCursorScope hourglass(ui::crHourGlass);
    FillTerminalLists();
}

// Returns the item texts of the list, all of them or only the selected ones, in list order; an
// empty list or no selection gives an empty result.
QStringList TfrmSchedTerms::Names(const ui::ListBox& list, bool selectedOnly) {
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        if (!selectedOnly || list.Selected(i)) names << list.Items(i);
    return names;
}

// The lists are rebuilt from tblSchDet after each change, so a name moves sides only if its row
// was written.
void TfrmSchedTerms::btnAddClick() {
    AddAssignments(Names(*lstAvailable, true));
    FillTerminalLists();
}

void TfrmSchedTerms::btnAddAllClick() {
    AddAssignments(Names(*lstAvailable, false));
    FillTerminalLists();
}

void TfrmSchedTerms::btnRemoveClick() {
    RemoveAssignments(Names(*lstSelected, true));
    FillTerminalLists();
}

void TfrmSchedTerms::btnRemoveAllClick() {
    RemoveAssignments(Names(*lstSelected, false));
    FillTerminalLists();
}

void TfrmSchedTerms::ForEachNamedTerminal(const QStringList& names,
                                          const std::function<void(int32_t, int32_t, int32_t)>& action) {
    const int32_t scheduleId = schedule_.FindScheduleId(cbxSchedules->Text().toStdString());
    TLocation location;
    if (!location.FindByName(cbxLocations->Text().toStdString())) return;
    location.LoadTerminals();
    for (const QString& name : names) {
        TTerminal* terminal = nullptr;
        if (location.FindTerminalByName(name.toStdString(), terminal))
            action(scheduleId, location.LocId(), terminal->SeqId());
    }
}

void TfrmSchedTerms::AddAssignments(const QStringList& names) {
    // Each resolved name gets a new row holding its three key fields; the change flag is set per
    // row written, so a call where no name resolves leaves it as it was.
    ForEachNamedTerminal(names, [this](int32_t scheduleId, int32_t locId, int32_t seqId) {
        tblSchDet.Append();
        tblSchDet.FieldByName("Schedule ID")->SetAsInteger(scheduleId);
        tblSchDet.FieldByName("Loc ID")->SetAsInteger(locId);
        tblSchDet.FieldByName("TermSeqNo")->SetAsInteger(seqId);
        tblSchDet.Post();
        changed_ = true;
    });
}

void TfrmSchedTerms::RemoveAssignments(const QStringList& names) {
    ForEachNamedTerminal(names, [this](int32_t scheduleId, int32_t locId, int32_t seqId) {
        // Names that have no row are passed over and do not mark the dialog changed.
        if (!tblSchDet.FindKey({db::Variant(scheduleId), db::Variant(locId), db::Variant(seqId)})) return;
        tblSchDet.Delete();
        tblSchDet.First();
        changed_ = true;
    });
}

void TfrmSchedTerms::UpdateControls(QObject* /*sender*/, bool writable, bool& /*done*/) {
    // Button states come from SchedTermsButtons over the item and selection counts of both lists
    // and the writable flag; sender is not read.
    const TSchedTermsButtons b = SchedTermsButtons(lstAvailable->Count(), lstAvailable->SelCount(),
                                                   lstSelected->Count(), lstSelected->SelCount(), writable);
    btnAdd->setEnabled(b.add);
    btnAddAll->setEnabled(b.addAll);
    btnRemove->setEnabled(b.remove);
    btnRemoveAll->setEnabled(b.removeAll);
}

void TfrmSchedTerms::FormCloseQuery(bool& canClose) {
    // On Ok every assignment written since FormCreate is committed and the dialog closes without
    // asking.
    if (ModalResult() == ui::mrOk) {
        if (Work.InTransaction()) Work.Commit();
        return;
    }
    // Without changes, a non-Ok close rolls back silently; with changes, answering No keeps the
    // dialog open and the transaction untouched.
    if (changed_ && ui::MessageDlg("Are you sure you want to discard all changes?", ui::mtConfirmation,
                                   {ui::mbYes, ui::mbNo}) == ui::mrNo) {
        canClose = false;
        return;
    }
    if (Work.InTransaction()) Work.Rollback();
}

void TfrmSchedTerms::FormDestroy() {
    // The table opened on Work is closed before the rollback and before Work itself closes.
    tblSchDet.Close();
    // The layer does not roll back a transaction left open at a disconnect (a dialog whose show failed):
    // roll it back here, so that the table is not left held.
    if (Work.InTransaction()) Work.Rollback();
    Work.Close();
}

}  // namespace poller
