/*
 * Edits the shifts of one employee-day, or one template shift when the owner is the templates
 * form. CreateForDay builds the dialog and calls Prepare, which fills the code lists, shows shift
 * 0, and sets the caption, the template layout and the pay-code list. The controls hold one shift
 * at a time: shownShift_ names it, and cmbShiftChange writes the controls back into the day object
 * before loading the other shift. OK collects the shown shift, validates it with ValidateShift and
 * stores it in the day. The Advanced tab lists the day's pay-code entries and edits them through
 * OpenPayCodeDialog.
 */
#include "schedule/dialogs/TfrmEditSchedule.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/ListView.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/PictureEdit.h"
#include "schedule/dialogs/CodeLists.h"
#include "schedule/dialogs/ShiftRules.h"
#include "schedule/dialogs/TfrmAdvSchOperation.h"
#include "schedule/dialogs/TfrmEditTemplates.h"
#include "schedule/dialogs/TimeText.h"
#include "schedule/dmSchedule.h"

namespace schedule {

namespace {

// Fixed dialog size; Prepare also derives the pay-code column widths from the width.
constexpr int kWidth = 392;
constexpr int kHeight = 364;

std::string Str(const QString& text) { return text.toStdString(); }
QString QStr(const std::string& text) { return QString::fromStdString(text); }

ui::PictureEdit* TimeField(QWidget* parent) {
    auto* field = new ui::PictureEdit(QStringLiteral("hh:mm"), parent);
    field->setFixedWidth(52);
    return field;
}

ui::ComboBox* ModeList(QWidget* parent) {
    auto* list = new ui::ComboBox(parent);
    for (const char* mode : {"P", "C", "N"}) list->AddItem(QString::fromLatin1(mode));
    // Items P, C and N sit at the indices kPreviousDay, kCurrentDay and kNextDay, so an item index
    // is a day mode; no item is selected until a shift is shown.
    list->SetItemIndex(-1);
    list->setFixedWidth(48);
    return list;
}

// Converts a time field to minutes and back; the rest of the dialog treats -1 as a time not given.
int TimeOf(const ui::PictureEdit& field) { return MaskToMinutes(Str(field.Text())); }
void ShowTime(ui::PictureEdit& field, int minutes) { field.SetValue(QStr(MinutesToMask(minutes))); }
// A selected item whose text is blank, such as the code lists' blank last item, counts as showing
// nothing.
bool ShowsText(const ui::ComboBox& list) { return !rtl::Trim(Str(list.Text())).empty(); }

// A list's item index, 1 (the current day) when nothing is selected.
int ModeOf(const ui::ComboBox& list) { return list.ItemIndex() < 0 ? 1 : list.ItemIndex(); }

// Tight margins and spacing so the three break groups fit the fixed-size Breaks page.
QGridLayout* CompactGrid(QWidget* group) {
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setVerticalSpacing(2);
    return grid;
}

QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) layout->addWidget(w);
    layout->addStretch();
    return row;
}

}  // namespace

TfrmEditSchedule::TfrmEditSchedule(QWidget* owner, TSchedule& day) : ui::TForm(owner), day_(day) {
    SetClassName("TfrmEditSchedule");
    setObjectName(QStringLiteral("frmEditSchedule"));
    SetBorderStyle(ui::bsDialog);
    // When opened by the templates form, the dialog edits a template: one shift and a name instead
    // of two shifts and pay-code entries.
    templateMode_ = dynamic_cast<TfrmEditTemplates*>(owner) != nullptr;

    lblShift = new QLabel(QStringLiteral("Shift:"), this);
    cmbShift = new ui::ComboBox(this);
    cmbShift->AddItem(QStringLiteral("Shift One"));
    cmbShift->AddItem(QStringLiteral("Shift Two"));
    lblTemplateName = new QLabel(QStringLiteral("Template Name"), this);
    txtTemplateName = new QLineEdit(this);
    // Hidden until Prepare shows them in template mode, where they take the shift selector's
    // place.
    lblTemplateName->hide();
    txtTemplateName->hide();

    pgcSchedule = new ui::PageControl(this);
    tabIndividual = pgcSchedule->AddPage(QStringLiteral("Individual"));
    tabBreaks = pgcSchedule->AddPage(QStringLiteral("Breaks"));
    tabAdvanced = pgcSchedule->AddPage(QStringLiteral("Advanced"));

    // "Individual"
    cmbPayCode = new ui::ComboBox(tabIndividual);
    cmbZoneCode = new ui::ComboBox(tabIndividual);
    mskStdStartTime = TimeField(tabIndividual);
    cmbStdStartMode = ModeList(tabIndividual);
    mskStdEndTime = TimeField(tabIndividual);
    cmbStdEndMode = ModeList(tabIndividual);
    cmbCostCenter = new ui::ComboBox(tabIndividual);
    cmbDepartment = new ui::ComboBox(tabIndividual);
    cmbJobClass = new ui::ComboBox(tabIndividual);
    cmbLockInSchedule = new ui::ComboBox(tabIndividual);
    auto* individual = new QFormLayout(tabIndividual);
    individual->addRow(QStringLiteral("Pay Code:"), cmbPayCode);
    individual->addRow(QStringLiteral("Zone:"), cmbZoneCode);
    individual->addRow(QStringLiteral("Start:"), Row(tabIndividual, {mskStdStartTime, cmbStdStartMode}));
    individual->addRow(QStringLiteral("End:"), Row(tabIndividual, {mskStdEndTime, cmbStdEndMode}));
    individual->addRow(QStringLiteral("Cost Center:"), cmbCostCenter);
    individual->addRow(QStringLiteral("Department:"), cmbDepartment);
    individual->addRow(QStringLiteral("Job Class:"), cmbJobClass);
    individual->addRow(QStringLiteral("Lock In Schedule:"), cmbLockInSchedule);

    // "Breaks": the two lunches side by side above the flex breaks, compact enough for the fixed size.
    cmbAutoBreak = new ui::ComboBox(tabBreaks);
    grpFixedLunch = new QGroupBox(QStringLiteral("Fixed Lunch"), tabBreaks);
    mskFixedLunchStart = TimeField(grpFixedLunch);
    mskFixedLunchEnd = TimeField(grpFixedLunch);
    auto* fixedLunch = CompactGrid(grpFixedLunch);
    fixedLunch->addWidget(new QLabel(QStringLiteral("Start:"), grpFixedLunch), 0, 0);
    fixedLunch->addWidget(mskFixedLunchStart, 0, 1);
    fixedLunch->addWidget(new QLabel(QStringLiteral("End:"), grpFixedLunch), 1, 0);
    fixedLunch->addWidget(mskFixedLunchEnd, 1, 1);
    fixedLunch->setRowStretch(3, 1);
    fixedLunch->setColumnStretch(2, 1);

    grpFlexLunch = new QGroupBox(QStringLiteral("Flex Lunch"), tabBreaks);
    mskFlexBreakStart1 = TimeField(grpFlexLunch);
    mskFlexBreakEnd1 = TimeField(grpFlexLunch);
    // This is the field under the Flex Lunch Grace label; ShowShift and CollectShift map it to
    // BreakEnd4.
    mskFixedBreakGrace = TimeField(grpFlexLunch);
    auto* flexLunch = CompactGrid(grpFlexLunch);
    flexLunch->addWidget(new QLabel(QStringLiteral("Start:"), grpFlexLunch), 0, 0);
    flexLunch->addWidget(mskFlexBreakStart1, 0, 1);
    flexLunch->addWidget(new QLabel(QStringLiteral("End:"), grpFlexLunch), 1, 0);
    flexLunch->addWidget(mskFlexBreakEnd1, 1, 1);
    flexLunch->addWidget(new QLabel(QStringLiteral("Flex Lunch Grace:"), grpFlexLunch), 2, 0);
    flexLunch->addWidget(mskFixedBreakGrace, 2, 1);
    flexLunch->setColumnStretch(2, 1);

    grpFlexBreaks = new QGroupBox(QStringLiteral("Flex Breaks"), tabBreaks);
    mskFlexBreakStart2 = TimeField(grpFlexBreaks);
    mskFlexBreakEnd2 = TimeField(grpFlexBreaks);
    mskFlexBreakStart3 = TimeField(grpFlexBreaks);
    mskFlexBreakEnd3 = TimeField(grpFlexBreaks);
    mskFlexBreakStart4 = TimeField(grpFlexBreaks);
    mskFlexBreakEnd14 = TimeField(grpFlexBreaks);
    // The field under the Flex Break Grace label, mapped to BreakStart4.
    mskFixedLunchGrace = TimeField(grpFlexBreaks);
    auto* flexBreaks = CompactGrid(grpFlexBreaks);
    // Each row pairs a start and an end field; ShowShift and CollectShift map the rows in order to
    // BreakStart1 to BreakStart3 and BreakEnd1 to BreakEnd3.
    const std::pair<ui::PictureEdit*, ui::PictureEdit*> rows[] = {{mskFlexBreakStart2, mskFlexBreakEnd2},
                                                                  {mskFlexBreakStart3, mskFlexBreakEnd3},
                                                                  {mskFlexBreakStart4, mskFlexBreakEnd14}};
    for (int r = 0; r < 3; ++r) {
        flexBreaks->addWidget(new QLabel(QStringLiteral("Start:"), grpFlexBreaks), r, 0);
        flexBreaks->addWidget(rows[r].first, r, 1);
        flexBreaks->addWidget(new QLabel(QStringLiteral("End:"), grpFlexBreaks), r, 2);
        flexBreaks->addWidget(rows[r].second, r, 3);
    }
    flexBreaks->addWidget(new QLabel(QStringLiteral("Flex Break Grace:"), grpFlexBreaks), 0, 4);
    flexBreaks->addWidget(mskFixedLunchGrace, 1, 4);
    flexBreaks->setColumnStretch(5, 1);

    auto* breaks = new QVBoxLayout(tabBreaks);
    breaks->setContentsMargins(6, 4, 6, 4);
    breaks->setSpacing(2);
    breaks->addWidget(Row(tabBreaks, {new QLabel(QStringLiteral("Auto Break:"), tabBreaks), cmbAutoBreak}));
    auto* lunches = new QHBoxLayout;
    lunches->addWidget(grpFixedLunch);
    lunches->addWidget(grpFlexLunch);
    breaks->addLayout(lunches);
    breaks->addWidget(grpFlexBreaks);
    breaks->addStretch();

    // "Advanced"
    lsvAdvanced = new ui::ListView(tabAdvanced);
    btnAddAdvSch = new QPushButton(QStringLiteral("Add"), tabAdvanced);
    btnChange = new QPushButton(QStringLiteral("Change"), tabAdvanced);
    btnRemove = new QPushButton(QStringLiteral("Remove"), tabAdvanced);
    auto* advanced = new QVBoxLayout(tabAdvanced);
    advanced->addWidget(lsvAdvanced);
    auto* entryButtons = new QHBoxLayout;
    entryButtons->addStretch();
    for (QPushButton* b : {btnAddAdvSch, btnChange, btnRemove}) {
        // Only OK is the default button, so Enter never presses an entry button.
        b->setAutoDefault(false);
        entryButtons->addWidget(b);
    }
    advanced->addLayout(entryButtons);

    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(lblShift);
    top->addWidget(cmbShift);
    top->addWidget(lblTemplateName);
    top->addWidget(txtTemplateName);
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pgcSchedule, 1);
    layout->addLayout(bottom);
    setFixedSize(kWidth, kHeight);

    BindModalResult(btnCancel, ui::mrCancel);
    SetCancelButton(btnCancel);
    // OK is not bound to a modal result: btnOkClick closes only after its checks pass.
    ui::Connect(btnOk, &QPushButton::clicked, this, &TfrmEditSchedule::btnOkClick);
    ui::Connect(btnAddAdvSch, &QPushButton::clicked, this, &TfrmEditSchedule::btnAddAdvSchClick);
    ui::Connect(btnChange, &QPushButton::clicked, this, &TfrmEditSchedule::btnChangeClick);
    ui::Connect(btnRemove, &QPushButton::clicked, this, &TfrmEditSchedule::btnRemoveClick);
    cmbShift->OnChange = [this] { cmbShiftChange(); };
    cmbAutoBreak->OnChange = [this] { cmbAutoBreakChange(); };
}

// Prepare runs here; a dialog created without it shows no code lists and no shift.
ui::FormPtr<TfrmEditSchedule> TfrmEditSchedule::CreateForDay(QWidget* owner, TSchedule& day) {
    ui::FormPtr<TfrmEditSchedule> dialog = ui::Create<TfrmEditSchedule>(owner, day);
    dialog->Prepare();
    return dialog;
}

void TfrmEditSchedule::Prepare() {
    pgcSchedule->SetActivePage(tabIndividual);
    // shownShift_ must name the shift the controls show; the selector's index and the field start
    // together at shift 0.
    cmbShift->SetItemIndex(0);
    shownShift_ = 0;
    // The lists have to be filled before ShowShift, which selects items by searching them.
    FillCodeLists();
    TShiftRecord first;
    day_.GetShift(first, 0);
    ShowShift(first);

    const std::string date = rtl::DateToStr(day_.SchDate());
    SetCaption("Edit Schedule for " + day_.EmpNo() + " on " + date);
    if (dmSchedule) {
        db::TtbTable& employees = dmSchedule->tblEmpMaster;
        // The seek may stop on a later employee, so the name replaces the number only on an exact
        // match; without dmSchedule or a match, the caption keeps EmpNo.
        if (PositionAtOrAfter(employees, {day_.EmpNo()}) && employees.FieldByName("EmpNo")->AsString() == day_.EmpNo())
            SetCaption("Edit Schedule for " + employees.FieldByName("ShtName")->AsString() + " on " + date);
    }

    // A template has one shift and no pay-code entries, so the selector and the Advanced tab are
    // hidden and all work goes to shift 0.
    if (templateMode_) {
        SetCaption("Template Schedule");
        pgcSchedule->SetTabVisible(pgcSchedule->indexOf(tabAdvanced), false);
        cmbShift->hide();
        lblShift->hide();
        lblTemplateName->show();
        txtTemplateName->show();
    }

    // The list's width inside the fixed-size dialog's margins (the page is not laid out before it shows).
    const int width = kWidth - 52;
    for (const char* caption : {"Pay Code", "Zone", "Hours", "Pay Advance", "Date"})
        lsvAdvanced->AddColumn(QString::fromLatin1(caption), width / 5, width / 5);
    FillPayCodeList();
    // Enables or disables the break fields for the shift just shown.
    cmbAutoBreakChange();
}

void TfrmEditSchedule::FormShow() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmEditSchedule::FillCodeLists() {
    const std::pair<ui::ComboBox*, TCodeList> lists[] = {
        {cmbCostCenter, TCodeList::CostCenter}, {cmbDepartment, TCodeList::Department},
        {cmbJobClass, TCodeList::JobClass},     {cmbLockInSchedule, TCodeList::LockInSchedule},
        {cmbPayCode, TCodeList::PayCode},       {cmbZoneCode, TCodeList::ZoneDifferential},
        {cmbAutoBreak, TCodeList::AutoBreak}};
    for (const auto& [list, kind] : lists) {
        // Cleared first, so calling this again does not double the items.
        list->Clear();
        for (const std::string& item : ReadCodeList(kind)) list->AddItem(QStr(item));
        // The code tables' "none": one blank for the organisation codes, empty for the others.
        const bool blankItem = kind == TCodeList::CostCenter || kind == TCodeList::Department ||
                               kind == TCodeList::JobClass || kind == TCodeList::LockInSchedule;
        // The none item is always last, and nothing is selected; SelectCode picks that last item
        // for an empty code.
        list->AddItem(blankItem ? QStringLiteral(" ") : QString());
        list->SetItemIndex(-1);
    }
}

// Empty when nothing is selected; otherwise the code part of the selected item's text.
std::string TfrmEditSchedule::SelectedCode(const ui::ComboBox& list) {
    if (list.ItemIndex() < 0) return {};
    return ItemCode(Str(list.Items(list.ItemIndex())));
}

// An empty code selects the last item, the none item FillCodeLists appends; a code that no item
// carries leaves nothing selected.
void TfrmEditSchedule::SelectCode(ui::ComboBox& list, const std::string& code) {
    if (code.empty()) {
        list.SetItemIndex(list.Count() - 1);
        return;
    }
    list.SetItemIndex(-1);
    for (int i = 0; i < list.Count(); ++i) {
        if (ItemCode(Str(list.Items(i))) == code) {
            list.SetItemIndex(i);
            return;
        }
    }
}

void TfrmEditSchedule::ShowShift(const TShiftRecord& shift) {
    SelectCode(*cmbPayCode, shift.PayCode);
    // A ZoneDifNo of 0 is looked up as the code "0"; without such an item the zone shows nothing
    // selected, which CollectShift reads back as 0.
    SelectCode(*cmbZoneCode, rtl::IntToStr(shift.ZoneDifNo));
    SelectCode(*cmbCostCenter, shift.CostCenter);
    SelectCode(*cmbDepartment, shift.Department);
    SelectCode(*cmbJobClass, shift.JobClass);
    cmbLockInSchedule->SetItemIndex(-1);
    // Lock-in is matched on the whole item text, ignoring case, just as CollectShift stores the
    // whole text rather than a code.
    for (int i = 0; i < cmbLockInSchedule->Count(); ++i) {
        if (rtl::SameText(Str(cmbLockInSchedule->Items(i)), shift.LockInSchedule)) {
            cmbLockInSchedule->SetItemIndex(i);
            break;
        }
    }
    // -1 marks no auto break and shows as no selection rather than the none item; CollectShift
    // writes -1 back outside template mode.
    if (shift.BreakNo == -1)
        cmbAutoBreak->SetItemIndex(-1);
    else
        SelectCode(*cmbAutoBreak, rtl::IntToStr(shift.BreakNo));

    ShowTime(*mskStdStartTime, shift.StdStartTime);
    ShowTime(*mskStdEndTime, shift.StdEndTime);
    // Stored modes are used directly as item indices 0 to 2.
    cmbStdStartMode->SetItemIndex(shift.StdStartMode);
    cmbStdEndMode->SetItemIndex(shift.StdEndMode);
    ShowTime(*mskFixedLunchStart, shift.LunchStart1);
    ShowTime(*mskFixedLunchEnd, shift.LunchEnd1);
    ShowTime(*mskFlexBreakStart1, shift.LunchStart2);
    ShowTime(*mskFlexBreakEnd1, shift.LunchEnd2);
    ShowTime(*mskFlexBreakStart2, shift.BreakStart1);
    ShowTime(*mskFlexBreakEnd2, shift.BreakEnd1);
    ShowTime(*mskFlexBreakStart3, shift.BreakStart2);
    ShowTime(*mskFlexBreakEnd3, shift.BreakEnd2);
    ShowTime(*mskFlexBreakStart4, shift.BreakStart3);
    ShowTime(*mskFlexBreakEnd14, shift.BreakEnd3);
    ShowTime(*mskFixedLunchGrace, shift.BreakStart4);
    ShowTime(*mskFixedBreakGrace, shift.BreakEnd4);
}

// Works on a copy of the given record, so fields the dialog does not show keep their values, and
// writes the copy back only at the end.
void TfrmEditSchedule::CollectShift(TShiftRecord& shift, bool switching) const {
    TShiftRecord r = shift;
    // Only OK stamps the day's key, the selector's shift and PeriodNo 0; a switch keeps the
    // record's own key, which cmbShiftChange completes for a record never stored.
    if (!switching) {
        r.EmpNo = day_.EmpNo();
        r.SchDate = day_.SchDate();
        r.ShiftMode = cmbShift->ItemIndex();
        r.PeriodNo = 0;
    }
    r.PayCode = SelectedCode(*cmbPayCode);
    r.CostCenter = SelectedCode(*cmbCostCenter);
    r.Department = SelectedCode(*cmbDepartment);
    r.JobClass = SelectedCode(*cmbJobClass);
    const std::string zone = SelectedCode(*cmbZoneCode);
    r.ZoneDifNo = zone.empty() ? 0 : rtl::StrToInt(zone);
    // Takes the whole item text, so the blank item stores a single space.
    r.LockInSchedule = cmbLockInSchedule->ItemIndex() < 0 ? std::string() : Str(cmbLockInSchedule->Text());

    const std::string breakCode = SelectedCode(*cmbAutoBreak);
    const bool autoBreak = !rtl::Trim(breakCode).empty();
    // A non-blank auto-break code becomes BreakNo; without one, a template gets 0 and a day's
    // shift gets -1.
    r.BreakNo = autoBreak ? rtl::StrToInt(breakCode) : (templateMode_ ? 0 : -1);

    r.StdStartTime = TimeOf(*mskStdStartTime);
    r.StdEndTime = TimeOf(*mskStdEndTime);
    r.StdStartMode = ModeOf(*cmbStdStartMode);
    r.StdEndMode = ModeOf(*cmbStdEndMode);

    // Without an auto break, all twelve lunch and break times are stored as -1, whatever the
    // fields show; in template mode BreakNo is never -1 here, so the fields are always read.
    if (r.BreakNo == -1) {
        r.LunchStart1 = r.LunchEnd1 = r.LunchStart2 = r.LunchEnd2 = -1;
        r.BreakStart1 = r.BreakEnd1 = r.BreakStart2 = r.BreakEnd2 = -1;
        r.BreakStart3 = r.BreakEnd3 = r.BreakStart4 = r.BreakEnd4 = -1;
    } else {
        r.LunchStart1 = TimeOf(*mskFixedLunchStart);
        r.LunchEnd1 = TimeOf(*mskFixedLunchEnd);
        r.LunchStart2 = TimeOf(*mskFlexBreakStart1);
        r.LunchEnd2 = TimeOf(*mskFlexBreakEnd1);
        r.BreakStart1 = TimeOf(*mskFlexBreakStart2);
        r.BreakEnd1 = TimeOf(*mskFlexBreakEnd2);
        r.BreakStart2 = TimeOf(*mskFlexBreakStart3);
        r.BreakEnd2 = TimeOf(*mskFlexBreakEnd3);
        r.BreakStart3 = TimeOf(*mskFlexBreakStart4);
        r.BreakEnd3 = TimeOf(*mskFlexBreakEnd14);
        r.BreakStart4 = TimeOf(*mskFixedLunchGrace);
        r.BreakEnd4 = TimeOf(*mskFixedBreakGrace);
        // Only a switch with an auto break turns grace times of -1 into 0; OK keeps them at -1.
        if (switching && autoBreak) {
            if (r.BreakStart4 == -1) r.BreakStart4 = 0;
            if (r.BreakEnd4 == -1) r.BreakEnd4 = 0;
        }
    }
    // Adjusted end minus adjusted start: 23:00 P is -60 and 07:00 C is 420, so SchHour is 480.
    r.SchHour = ScheduledMinutes(r);
    shift = r;
}

void TfrmEditSchedule::btnOkClick() {
    TShiftRecord shift;
    // Starts from the stored shift so fields the dialog does not show survive the save.
    day_.GetShift(shift, shownShift_);
    CollectShift(shift, false);
    const TShiftCheck check = ValidateShift(shift, ShowsText(*cmbPayCode), ShowsText(*cmbZoneCode));
    // Every validation message shows first, whether or not the shift is valid.
    for (const std::string& message : check.Messages) ui::ShowMessage(message);

    if (!templateMode_) {
        if (!check.Valid) {
            ui::ShowMessage(kErrorInSchedule);
            return;
        }
        // Stored under the selector's shift, which cmbShiftChange keeps equal to shownShift_.
        day_.SetShift(shift, cmbShift->ItemIndex());
        SetModalResult(ui::mrOk);
        return;
    }
    // Template mode adds its own checks after validation and stores into shift 0.
    if (!check.Valid) {
        ui::ShowMessage(kInvalidTemplateRecord);
        return;
    }
    if (rtl::Trim(Str(txtTemplateName->text())).empty()) {
        ui::ShowMessage(kTemplateNameMissing);
        return;
    }
    // A template needs a pay code and zone that show text and at least one standard time; both
    // times at -1 are refused.
    if (!ShowsText(*cmbPayCode) || !ShowsText(*cmbZoneCode) || (shift.StdStartTime == -1 && shift.StdEndTime == -1)) {
        ui::ShowMessage(kInvalidTemplate);
        return;
    }
    day_.SetShift(shift, 0);
    SetModalResult(ui::mrOk);
}

void TfrmEditSchedule::cmbShiftChange() {
    const int chosen = cmbShift->ItemIndex();
    // Ignoring the shown shift also stops the selector resets below from starting another switch
    // if they raise OnChange.
    if (chosen == shownShift_ || chosen < 0) return;
    try {
        // Shift two is refused while shift one's controls show no pay code or zone and both
        // standard times are -1.
        if (chosen == 1 && !ShowsText(*cmbPayCode) && !ShowsText(*cmbZoneCode) && TimeOf(*mskStdStartTime) == -1 &&
            TimeOf(*mskStdEndTime) == -1) {
            cmbShift->SetItemIndex(shownShift_);
            ui::ShowMessage(kShiftTwoRefused);
            return;
        }
        // The shown shift is saved into the day before the other one is loaded; reversing this
        // order would lose the edits on screen.
        TShiftRecord left;
        day_.GetShift(left, shownShift_);
        CollectShift(left, true);
        // A record that was never stored (the empty shift of a load) has no key yet; the save finds a
        // shift's row by the record's key, so it takes the day's.
        if (left.EmpNo.Empty()) {
            left.EmpNo = day_.EmpNo();
            left.SchDate = day_.SchDate();
            left.ShiftMode = shownShift_;
        }
        day_.SetShift(left, shownShift_);
    } catch (...) {
        // The selector names again the shift whose values the controls still show.
        cmbShift->SetItemIndex(shownShift_);
        throw;
    }
    // Moved only after the save succeeded, so on a throw shownShift_ still names the shift on
    // screen.
    shownShift_ = chosen;
    TShiftRecord shown;
    day_.GetShift(shown, chosen);
    ShowShift(shown);
    // The break fields follow the auto break of the shift now shown.
    cmbAutoBreakChange();
}

void TfrmEditSchedule::cmbAutoBreakChange() {
    // Only a selected item with non-blank text enables them; the fixed lunch fields stay enabled
    // in every case.
    const bool enabled = cmbAutoBreak->ItemIndex() >= 0 && ShowsText(*cmbAutoBreak);
    for (ui::PictureEdit* field :
         {mskFlexBreakStart1, mskFlexBreakEnd1, mskFlexBreakStart2, mskFlexBreakEnd2, mskFlexBreakStart3,
          mskFlexBreakEnd3, mskFlexBreakStart4, mskFlexBreakEnd14, mskFixedBreakGrace, mskFixedLunchGrace})
        field->setEnabled(enabled);
}

void TfrmEditSchedule::FillPayCodeList() {
    // Rebuilt from the day in entry order, so a row index is the entry's index, which
    // btnChangeClick and btnRemoveClick rely on.
    lsvAdvanced->Clear();
    for (int i = 0; i < day_.EntryCount(); ++i) {
        TPayCodeEntry entry;
        day_.GetEntry(entry, i);
        const bool advance = entry.PayMode == 1;
        lsvAdvanced->AddItem(
            QStr(entry.PayCode),
            {entry.ZoneCode > 0 ? QStr(rtl::IntToStr(entry.ZoneCode)) : QString(), QStr(MinutesToText(entry.PayHour)),
             advance ? QStringLiteral("YES") : QStringLiteral("NO"),
             advance ? QStr(rtl::FormatDateTime("mmm dd, yy", entry.PayDate)) : QString()});
    }
}

void TfrmEditSchedule::btnAddAdvSchClick() {
    TPayCodeEntry entry;
    // The Add dialog appends the entry to the day itself; the list is refreshed only after OK.
    if (OpenPayCodeDialog(this, day_, kPayCodeAdd, entry) == ui::mrOk) FillPayCodeList();
}

void TfrmEditSchedule::btnChangeClick() {
    const int index = lsvAdvanced->ItemIndex();
    // Nothing happens without a selected row.
    if (index < 0) return;
    TPayCodeEntry entry;
    day_.GetEntry(entry, index);
    const std::string previous = entry.PayCode;
    if (OpenPayCodeDialog(this, day_, kPayCodeModify, entry) != ui::mrOk) return;
    // The pay-code dialog has replaced the entry already; this leaves one entry of the code, at the end.
    day_.RemoveEntry(previous);
    day_.AddEntry(entry);
    FillPayCodeList();
}

void TfrmEditSchedule::btnRemoveClick() {
    const int index = lsvAdvanced->ItemIndex();
    if (index < 0) return;
    TPayCodeEntry entry;
    day_.GetEntry(entry, index);
    // The entry is removed by its code only after the user confirms with OK.
    if (ui::MessageDlg("Are you sure you want to remove " + rtl::Trim(entry.PayCode) + "?", ui::mtConfirmation,
                       {ui::mbOK, ui::mbCancel}) == ui::mrOk) {
        day_.RemoveEntry(entry.PayCode);
        FillPayCodeList();
    }
}

}  // namespace schedule
