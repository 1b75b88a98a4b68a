/*
 * Maintains polling and download schedules: each row of BIO_AUTO_SCHEDULE holds a name, day flags
 * and two times with active flags, and the BIO_AUTO_SCHEDULE2 row whose SEQ_NO equals its Schedule
 * ID holds its download options and its poll or download choice. The name combo box browses by
 * name and moves tblSchedule through GoToSchedule; Add and Edit swap it for an edit bound to the
 * table and put tblSchedule into insert or edit state, and Update, Cancel or closing the form then
 * post or cancel. The time edits and option boxes are unbound: tblScheduleAfterScroll fills them
 * on each record move, and tblScheduleBeforePost and SaveOptions write them back. UpdateControls
 * derives the button states from the table state, the writable flag and the schedule count, and
 * forwards to the terminals dialog while it is open.
 */
#include "poller/schedule/TfrmSchedule.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/rtl/StringUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/PictureEdit.h"
#include "platform/ui/dbcontrols/TDBCheckBox.h"
#include "platform/ui/dbcontrols/TDBEdit.h"
#include "poller/schedule/TfrmSchedTerms.h"

namespace poller {

namespace {
// Database name for every table this form opens, including the separate tables used for counting,
// searching and checking assignments.
constexpr const char* kDatabase = "Time & Attendance";
// Each entry is both a day checkbox caption and the field that box is bound to; object names are
// "chk" followed by the entry.
const char* const kDayFields[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
// Captions and object names run in the same order as chkOptions and kScheduleOptionColumns, so
// index i of each describes one option.
const char* const kOptionCaptions[kScheduleOptionCount] = {
    "Relay Schedule", "Employees",    "Cost Centers", "Departments", "Job Class", "Lockin Schedule", "Messages",
    "Hours Worked",   "Benefit Time", "Supervisors",  "Pay Codes",   "Unused 1",  "Unused 2",        "Unused 3"};
const char* const kOptionNames[kScheduleOptionCount] = {
    "chkRelaySchedule",  "chkEmployees", "chkCostCenters", "chkDepartments", "chkJobClass",
    "chkLockinSchedule", "chkMessages",  "chkHoursWorked", "chkBenefitTime", "chkSupervisors",
    "chkPayCodes",       "chkUnused1",   "chkUnused2",     "chkUnused3"};

QPushButton* Button(const char* caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}
}  // namespace

// Reads the ID and untrimmed name of every schedule, in Schedule Name index order, through a table
// of its own opened on the given database name; taking the name lets TfrmSchedTerms read over its
// own connection.
std::vector<TScheduleNameRow> ReadScheduleRows(const std::string& databaseName) {
    db::TtbTable table;
    table.SetDatabaseName(databaseName);
    table.SetTableName("BIO_AUTO_SCHEDULE");
    table.SetIndexName(" 1 - Schedule Name");
    table.Open();
    std::vector<TScheduleNameRow> rows;
    for (table.First(); !table.Eof(); table.Next())
        rows.push_back({table.FieldByName("Schedule ID")->AsInteger(), table.FieldByName("Schedule Name")->AsString()});
    return rows;
}

TfrmSchedule::TfrmSchedule(QWidget* owner) : ui::TForm(owner) {
    SetClassName("TfrmSchedule");
    SetCaption("Polling/Download Schedule");
    SetBorderStyle(ui::bsDialog);
    tblSchedule.SetDatabaseName(kDatabase);
    tblSchedule.SetTableName("BIO_AUTO_SCHEDULE");
    // A letter or digit first, then letters, digits and blanks.
    tblSchedule.PictureMasks = {{"Schedule Name", "{#,?}*{#,?, }"}};
    // Every record move refills the unbound time and option controls, and every post first writes
    // the time edits back into the record.
    tblSchedule.AfterScroll = [this](db::TtbTable&) { tblScheduleAfterScroll(); };
    tblSchedule.BeforePost = [this](db::TtbTable&) { tblScheduleBeforePost(); };
    tblOptions.SetDatabaseName(kDatabase);
    // tblOptions gets its SEQ_NO index only in FormCreate, after it has opened.
    tblOptions.SetTableName("BIO_AUTO_SCHEDULE2");
    dtsSchedule.SetDataSet(&tblSchedule);

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    layout->addLayout(left, 1);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel("Schedule Name:", this));
    cbxScheduleNames = new ui::ComboBox(this);
    cbxScheduleNames->setObjectName("cbxScheduleNames");
    cbxScheduleNames->OnChange = [this] { cmbScheduleChange(); };
    edtScheduleName = new ui::TDBEdit(this);
    edtScheduleName->setObjectName("edtScheduleName");
    edtScheduleName->setMaxLength(25);
    edtScheduleName->SetDataSource(&dtsSchedule);
    edtScheduleName->SetDataField("Schedule Name");
    // The two stand in one place: one of them is visible at a time.
    nameRow->addWidget(cbxScheduleNames, 1);
    nameRow->addWidget(edtScheduleName, 1);
    left->addLayout(nameRow);

    pnlOptions = new QWidget(this);
    pnlOptions->setObjectName("pnlOptions");
    auto* panel = new QGridLayout(pnlOptions);
    panel->setContentsMargins(0, 0, 0, 0);

    auto* days = new QGroupBox("Days", pnlOptions);
    auto* daysLayout = new QVBoxLayout(days);
    for (int i = 0; i < 7; ++i) {
        chkDays[i] = new ui::TDBCheckBox(kDayFields[i], days);
        chkDays[i]->setObjectName(QString("chk") + kDayFields[i]);
        chkDays[i]->SetValueChecked("1");
        chkDays[i]->SetValueUnchecked("0");
        chkDays[i]->SetDataSource(&dtsSchedule);
        chkDays[i]->SetDataField(kDayFields[i]);
        daysLayout->addWidget(chkDays[i]);
    }
    panel->addWidget(days, 0, 0, 2, 1);

    auto* times = new QGroupBox("Times", pnlOptions);
    auto* timesLayout = new QGridLayout(times);
    // Builds one time row: an unbound "HH:MM" edit limited to 00:00–23:59 and an "Active" box
    // bound to the given field, storing "1" or "0".
    auto timeRow = [&](int row, const char* caption, ui::PictureEdit*& edit, ui::TDBCheckBox*& active,
                       const char* editName, const char* activeName, const char* field) {
        timesLayout->addWidget(new QLabel(caption, times), row, 0);
        edit = new ui::PictureEdit("HH:MM", times);
        edit->setObjectName(editName);
        edit->SetRange("00:00", "23:59");
        // Both time edits report range errors through txtTime1Error.
        edit->OnRangeError = [this] { txtTime1Error(); };
        timesLayout->addWidget(edit, row, 1);
        active = new ui::TDBCheckBox("Active", times);
        active->setObjectName(activeName);
        active->SetValueChecked("1");
        active->SetValueUnchecked("0");
        active->SetDataSource(&dtsSchedule);
        active->SetDataField(field);
        timesLayout->addWidget(active, row, 2);
    };
    timeRow(0, "Time 1:", txtTime1, chkTime1Active, "txtTime1", "chkTime1Active", "Time1Active");
    timeRow(1, "Time 2:", txtTime2, chkTime2Active, "txtTime2", "chkTime2Active", "Time2Active");
    panel->addWidget(times, 0, 1);

    auto* kind = new QGroupBox("Operation", pnlOptions);
    auto* kindLayout = new QHBoxLayout(kind);
    // The two radio buttons share a parent group box, so checking one unchecks the other.
    radPoll = new QRadioButton("Poll", kind);
    radPoll->setObjectName("radPoll");
    radDownload = new QRadioButton("Download", kind);
    radDownload->setObjectName("radDownload");
    kindLayout->addWidget(radPoll);
    kindLayout->addWidget(radDownload);
    panel->addWidget(kind, 1, 1);

    auto* options = new QGroupBox("Download Options", pnlOptions);
    auto* optionsLayout = new QGridLayout(options);
    for (int i = 0; i < kScheduleOptionCount; ++i) {
        chkOptions[i] = new QCheckBox(kOptionCaptions[i], options);
        chkOptions[i]->setObjectName(kOptionNames[i]);
        // Options 11 to 13 are created and kept in chkOptions, so LoadOptions and SaveOptions
        // still read and write their columns, but they are hidden and given no place in the grid.
        if (i >= 11) {
            chkOptions[i]->setVisible(false);
            continue;
        }
        // Six rows per column: options 0–5 fill column 0 and 6–10 column 1; e.g. option 7 goes to
        // row 1, column 1.
        optionsLayout->addWidget(chkOptions[i], i % 6, i / 6);
    }
    panel->addWidget(options, 2, 0, 1, 2);
    left->addWidget(pnlOptions, 1);
    // The named pointers alias the array entries; chkOptions stays the array that the load and
    // save loops walk.
    chkRelaySchedule = chkOptions[0];
    chkEmployees = chkOptions[1];
    chkCostCenters = chkOptions[2];
    chkDepartments = chkOptions[3];
    chkJobClass = chkOptions[4];
    chkLockinSchedule = chkOptions[5];
    chkMessages = chkOptions[6];
    chkHoursWorked = chkOptions[7];
    chkBenefitTime = chkOptions[8];
    chkSupervisors = chkOptions[9];
    chkPayCodes = chkOptions[10];
    chkUnused1 = chkOptions[11];
    chkUnused2 = chkOptions[12];
    chkUnused3 = chkOptions[13];

    auto* buttons = new QVBoxLayout;
    btnAdd = Button("&Add", "btnAdd", this);
    btnEdit = Button("&Edit", "btnEdit", this);
    btnUpdate = Button("&Update", "btnUpdate", this);
    btnDelete = Button("&Delete", "btnDelete", this);
    btnTerminals = Button("&Terminals", "btnTerminals", this);
    btnCancel = Button("Cancel", "btnCancel", this);
    btnClose = Button("&Close", "btnClose", this);
    for (QPushButton* b : {btnAdd, btnEdit, btnUpdate, btnDelete, btnTerminals, btnCancel}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    // Only Close ends the dialog by result; the other buttons act on the table and leave the form
    // open.
    BindModalResult(btnClose, ui::mrOk);
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    connect(btnUpdate, &QPushButton::clicked, this, [this] { btnUpdateClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(btnTerminals, &QPushButton::clicked, this, [this] { btnTerminalsClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

TfrmSchedule::~TfrmSchedule() = default;

void TfrmSchedule::FormCreate() {
    scheduleCount_ = 0;
    try {
        // If either open throws, a message is shown and the form still comes up; tables that did
        // not open are skipped below and by the Active checks elsewhere.
        tblSchedule.Open();
        tblOptions.Open();
    } catch (const std::exception&) {
        ui::ShowMessage("Failed to open schedule");
    }
    // Indexes are set after opening, and only on tables that opened.
    if (tblSchedule.Active()) tblSchedule.SetIndexName(" 1 - Schedule Name");
    if (tblOptions.Active()) tblOptions.SetIndexName(" 0 - SEQ_NO");
}

void TfrmSchedule::FormShow() {
    // Showing the form resets to browse view: combo box visible, first record current, names
    // reloaded and the current record's name selected.
    CountSchedules();
    edtScheduleName->setVisible(false);
    cbxScheduleNames->setVisible(true);
    if (tblSchedule.Active()) tblSchedule.First();
    LoadScheduleNames();
    SelectCurrentName();
    // All action buttons and the options panel start disabled; UpdateControls then enables what
    // the current state allows.
    EnableControls();
    pnlOptions->setEnabled(false);
}

TScheduleState TfrmSchedule::State() const {
    // dsSetKey counts as browsing; any state other than browse, set-key, edit and insert, a closed
    // table included, maps to Inactive.
    switch (tblSchedule.State()) {
        case db::TDataSetState::dsBrowse:
        case db::TDataSetState::dsSetKey:
            return TScheduleState::Browse;
        case db::TDataSetState::dsEdit:
            return TScheduleState::Edit;
        case db::TDataSetState::dsInsert:
            return TScheduleState::Insert;
        default:
            return TScheduleState::Inactive;
    }
}

void TfrmSchedule::CountSchedules() {
    // Counts through a separate unranged table, so the total covers all schedules even while
    // GoToSchedule limits tblSchedule to a range; an inactive tblSchedule gives 0.
    scheduleCount_ = 0;
    if (!tblSchedule.Active()) return;
    db::TtbTable count;
    count.SetDatabaseName(kDatabase);
    count.SetTableName("BIO_AUTO_SCHEDULE");
    count.Open();
    scheduleCount_ = count.RecordCount();
}

void TfrmSchedule::EnableControls() {
    // Disables the six action buttons; they come back only when UpdateControls applies
    // ScheduleButtons.
    for (QPushButton* b : {btnAdd, btnEdit, btnUpdate, btnDelete, btnTerminals, btnCancel}) b->setEnabled(false);
}

void TfrmSchedule::UpdateControls(QObject* sender, bool writable, bool& done) {
    // While the terminals dialog is modal, the update goes to it instead, and this form's buttons
    // keep the disabled state btnTerminalsClick left them in.
    if (frmSchedTerms_) {
        frmSchedTerms_->UpdateControls(sender, writable, done);
        return;
    }
    const TScheduleButtons b = ScheduleButtons(State(), writable, scheduleCount_);
    btnAdd->setEnabled(b.add);
    btnEdit->setEnabled(b.edit);
    btnUpdate->setEnabled(b.update);
    btnDelete->setEnabled(b.del);
    btnTerminals->setEnabled(b.terminals);
    btnCancel->setEnabled(b.cancel);
    pnlOptions->setEnabled(b.options);
    cbxScheduleNames->setEnabled(b.names);
}

void TfrmSchedule::LoadScheduleNames() {
    // Reloaded from the table on each call, so additions and deletions show; trimmed names match
    // what GetScheduleName returns.
    cbxScheduleNames->Clear();
    if (!tblSchedule.Active()) return;
    for (const TScheduleNameRow& row : ReadScheduleRows(kDatabase))
        cbxScheduleNames->AddItem(QString::fromStdString(rtl::Trim(row.name)));
}

bool TfrmSchedule::SelectCurrentName() {
    int index = -1;
    // Leaves no item selected and returns false when the table is closed or empty or the current
    // record's trimmed name is not listed.
    if (tblSchedule.Active() && !tblSchedule.IsEmpty())
        index = cbxScheduleNames->IndexOf(
            QString::fromStdString(rtl::Trim(tblSchedule.FieldByName("Schedule Name")->AsString())));
    cbxScheduleNames->SetItemIndex(index);
    return index >= 0;
}

std::string TfrmSchedule::GetScheduleName() const { return rtl::Trim(cbxScheduleNames->Text().toStdString()); }

// Searches a separate table, so tblSchedule's position and range are untouched. FindNearest starts
// at the first key not below the name, and the loop scans forward comparing trimmed names until a
// match or the end; an empty or blank name and a missing name both give -1.
int32_t TfrmSchedule::FindScheduleId(const std::string& name) {
    const std::string trimmed = rtl::Trim(name);
    if (trimmed.empty()) return -1;
    db::TtbTable search;
    search.SetDatabaseName(kDatabase);
    search.SetTableName("BIO_AUTO_SCHEDULE");
    search.SetIndexName(" 1 - Schedule Name");
    search.Open();
    for (search.FindNearest({db::Variant(trimmed)}); !search.Eof(); search.Next())
        if (rtl::Trim(search.FieldByName("Schedule Name")->AsString()) == trimmed)
            return search.FieldByName("Schedule ID")->AsInteger();
    return -1;
}

void TfrmSchedule::GoToSchedule(const std::string& name) {
    // Moves to the first record, then limits tblSchedule by a range that starts at the name;
    // callers compare the current record's trimmed name with the name before acting on it.
    tblSchedule.First();
    tblSchedule.SetRange({db::Variant(name)}, {});
}

void TfrmSchedule::cmbScheduleChange() {
    // Acts only in browse state, so a name change cannot move away from a record that is being
    // edited or inserted.
    if (tblSchedule.State() != db::TDataSetState::dsBrowse) return;
    GoToSchedule(GetScheduleName());
}

void TfrmSchedule::tblScheduleAfterScroll() {
    // Time1 and Time2 hold numbers that MinutesToHHMM turns into the edit text; the options follow
    // the record's Schedule ID.
    txtTime1->SetText(QString::fromStdString(MinutesToHHMM(tblSchedule.FieldByName("Time1")->AsInteger())));
    txtTime2->SetText(QString::fromStdString(MinutesToHHMM(tblSchedule.FieldByName("Time2")->AsInteger())));
    LoadOptions(tblSchedule.FieldByName("Schedule ID")->AsInteger());
}

void TfrmSchedule::LoadOptions(int32_t id) {
    // A schedule with no options row, or a closed options table, shows every option unchecked and
    // Poll chosen.
    if (tblOptions.Active() && tblOptions.FindKey({db::Variant(id)})) {
        for (int i = 0; i < kScheduleOptionCount; ++i)
            chkOptions[i]->setChecked(tblOptions.FieldByName(kScheduleOptionColumns[i])->AsBoolean());
        (tblOptions.FieldByName("POLL")->AsBoolean() ? radPoll : radDownload)->setChecked(true);
        return;
    }
    for (QCheckBox* box : chkOptions) box->setChecked(false);
    radPoll->setChecked(true);
}

// Edits the options row keyed by the schedule ID, or appends one with SEQ_NO set to it, then
// writes every option including the hidden ones, always clears PREVIOUSPUNCH and stores POLL from
// the Poll button.
void TfrmSchedule::SaveOptions(int32_t id) {
    if (tblOptions.FindKey({db::Variant(id)})) {
        tblOptions.Edit();
    } else {
        tblOptions.Append();
        tblOptions.FieldByName("SEQ_NO")->SetAsInteger(id);
    }
    for (int i = 0; i < kScheduleOptionCount; ++i)
        tblOptions.FieldByName(kScheduleOptionColumns[i])->SetAsBoolean(chkOptions[i]->isChecked());
    tblOptions.FieldByName("PREVIOUSPUNCH")->SetAsBoolean(false);
    tblOptions.FieldByName("POLL")->SetAsBoolean(radPoll->isChecked());
    tblOptions.Post();
}

void TfrmSchedule::DeleteOptions(int32_t id) {
    // A schedule without an options row is left as it is.
    if (tblOptions.FindKey({db::Variant(id)})) tblOptions.Delete();
}

void TfrmSchedule::tblScheduleBeforePost() {
    // Runs on every post of tblSchedule, so a record posted from Update or from closing the form
    // carries the times shown in the edits.
    tblSchedule.FieldByName("Time1")->SetAsInteger(HHMMToMinutes(txtTime1->Text().toStdString()));
    tblSchedule.FieldByName("Time2")->SetAsInteger(HHMMToMinutes(txtTime2->Text().toStdString()));
}

void TfrmSchedule::btnAddClick() {
    EnableControls();
    cbxScheduleNames->setVisible(false);
    edtScheduleName->SetReadOnly(false);
    edtScheduleName->setVisible(true);
    // The writable name edit replaces the combo box, and Append puts tblSchedule into insert state
    // for the new record.
    tblSchedule.Append();
    edtScheduleName->setFocus();
}

void TfrmSchedule::btnEditClick() {
    EnableControls();
    const std::string name = GetScheduleName();
    // A blank selection is refused before any range is set.
    if (name.empty()) {
        ui::MessageDlg("Invalid Schedule Name", ui::mtWarning, {ui::mbOK});
        return;
    }
    GoToSchedule(name);
    // If the range does not land on the named record, the click does nothing further; the name
    // edit is read-only in edit mode, so editing cannot rename a schedule.
    if (tblSchedule.IsEmpty() || rtl::Trim(tblSchedule.FieldByName("Schedule Name")->AsString()) != name) return;
    cbxScheduleNames->setVisible(false);
    edtScheduleName->SetReadOnly(true);
    edtScheduleName->setVisible(true);
    tblSchedule.Edit();
}

void TfrmSchedule::ShowNameList() {
    edtScheduleName->setVisible(false);
    edtScheduleName->SetReadOnly(false);
    cbxScheduleNames->setVisible(true);
    // Names are reloaded because Update may have added a record.
    LoadScheduleNames();
    SelectCurrentName();
}

void TfrmSchedule::btnUpdateClick() {
    EnableControls();
    const TScheduleState state = State();
    if (state == TScheduleState::Edit || state == TScheduleState::Insert) {
        // UpdateRecord moves the edit's text into the field, so the check sees the name as typed.
        edtScheduleName->UpdateRecord();
        const std::string name = rtl::Trim(tblSchedule.FieldByName("Schedule Name")->AsString());
        const std::vector<TScheduleNameRow> rows = ReadScheduleRows(kDatabase);
        // CheckScheduleName gets the record's own ID when editing and -1 when inserting, along
        // with every stored name; a message from it keeps the record in insert or edit state with
        // focus on the name.
        const int32_t id = state == TScheduleState::Insert ? -1 : tblSchedule.FieldByName("Schedule ID")->AsInteger();
        if (const std::optional<std::string> refusal = CheckScheduleName(name, id, rows)) {
            ui::MessageDlg(*refusal, ui::mtWarning, {ui::mbOK});
            edtScheduleName->setFocus();
            return;
        }
        tblSchedule.Post();
        // The ID is read after Post, so a new record's options are saved under the ID that the
        // post left in the record.
        SaveOptions(tblSchedule.FieldByName("Schedule ID")->AsInteger());
    }
    // In browse state nothing is posted and the click only refreshes the count and the name list.
    CountSchedules();
    ShowNameList();
}

void TfrmSchedule::btnDeleteClick() {
    EnableControls();
    const std::string name = GetScheduleName();
    GoToSchedule(name);
    // A name that does not lead to its own record is reported, the range is cleared and the list
    // is reloaded from the first record.
    if (tblSchedule.IsEmpty() || rtl::Trim(tblSchedule.FieldByName("Schedule Name")->AsString()) != name) {
        ui::MessageDlg("Invalid schedule", ui::mtWarning, {ui::mbOK});
        tblSchedule.CancelRange();
        tblSchedule.First();
        LoadScheduleNames();
        SelectCurrentName();
        return;
    }
    const int32_t id = tblSchedule.FieldByName("Schedule ID")->AsInteger();
    db::TtbTable details;
    details.SetDatabaseName(kDatabase);
    details.SetTableName("BIO_AUTO_SCHDET");
    details.SetIndexName(" 1 - Schedule ID");
    details.Open();
    // Any row in BIO_AUTO_SCHDET for the schedule blocks the delete.
    if (details.FindKey({db::Variant(id)})) {
        ui::MessageDlg(
            "The current schedule has terminal assignments.\nYou must first delete the terminal assignments\n"
            "before the schedule can be deleted.",
            ui::mtWarning, {ui::mbOK});
        return;
    }
    if (ui::MessageDlg("Are you sure you want to delete the current schedule?", ui::mtConfirmation,
                       {ui::mbYes, ui::mbNo}) == ui::mrYes) {
        // The options row is deleted before the schedule row, while the ID is still at hand; the
        // range is then cleared so the list shows all schedules again.
        DeleteOptions(id);
        tblSchedule.Delete();
        tblSchedule.CancelRange();
        tblSchedule.First();
        LoadScheduleNames();
        SelectCurrentName();
    }
    CountSchedules();
}

void TfrmSchedule::btnCancelClick() {
    EnableControls();
    const TScheduleState state = State();
    // A pending insert or edit is dropped; in browse state Cancel only restores the name list.
    if (state == TScheduleState::Edit || state == TScheduleState::Insert) tblSchedule.Cancel();
    ShowNameList();
    // After the list is reloaded, the table moves to the selected name's record, which refreshes
    // the times and options shown.
    cmbScheduleChange();
}

void TfrmSchedule::btnTerminalsClick() {
    EnableControls();
    // frmSchedTerms_ points at the dialog only while ShowModal runs, so UpdateControls forwards to
    // it; it is cleared on both the normal and the exception path before terms goes out of scope.
    auto terms = ui::Create<TfrmSchedTerms>(*this, this);
    frmSchedTerms_ = terms.get();
    try {
        terms->ShowModal();
    } catch (...) {
        frmSchedTerms_ = nullptr;
        throw;
    }
    frmSchedTerms_ = nullptr;
}

void TfrmSchedule::txtTime1Error() {
    // Shared by both time edits.
    ui::Application().Beep();
    ui::MessageDlg("Invalid time.\nPlease enter a time in the range of 00:00 to 23:59", ui::mtError, {ui::mbOK});
}

void TfrmSchedule::FormCloseQuery(bool& canClose) {
    const TScheduleState state = State();
    // Leaving during an insert or edit asks first: Cancel keeps the form open, Yes posts the
    // record and its options, No drops the record.
    if (state == TScheduleState::Edit || state == TScheduleState::Insert) {
        const ui::TModalResult answer = ui::MessageDlg("Would you like to save changes to the current schedule?",
                                                       ui::mtConfirmation, {ui::mbYes, ui::mbNo, ui::mbCancel});
        if (answer == ui::mrCancel) {
            canClose = false;
            return;
        }
        if (answer == ui::mrYes) {
            // Saved as it stands: the name checks of "&Update" are not made here.
            edtScheduleName->UpdateRecord();
            tblSchedule.Post();
            SaveOptions(tblSchedule.FieldByName("Schedule ID")->AsInteger());
        } else {
            tblSchedule.Cancel();
        }
    }
    // Every close that is not refused closes both tables.
    tblSchedule.Close();
    tblOptions.Close();
}

}  // namespace poller
