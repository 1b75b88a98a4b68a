/*
 * Builds the employee terminal info window, which browses template rows and shows, for each, the
 * employee's master data, message row and assigned terminals with their locations. The template
 * table's after-scroll reaction is the normal route into RefreshRecord, which fills template_,
 * message_ and the controls. Modify puts the template row into edit and records the shown values
 * in shown_. Save validates the controls into template_ and message_ and writes both rows in one
 * transaction, recovering from rows changed elsewhere. UpdateCommands recomputes every command
 * after each step from writable_, the edit state and the table position. scrollSuspended_ stops
 * the after-scroll refresh while the form moves or re-reads the table itself.
 */
#include "termsetup/vm4401/TfrmHandTemp.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QVBoxLayout>

#include "platform/db/EDatabaseError.h"
#include "platform/db/TField.h"
#include "platform/db/TtbDatabase.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/controls/ToolBar.h"
#include "platform/ui/dbcontrols/TDBNavigator.h"
#include "shared/TermUtils.h"
#include "shared/about/TfrmAbout.h"
#include "shared/readonly/IsReadOnly.h"
#include "shared/selection/TFEmployee.h"
#include "shared/selection/TFRangeBasic.h"
#include "termsetup/vm4401/FixedPitchFont.h"
#include "termsetup/vm4401/HandTempRules.h"
#include "termsetup/vm4401/TEmpTermAssignmentList.h"
#include "termsetup/vm4401/TEmployee.h"
#include "termsetup/vm4401/TGlobalApply.h"
#include "termsetup/vm4401/TLocation.h"
#include "termsetup/vm4401/TTerminal.h"
#include "termsetup/vm4401/TfrmGlobal.h"
#include "termsetup/vm4401/TfrmSelEmp.h"

namespace termsetup {

namespace {

// Every table is bound to this alias as its database name.
constexpr const char* kAlias = "Time & Attendance";
constexpr const char* kCaption = "Employee Terminal Info";
// ACCESS_LEVEL's name of this program: its file name without folder and extension, in capitals.
constexpr const char* kProgramNo = "VM4401";

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Sets the object name and returns the same widget, so creation, naming and assignment fit in one
// expression.
template <class T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

void Bind(db::TtbTable& table, const char* tableName, const char* indexName) {
    table.SetDatabaseName(kAlias);
    table.SetTableName(tableName);
    table.SetIndexName(indexName);
}

}  // namespace

TfrmHandTemp::TfrmHandTemp(QWidget* owner) : ui::TForm(owner) {
    SetClassName("TfrmHandTemp");
    SetCaption(kCaption);
    Bind(tblBIO_EMP_HNDTMPL, "BIO_EMP_HNDTMPL", " 0 - EMPNO");
    Bind(tblEMP_MASTER, "EMP_MASTER", " 0 - EmpNo");
    Bind(tblBIO_EMP_TERMASSIGN, "BIO_EMP_TERMASSIGN", " 2 - EMPNO");
    Bind(tblBIO_TERMINAL, "BIO_TERMINAL", " 3 - LOC_ID+TERM_NAME");
    Bind(tblBIO_SYS_CONFIG, "BIO_SYS_CONFIG", " 1 - LOCATION");
    Bind(tblBIO_EMP_MESSAGE, "BIO_EMP_MESSAGE", " 0 - EMPNO");
    // This fires on every move of the template table, opening included, and keeps the shown record
    // following the table.
    tblBIO_EMP_HNDTMPL.AfterScroll = [this](db::TtbTable&) { tblBIO_EMP_HNDTMPLAfterScroll(); };
    // The navigator built later is attached to this data source, so its buttons move the template
    // table.
    dsTemplate.SetDataSet(&tblBIO_EMP_HNDTMPL);

    BuildMenu();
    BuildToolBar();
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(mnuMain->Bar());
    layout->addWidget(tlbMain);
    layout->addWidget(BuildPanels());
}

TfrmHandTemp::~TfrmHandTemp() {
    // The handler set in FormCreate captures this, so it is removed before the window is gone.
    if (ui::Application().OnActivate) ui::Application().OnActivate = nullptr;
}

void TfrmHandTemp::BuildMenu() {
    mnuMain = std::make_unique<ui::MainMenu>(this);
    // Adds a menu item and wraps a handler that takes no arguments into the item's OnClick
    // signature.
    auto add = [](ui::MenuItem* parent, const char* caption, auto handler) {
        ui::MenuItem* item = parent->Add(caption);
        item->OnClick = [handler](ui::MenuItem&) { handler(); };
        return item;
    };
    mniFile = mnuMain->Items().Add("&File");
    mniOpen = add(mniFile, "&Open", [this] { btnOpenClick(); });
    mniModify = add(mniFile, "&Modify", [this] { mniModifyClick(); });
    mniSave = add(mniFile, "&Save", [this] { mniSaveClick(); });
    mniSave->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mniCancel = add(mniFile, "&Cancel", [this] { mniCancelClick(); });
    mniFile->Add("-");
    mniGlobal = add(mniFile, "&Globally Apply", [this] { btnGlobalClick(); });
    mniFile->Add("-");
    mniExit = add(mniFile, "E&xit", [this] { mniExitClick(); });
    mniExit->SetShortCut(QKeySequence(Qt::ALT | Qt::Key_F4));
    mniBrowse = mnuMain->Items().Add("Browse");
    mniFirst = add(mniBrowse, "&First", [this] { mniFirstClick(); });
    mniPrevious = add(mniBrowse, "&Previous", [this] { mniPreviousClick(); });
    mniNext = add(mniBrowse, "&Next", [this] { mniNextClick(); });
    mniLast = add(mniBrowse, "&Last", [this] { mniLastClick(); });
    mniHelp = mnuMain->Items().Add("&Help");
    mniAbout = add(mniHelp, "&About Empoyee Terminal Info", [this] { mniAboutClick(); });
}

void TfrmHandTemp::BuildToolBar() {
    tlbMain = Named(new ui::ToolBar(this), "tlbMain");
    btnOpen = Named(tlbMain->AddButton("Open", "open"), "btnOpen");
    btnOpen->OnClick = [this] { btnOpenClick(); };
    btnEdit = Named(tlbMain->AddButton("Modify", "modify"), "btnEdit");
    btnEdit->OnClick = [this] { mniModifyClick(); };
    btnSave = Named(tlbMain->AddButton("Save", "save"), "btnSave");
    btnSave->OnClick = [this] { mniSaveClick(); };
    btnCancel = Named(tlbMain->AddButton("Cancel", "cancel"), "btnCancel");
    btnCancel->OnClick = [this] { mniCancelClick(); };
    tlbMain->AddSeparator();
    nav = Named(new ui::TDBNavigator, "nav");
    // The navigator shows only the four move buttons.
    nav->SetVisibleButtons(ui::NavButtons({ui::nbFirst, ui::nbPrior, ui::nbNext, ui::nbLast}));
    nav->SetDataSource(&dsTemplate);
    // The action returned here is kept because UpdateCommands shows and hides the navigator
    // through it.
    navAction_ = tlbMain->addWidget(nav);
    tlbMain->AddSeparator();
    btnGlobal = Named(tlbMain->AddButton("Globally Apply", "globally apply"), "btnGlobal");
    btnGlobal->OnClick = [this] { btnGlobalClick(); };
}

QWidget* TfrmHandTemp::BuildPanels() {
    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);

    pnlEmpInfo = Named(new QGroupBox("Employee Information"), "pnlEmpInfo");
    edtEid = Named(new QLineEdit, "edtEid");
    edtBadge = Named(new QLineEdit, "edtBadge");
    edtEmpName = Named(new QLineEdit, "edtEmpName");
    chkInactive = Named(new QCheckBox("Inactive"), "chkInactive");
    // Room for a whole name: the last name, a comma and the first name.
    const int charWidth = edtEmpName->fontMetrics().horizontalAdvance(QLatin1Char('x'));
    edtEmpName->setMinimumWidth(charWidth * 38);
    edtBadge->setMinimumWidth(charWidth * 12);
    auto* emp = new QFormLayout(pnlEmpInfo);
    emp->addRow("Emp ID:", edtEid);
    emp->addRow("Badge No:", edtBadge);
    emp->addRow("Name:", edtEmpName);
    emp->addRow(QString(), chkInactive);
    grid->addWidget(pnlEmpInfo, 0, 0);

    pnlTermInfo = Named(new QWidget, "pnlTermInfo");
    auto* termGroup = new QGroupBox("Terminal Info");
    cbxAuthorityLevel = Named(new ui::ComboBox, "cbxAuthorityLevel");
    cbxRejectThreshold = Named(new ui::ComboBox, "cbxRejectThreshold");
    chkLockOut = Named(new QCheckBox("Lock Out"), "chkLockOut");
    auto* term = new QFormLayout(termGroup);
    term->addRow("Authority Level:", cbxAuthorityLevel);
    term->addRow("Reject Threshold:", cbxRejectThreshold);
    term->addRow(QString(), chkLockOut);
    auto* msgGroup = new QGroupBox("Messages");
    edtLine1 = Named(new QLineEdit, "edtLine1");
    edtLine2 = Named(new QLineEdit, "edtLine2");
    for (QLineEdit* line : {edtLine1, edtLine2}) {
        // Each message line holds at most 16 characters, and the fixed-pitch font gives every
        // character the same width.
        line->setMaxLength(16);
        line->setFont(FixedPitchFont());
    }
    chkClearAfterDownload = Named(new QCheckBox("Clear Above Lines After Download"), "chkClearAfterDownload");
    chkDeleteAfterPunch = Named(new QCheckBox("Delete after receiving punch"), "chkDeleteAfterPunch");
    auto* msg = new QFormLayout(msgGroup);
    msg->addRow("Line 1:", edtLine1);
    msg->addRow("Line 2:", edtLine2);
    msg->addRow(QString(), chkClearAfterDownload);
    msg->addRow(QString(), chkDeleteAfterPunch);
    auto* termLayout = new QHBoxLayout(pnlTermInfo);
    termLayout->setContentsMargins(0, 0, 0, 0);
    termLayout->addWidget(termGroup);
    termLayout->addWidget(msgGroup);
    grid->addWidget(pnlTermInfo, 0, 1);

    pnlLocTerm = Named(new QGroupBox("Locations/Terminals"), "pnlLocTerm");
    lstLocTerm = Named(new ui::ListBox, "lstLocTerm");
    lstLocTerm->setFont(FixedPitchFont());
    // Column headings over the lines' columns: the location, the terminal address and the terminal name.
    auto* headings =
        new QLabel(Q(shared::PadString("Location Name", 20, ' ', shared::kPadRight) + "  Term No Term Name"));
    headings->setFont(FixedPitchFont());
    auto* loc = new QVBoxLayout(pnlLocTerm);
    loc->addWidget(headings);
    loc->addWidget(lstLocTerm);
    grid->addWidget(pnlLocTerm, 1, 0, 1, 2);
    return body;
}

void TfrmHandTemp::FormCreate() {
    // The combo items come from AuthorityLevels and RejectThresholds. RefreshRecord selects among
    // them by the positions AuthorityIndex and ThresholdIndex give.
    for (const std::string& level : AuthorityLevels()) cbxAuthorityLevel->AddItem(Q(level));
    for (const std::string& threshold : RejectThresholds()) cbxRejectThreshold->AddItem(Q(threshold));
    template_.Clear();
    message_.Clear();
    // The template table last: opening it shows its first row through the after-scroll reaction.
    for (db::TtbTable* table : {&tblEMP_MASTER, &tblBIO_EMP_TERMASSIGN, &tblBIO_TERMINAL, &tblBIO_SYS_CONFIG,
                                &tblBIO_EMP_MESSAGE, &tblBIO_EMP_HNDTMPL})
        table->Open();
    // Rights are checked again each time the application is activated.
    ui::Application().OnActivate = [this] { ApplicationActivate(); };
    pnlEmpInfo->setEnabled(false);
    pnlLocTerm->setEnabled(false);
    // Until the first activation the window is read-only.
    writable_ = false;
    // An empty template table moves nowhere when opened, so no after-scroll runs and the record is
    // refreshed here.
    if (tblBIO_EMP_HNDTMPL.IsEmpty()) RefreshRecord();
    UpdateCommands();
}

void TfrmHandTemp::FormDestroy() {
    ui::Application().OnActivate = nullptr;
    // Only open tables are closed, so a FormCreate that stopped partway still ends cleanly.
    for (db::TtbTable* table : {&tblBIO_EMP_HNDTMPL, &tblEMP_MASTER, &tblBIO_EMP_TERMASSIGN, &tblBIO_TERMINAL,
                                &tblBIO_SYS_CONFIG, &tblBIO_EMP_MESSAGE})
        if (table->Active()) table->Close();
}

// Closing waits on the same question as moving: save, discard or stay.
void TfrmHandTemp::FormCloseQuery(bool& canClose) { canClose = QuerySaveChanges(); }

void TfrmHandTemp::ApplicationActivate() {
    // The read-only test is repeated at every activation, so a change of rights takes effect when
    // the user comes back to the window.
    writable_ = !shared::IsReadOnly(kProgramNo);
    SetCaption(CaptionForRights(Caption(), writable_));
    UpdateCommands();
}

// Insert counts as editing as well as edit.
bool TfrmHandTemp::Editing() const {
    const db::TDataSetState state = tblBIO_EMP_HNDTMPL.State();
    return state == db::TDataSetState::dsEdit || state == db::TDataSetState::dsInsert;
}

void TfrmHandTemp::UpdateCommands() {
    TCommandInputs in;
    in.writable = writable_;
    in.editing = Editing();
    // Modify needs an open table with a current row.
    in.canModify = tblBIO_EMP_HNDTMPL.Active() && !tblBIO_EMP_HNDTMPL.IsEmpty();
    // A closed table counts as both at the start and at the end, so every move command is
    // disabled.
    in.bof = !tblBIO_EMP_HNDTMPL.Active() || tblBIO_EMP_HNDTMPL.Bof();
    in.eof = !tblBIO_EMP_HNDTMPL.Active() || tblBIO_EMP_HNDTMPL.Eof();
    const TCommandState s = CommandRules(in);
    // A control on a tool bar shows and hides through its action.
    navAction_->setVisible(s.navigatorVisible);
    mniFirst->SetEnabled(s.first);
    mniPrevious->SetEnabled(s.previous);
    mniNext->SetEnabled(s.next);
    mniLast->SetEnabled(s.last);
    mniModify->SetEnabled(s.modify);
    mniSave->SetEnabled(s.save);
    mniCancel->SetEnabled(s.cancel);
    mniGlobal->SetEnabled(s.global);
    btnEdit->setEnabled(s.modify);
    btnSave->setEnabled(s.save);
    btnCancel->setEnabled(s.cancel);
    btnGlobal->setEnabled(s.global);
    // The employee fields only display data, whatever the rules return.
    pnlEmpInfo->setEnabled(false);
    pnlTermInfo->setEnabled(s.terminalInfo);
}

// The list's item data holds each terminal's SEQ_ID, set in RefreshRecord, in list order.
std::vector<int> TfrmHandTemp::ListedTerminals() const {
    std::vector<int> terminals;
    for (int i = 0; i < lstLocTerm->Count(); ++i) terminals.push_back(lstLocTerm->ItemData(i));
    return terminals;
}

void TfrmHandTemp::RefreshRecord() {
    lstLocTerm->Clear();
    // Only a row that loads updates the template controls.
    if (template_.LoadFromDataSet(&tblBIO_EMP_HNDTMPL)) {
        edtEid->setText(Q(rtl::Trim(template_.EMPNO)));
        cbxAuthorityLevel->SetItemIndex(AuthorityIndex(template_.AUTHORITY));
        cbxRejectThreshold->SetItemIndex(ThresholdIndex(template_.REJECTTHRESHOLD));
        chkLockOut->setChecked(template_.TIMEZONE == kLockedOutTimeZone);
    }

    // An employee without a master row shows empty employee fields rather than the previous employee's.
    TEmployee employee;
    // Missing master data blanks the badge, name and inactive box.
    const bool found = employee.FindByEmpNo(template_.EMPNO, &tblEMP_MASTER);
    edtBadge->setText(found ? Q(employee.BagId) : QString());
    edtEmpName->setText(found ? Q(employee.LstName + ", " + employee.FstName) : QString());
    chkInactive->setChecked(found && employee.ActInact != 0);

    // message_ is the form's own copy of the message, later filled by CollectEdits and saved.
    message_.FindByEmpNo(template_.EMPNO, &tblBIO_EMP_MESSAGE);
    edtLine1->setText(Q(message_.LINE1));
    edtLine2->setText(Q(message_.LINE2));
    chkClearAfterDownload->setChecked(message_.CLEAR_LINES);
    chkDeleteAfterPunch->setChecked(message_.DELETE_AFTER_SWIPE);

    TEmpTermAssignmentList assignments;
    assignments.LoadForEmployee(template_.EMPNO, &tblBIO_EMP_TERMASSIGN);
    for (int i = 0; i < assignments.Count(); ++i) {
        TTerminal terminal;
        TLocation location;
        // An assignment whose terminal or location cannot be found is left out of the list, and so
        // out of ListedTerminals and any global apply.
        if (!terminal.FindBySeqId(assignments.Items(i)->TERM_SEQ_NO, &tblBIO_TERMINAL)) continue;
        if (!location.FindByLocId(terminal.LOC_ID, &tblBIO_SYS_CONFIG)) continue;
        // The terminal's SEQ_ID is kept as the item's data.
        lstLocTerm->AddItem(Q(AssignmentLine(location.LOCATION, terminal.TERM_ADDR, terminal.TERM_NAME)),
                            terminal.SEQ_ID);
    }
}

void TfrmHandTemp::tblBIO_EMP_HNDTMPLAfterScroll() {
    // btnOpenClick and ApplyGlobally set the flag while they move or re-read the table, and
    // refresh once themselves afterwards.
    if (scrollSuspended_) return;
    RefreshRecord();
    UpdateCommands();
}

// This is the reverse of Edits: it puts a snapshot back into the controls.
void TfrmHandTemp::ShowEdits(const TSettingsEdits& edits) {
    cbxAuthorityLevel->SetItemIndex(edits.authorityIndex);
    cbxRejectThreshold->SetItemIndex(edits.thresholdIndex);
    chkLockOut->setChecked(edits.lockOut);
    edtLine1->setText(Q(edits.line1));
    edtLine2->setText(Q(edits.line2));
    chkClearAfterDownload->setChecked(edits.clearAfterDownload);
    chkDeleteAfterPunch->setChecked(edits.deleteAfterPunch);
}

// Takes a snapshot of the editable controls, compared later against shown_.
TSettingsEdits TfrmHandTemp::Edits() const {
    TSettingsEdits edits;
    edits.authorityIndex = cbxAuthorityLevel->ItemIndex();
    edits.thresholdIndex = cbxRejectThreshold->ItemIndex();
    edits.lockOut = chkLockOut->isChecked();
    edits.line1 = edtLine1->text().toStdString();
    edits.line2 = edtLine2->text().toStdString();
    edits.clearAfterDownload = chkClearAfterDownload->isChecked();
    edits.deleteAfterPunch = chkDeleteAfterPunch->isChecked();
    return edits;
}

bool TfrmHandTemp::CollectEdits() {
    // The free function of the same name validates the snapshot and writes it into template_ and
    // message_. Each refusal names the field and puts the focus on it.
    switch (termsetup::CollectEdits(Edits(), template_, message_)) {
        case TCollectResult::Ok:
            return true;
        case TCollectResult::InvalidAuthority:
            shared::ErrorBox("Invalid authority level.");
            cbxAuthorityLevel->setFocus();
            return false;
        case TCollectResult::InvalidThreshold:
            shared::ErrorBox("Invalid Reject Threshold.");
            cbxRejectThreshold->setFocus();
            return false;
        // With no template nothing is reported, and the caller does not save.
        case TCollectResult::NoTemplate:
            break;
    }
    return false;
}

bool TfrmHandTemp::SaveRecords() {
    // The message row shown goes into edit before the transaction: an edit inside one reads the row again,
    // and would write over a change another workstation made since it was shown instead of being refused.
    if (message_.OnOwnRow(&tblBIO_EMP_MESSAGE)) tblBIO_EMP_MESSAGE.Edit();
    // Both tables are bound to the same alias, and the one transaction of this database covers the
    // template and message writes.
    db::TtbDatabase* database = tblBIO_EMP_HNDTMPL.Database();
    // The typed values are captured before the try because RefuseSave rewrites the controls.
    const TSettingsEdits typed = Edits();
    try {
        database->StartTransaction();
        template_.Save(&tblBIO_EMP_HNDTMPL);
        message_.Save(&tblBIO_EMP_MESSAGE);
        database->Commit();
    } catch (const std::exception& error) {
        // The changed settings are listed before RefuseSave replaces the controls with the stored
        // rows.
        const std::vector<std::string> changed = ChangedSettings(shown_, typed);
        const bool kept = RefuseSave();
        if (kept) {
            // The stored rows are shown now: the user's own changes go on top of them, and the next save
            // writes those alone.
            const TSettingsEdits stored = Edits();
            // The merge of the shown, typed and stored values is displayed. shown_ becomes the
            // stored values, so the next refusal compares against what is stored now.
            ShowEdits(MergeEdits(shown_, typed, stored));
            shown_ = stored;
        }
        // 80: a row changed since it was read; 5: a message row inserted meanwhile. Other errors go on.
        const auto* refused = dynamic_cast<const db::EBtrieveError*>(&error);
        // Errors other than a refusal are rethrown, but only after RefuseSave has already restored
        // the window.
        if (!refused || (refused->Status() != 80 && refused->Status() != 5)) throw;
        shared::WarningBox(SaveRefusedText(error.what(), changed, kept));
        return false;
    } catch (...) {
        // Any other exception also restores the window and the tables before it is rethrown.
        RefuseSave();
        throw;
    }
    // After the commit, the record is read again, so the window shows the stored values.
    RefreshRecord();
    UpdateCommands();
    return true;
}

// A refused save keeps nothing of either row: the pending rows are given up, the transaction rolled back
// and both tables read again, so they hold what the other writer left, and the window shows them. The
// template row goes back into edit, to be saved again or cancelled.
bool TfrmHandTemp::RefuseSave() {
    // Pending rows are cancelled before the rollback, so no table is left in edit on rows being
    // rolled back.
    for (db::TtbTable* table : {&tblBIO_EMP_HNDTMPL, &tblBIO_EMP_MESSAGE})
        if (table->State() != db::TDataSetState::dsBrowse) table->Cancel();
    db::TtbDatabase* database = tblBIO_EMP_HNDTMPL.Database();
    if (database->InTransaction()) database->Rollback();
    // The message table is read again before the template table, so a refresh of the record from
    // the template side finds the message row already current.
    tblBIO_EMP_MESSAGE.Refresh();
    tblBIO_EMP_HNDTMPL.Refresh();
    // A template row the other workstation removed leaves the table on another row: that one is shown.
    const bool kept = !tblBIO_EMP_HNDTMPL.IsEmpty() &&
                      rtl::Trim(tblBIO_EMP_HNDTMPL.FieldByName("EMPNO")->AsString()) == rtl::Trim(template_.EMPNO);
    RefreshRecord();
    // Only a template row that is still the same employee goes back into edit.
    if (kept) tblBIO_EMP_HNDTMPL.Edit();
    UpdateCommands();
    return kept;
}

void TfrmHandTemp::DiscardEdit() {
    // The template row is always cancelled, and the message row only when it had gone into edit.
    tblBIO_EMP_HNDTMPL.Cancel();
    if (tblBIO_EMP_MESSAGE.State() != db::TDataSetState::dsBrowse) tblBIO_EMP_MESSAGE.Cancel();
    RefreshRecord();
    UpdateCommands();
}

void TfrmHandTemp::mniModifyClick() {
    // The menu, tool bar and shortcut all reach this handler. Checking the menu item keeps every
    // route to the state UpdateCommands set.
    if (!mniModify->Enabled()) return;
    tblBIO_EMP_HNDTMPL.Edit();
    // shown_ is the base against which ChangedSettings and MergeEdits measure the user's changes
    // after a refused save.
    shown_ = Edits();
    UpdateCommands();
}

void TfrmHandTemp::mniSaveClick() {
    if (!mniSave->Enabled()) return;
    // Nothing is written unless every edit validates.
    if (CollectEdits()) SaveRecords();
}

void TfrmHandTemp::mniCancelClick() {
    if (!mniCancel->Enabled()) return;
    DiscardEdit();
}

bool TfrmHandTemp::QuerySaveChanges() {
    if (!Editing()) return true;
    // Yes saves and answers false when the save fails, leaving the row in edit. No discards the
    // edits. Cancel, or closing the box, keeps the row in edit and stops the caller.
    switch (ui::MessageDlg("Would you like to save the changes to the current record?", ui::mtConfirmation,
                           ui::mbYesNoCancel)) {
        case ui::mrYes:
            return CollectEdits() && SaveRecords();
        case ui::mrNo:
            DiscardEdit();
            return true;
        default:
            return false;
    }
}

// The move runs only once a pending edit is resolved, and the after-scroll reaction then shows the
// new row.
void TfrmHandTemp::Move(void (db::TtbTable::*move)()) {
    if (QuerySaveChanges()) (tblBIO_EMP_HNDTMPL.*move)();
}

void TfrmHandTemp::mniFirstClick() { Move(&db::TtbTable::First); }
void TfrmHandTemp::mniPreviousClick() { Move(&db::TtbTable::Prior); }
void TfrmHandTemp::mniNextClick() { Move(&db::TtbTable::Next); }
void TfrmHandTemp::mniLastClick() { Move(&db::TtbTable::Last); }

void TfrmHandTemp::btnOpenClick() {
    if (!QuerySaveChanges()) return;
    // Suspended so Locate's walk through the rows does not refresh the window at every row.
    scrollSuspended_ = true;
    try {
        // The trimmed EMPNO shown, used to come back when the chosen employee has no template.
        const std::string previous = edtEid->text().toStdString();
        auto dialog = ui::Create<TfrmSelEmp>(this);
        if (dialog->ShowModal() == ui::mrOk) {
            const std::string chosen = dialog->SelectedEmpNo();
            if (!TEmployeeTemplate::Locate(chosen, &tblBIO_EMP_HNDTMPL)) {
                shared::WarningBox("No template found for employee number " + chosen);
                // If the previous employee cannot be found either, the table goes to its first
                // row.
                if (!TEmployeeTemplate::Locate(previous, &tblBIO_EMP_HNDTMPL)) tblBIO_EMP_HNDTMPL.First();
            }
            // An explicit refresh, since the scroll reaction is suspended.
            RefreshRecord();
        }
    } catch (...) {
        scrollSuspended_ = false;
        UpdateCommands();
        throw;
    }
    scrollSuspended_ = false;
    UpdateCommands();
}

void TfrmHandTemp::btnGlobalClick() {
    if (!QuerySaveChanges()) return;
    TGlobalChoices choices;
    {
        auto global = ui::Create<TfrmGlobal>(this);
        if (global->ShowModal() != ui::mrOk) return;
        choices = global->GetChoices();
    }
    auto employee = ui::Create<selection::TFEmployee>(this);
    auto range = ui::Create<selection::basic::TFRange>(*employee, this);
    if (range->ShowModal() != ui::mrOk) return;
    std::vector<std::string> empNos;
    range->GetSelectedEmployees(empNos);
    // Both selection dialogs are freed before the apply runs.
    range.reset();
    employee.reset();
    ApplyGlobally(empNos, choices.authority, choices.terminals, choices.messages, choices.lockOut, choices.threshold);
}

void TfrmHandTemp::ApplyGlobally(const std::vector<std::string>& empNos, bool authority, bool terminals, bool messages,
                                 bool lockOut, bool threshold) {
    // The aggregate order follows the struct's fields: authority, terminals, messages, lockOut,
    // threshold.
    const TGlobalChoices choices{authority, terminals, messages, lockOut, threshold};
    // The browsed row is read again afterwards: the current employee may be one of the list.
    auto reread = [this] {
        // The scroll reaction is suspended during the refresh and replaced by one explicit
        // RefreshRecord.
        scrollSuspended_ = true;
        tblBIO_EMP_HNDTMPL.Refresh();
        scrollSuspended_ = false;
        RefreshRecord();
    };
    try {
        TGlobalApply apply(tblBIO_EMP_HNDTMPL, choices);
        // The source is template_ and message_ as last loaded or saved, not unsaved contents of
        // the controls, together with the terminals currently listed.
        apply.Run(empNos, template_, message_, ListedTerminals());
    } catch (...) {
        // The tables are also re-read on failure, so the window shows what earlier employees
        // committed.
        reread();
        throw;
    }
    reread();
}

void TfrmHandTemp::mniExitClick() { Close(); }

void TfrmHandTemp::mniAboutClick() {
    // The dialog is shown modally and freed when the handler returns.
    auto about = ui::Create<shared::TfrmAbout>(this, "About Employee Termina Info", "VM4401 Horalis Version");
    about->ShowModal();
}

}  // namespace termsetup
