/*
 * Implements the full range dialog: an Employees page taken from TFRangeCore and a Date Range page
 * whose visible and enabled controls follow the chosen range kind and the Until, Forward and
 * Backward boxes. FormCreate fills the four code categories and the pay-class combo for the
 * scrambled login user id and loads that user's field restrictions; FormShow closes the dialog
 * when there is no department. Choices snapshots the controls, and BuildSelection,
 * CollectProfileEmployees and ComputeDateRange hand that snapshot or a stored TRangeSelection to
 * free functions, the latter two against today's date. EditSelection loads a stored selection into
 * the controls, shows the dialog modally and rebuilds the selection only on OK.
 */
#include "shared/selection/TFRange.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "platform/rtl/Clock.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "shared/LoginUserId.h"
#include "shared/UserIdScramble.h"
#include "shared/selection/CategoryLoading.h"
#include "shared/selection/RangeKinds.h"

namespace selection::full {
namespace {

// Makes an edit that accepts at most three digits through both the length limit and the validator,
// so it is either empty or holds 0 to 999.
QLineEdit* NumberField(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // Up to three digits.
    edit->setMaxLength(3);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), edit));
    edit->setMaximumWidth(60);
    return edit;
}

}  // namespace

// Creates its own employee dialog and passes it to the private constructor, which keeps it.
TFRange::TFRange(QWidget* owner) : TFRange(ui::Create<TFEmployee>(), owner) {}

TFRange::TFRange(ui::FormPtr<TFEmployee> employee, QWidget* owner)
    : TFRangeCore(employee.get(), owner), ownedEmployee_(std::move(employee)) {
    PageControl = new ui::PageControl(this);
    tsEmployees = PageControl->AddPage("Employees");
    tsDateRange = PageControl->AddPage("Date Range");
    (new QVBoxLayout(tsEmployees))->addWidget(EmployeesPanel());

    cmbRange = new ui::ComboBox(tsDateRange);
    cmbRange->setObjectName("cmbRange");
    for (const std::string& name : RangeKindNames()) cmbRange->AddItem(QString::fromStdString(name));
    lblPayClass = new QLabel("Pay Class:", tsDateRange);
    cmbPayClass = new ui::ComboBox(tsDateRange);
    cmbPayClass->setObjectName("cmbPayClass");
    lblNext = new QLabel("Next :", tsDateRange);
    edtNext = NumberField(tsDateRange, "edtNext");
    lblStartOn = new QLabel("Start on:", tsDateRange);
    dtpStart = new ui::DateTimePicker(ui::DateTimeKind::Date, tsDateRange);
    dtpStart->setObjectName("dtpStart");
    dtpEnd = new ui::DateTimePicker(ui::DateTimeKind::Date, tsDateRange);
    dtpEnd->setObjectName("dtpEnd");
    edtCount = NumberField(tsDateRange, "edtCount");
    cmbUnit = new ui::ComboBox(tsDateRange);
    cmbUnit->setObjectName("cmbUnit");
    for (const std::string& name : CountUnitNames()) cmbUnit->AddItem(QString::fromStdString(name));
    // No unit is chosen until a stored selection sets one.
    cmbUnit->SetItemIndex(-1);
    chkUntil = new QCheckBox("Until", tsDateRange);
    chkForward = new QCheckBox("Forward", tsDateRange);
    chkBackward = new QCheckBox("Backward", tsDateRange);

    auto* page = new QGridLayout(tsDateRange);
    page->addWidget(new QLabel("Range:", tsDateRange), 0, 0);
    page->addWidget(cmbRange, 0, 1, 1, 2);
    page->addWidget(lblPayClass, 1, 0);
    page->addWidget(cmbPayClass, 1, 1, 1, 2);
    page->addWidget(lblNext, 2, 0);
    page->addWidget(edtNext, 2, 1);
    page->addWidget(lblStartOn, 3, 0);
    page->addWidget(dtpStart, 3, 1);
    page->addWidget(dtpEnd, 3, 2);
    page->addWidget(chkUntil, 4, 0);
    page->addWidget(chkForward, 4, 1);
    page->addWidget(chkBackward, 4, 2);
    page->addWidget(edtCount, 5, 1);
    page->addWidget(cmbUnit, 5, 2);
    // The stretch row and column keep the controls packed at the top left of the page.
    page->setRowStretch(6, 1);
    page->setColumnStretch(3, 1);

    chkSaveAs = new QCheckBox("Save as:", this);
    chkSaveAs->setObjectName("chkSaveAs");
    edtName = new QLineEdit(this);
    edtName->setObjectName("edtName");
    // PROFILE_NAME `RepName` holds 40 characters.
    edtName->setMaxLength(40);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkSaveAs);
    bottom->addWidget(edtName, 1);
    bottom->addLayout(ButtonRow());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addLayout(bottom);
    resize(560, 400);

    ui::Connect(OK, &QPushButton::clicked, this, &TFRange::OKClick);
    ui::Connect(Cancel, &QPushButton::clicked, this, &TFRange::CancelClick);
    cmbRange->OnChange = [this] { ui::Guard([this] { cmbRangeChange(); }); };
    ui::Connect(chkUntil, &QCheckBox::clicked, this, &TFRange::chkUntilMouseDown);
    ui::Connect(chkForward, &QCheckBox::clicked, this, &TFRange::chkForwardMouseDown);
    ui::Connect(chkBackward, &QCheckBox::clicked, this, &TFRange::chkBackwardMouseDown);
}

TFRange::~TFRange() = default;

std::string TFRange::ToAngou(const std::string& userId) { return shared::ToAngou(userId); }

void TFRange::FormCreate() {
    // The scrambled login id is read first because every category load and the restrictions depend
    // on it.
    userId_ = shared::ScrambledLoginUserId(shared::LoginIdRead::Buffer10);
    for (TCategory category : {ctCostCenter, ctJobClass, ctPayClass, ctDepartment}) {
        const std::vector<std::string> items = LoadUserCategoryItems(userId_, category);
        FillList(category, items);
        // Pay-class items fill both the category list and the combo used by the pay-class range
        // kinds.
        if (category == ctPayClass)
            for (const std::string& item : items) cmbPayClass->AddItem(QString::fromStdString(item));
    }
    LoadUserFieldRestrictions();
    const rtl::TDateTime today = rtl::Date();
    dtpStart->SetDate(today);
    dtpEnd->SetDate(today);
    // Opens on the current pay period, with today as both dates and the first pay class chosen
    // when there is one; visibility is applied last, once the kind is set.
    cmbRange->SetItemIndex(rkCurrentPayPeriod);
    cmbPayClass->SetItemIndex(cmbPayClass->Count() > 0 ? 0 : -1);
    ApplyKindVisibility();
}

void TFRange::FormShow() {
    // A user with no department is warned and the dialog closes at once.
    if (ListDepartment->Count() == 0) {
        ui::MessageDlg("Sorry, There is no department to access", ui::mtWarning, {ui::mbOK});
        Close();
        return;
    }
    // When a stored selection is being edited, CheckSelectButtons is used instead of
    // CheckAllButtons, so the loaded list selections are kept.
    if (editing_)
        CheckSelectButtons();
    else
        CheckAllButtons();
}

TDateRange TFRange::PayPeriodDates(int offset, int payPeriod, rtl::TDateTime payStart) {
    // Today's date is the reference, so the same offset gives different periods on different days.
    return selection::PayPeriodDates(offset, payPeriod, payStart, rtl::Date());
}

void TFRange::LoadUserFieldRestrictions() { restrictions_.Load(userId_); }

void TFRange::OKClick() {
    // A name made only of spaces counts as empty, so Save as cannot be confirmed with it; without
    // Save as the name is not checked.
    if (chkSaveAs->isChecked() && rtl::Trim(edtName->text().toStdString()).empty()) {
        ui::ShowMessage("Profile name must be entered.");
        return;
    }
    SetModalResult(ui::mrOk);
}

void TFRange::CancelClick() { SetModalResult(ui::mrCancel); }

void TFRange::cmbRangeChange() {
    ApplyKindVisibility();
    // Any change of kind resets the pay class to the first item, or to none when the combo is
    // empty.
    cmbPayClass->SetItemIndex(cmbPayClass->Count() > 0 ? 0 : -1);
}

void TFRange::ApplyKindVisibility() {
    // RangeControlsFor decides, from the kind's index, which of the three groups of controls are
    // visible.
    const TRangeControls shown = RangeControlsFor(cmbRange->ItemIndex());
    lblPayClass->setVisible(shown.PayClass);
    cmbPayClass->setVisible(shown.PayClass);
    lblNext->setVisible(shown.Next);
    edtNext->setVisible(shown.Next);
    for (QWidget* control : std::initializer_list<QWidget*>{lblStartOn, dtpStart, dtpEnd, edtCount, cmbUnit, chkUntil,
                                                            chkForward, chkBackward})
        control->setVisible(shown.DateRange);
}

void TFRange::SetBox(QCheckBox* box) {
    // Makes the three boxes act as one choice: the clicked box ends checked and the others
    // unchecked. Because clicked fires after the toggle, clicking a checked box leaves it checked,
    // so the boxes cannot be cleared by a click.
    for (QCheckBox* other : {chkUntil, chkForward, chkBackward}) other->setChecked(other == box);
    ApplyBoxes();
}

void TFRange::ApplyBoxes() {
    // The end picker and the distance controls are enabled according to the combination of boxes.
    const TRangeBoxes boxes{chkUntil->isChecked(), chkForward->isChecked(), chkBackward->isChecked()};
    dtpEnd->setEnabled(boxes.EndPickerEnabled());
    edtCount->setEnabled(boxes.DistanceEnabled());
    cmbUnit->setEnabled(boxes.DistanceEnabled());
}

void TFRange::SelectComboByCode(ui::ComboBox& comboBox, const std::string& code) {
    const std::string wanted = rtl::Trim(code);
    // Defaults to the first item, or to -1 when the combo is empty; a blank or unmatched code
    // keeps that default. For example, items "A1 East" and "B2 West" with code " B2 " choose index
    // 1, and code "C3" chooses 0.
    int index = comboBox.Count() > 0 ? 0 : -1;
    if (!wanted.empty())
        for (int i = 0; i < comboBox.Count(); ++i)
            if (ItemCode(comboBox.Items(i).toStdString()) == wanted) {
                index = i;
                break;
            }
    comboBox.SetItemIndex(index);
}

TRangeChoices TFRange::Choices() const {
    TRangeChoices choices;
    for (int category = 0; category < kCodeCategories; ++category)
        choices.SelectedItems[category] = SelectedItems(category);
    choices.EmployeeItems = EmployeeDialog().Items();
    choices.SelectedEmployeeItems = EmployeeDialog().SelectedItems();
    choices.RangeKind = cmbRange->ItemIndex();
    // The pay-class text is recorded only when a pay class is chosen; otherwise the field keeps
    // its default.
    if (cmbPayClass->ItemIndex() >= 0) choices.PayClassItem = cmbPayClass->Text().toStdString();
    choices.Forward = chkForward->isChecked();
    choices.Backward = chkBackward->isChecked();
    choices.Until = chkUntil->isChecked();
    choices.CountUnit = cmbUnit->ItemIndex();
    choices.NextText = edtNext->text().toStdString();
    choices.DistanceText = edtCount->text().toStdString();
    choices.StartDate = dtpStart->Date();
    choices.EndDate = dtpEnd->Date();
    return choices;
}

TRangeSelection TFRange::BuildSelection(bool saveAs, const std::string& name) {
    // The record is built from a fresh snapshot of the controls together with the loaded
    // restrictions and the scrambled user id.
    return BuildSelectionRecord(Choices(), restrictions_, userId_, name);
}

void TFRange::CollectProfileEmployees(const TRangeSelection& selection, std::vector<std::string>& list) const {
    // Appends to the list without clearing it, so the caller's earlier entries are kept.
    for (const std::string& empNo : selection::CollectProfileEmployees(selection, restrictions_)) list.push_back(empNo);
}

void TFRange::ComputeDateRange(const TRangeSelection& selection, rtl::TDateTime& start, rtl::TDateTime& end) const {
    // The dates come from the stored selection and today's date, not from the pickers.
    const TDateRange range = selection::ComputeDateRange(selection, rtl::Date());
    start = range.Start;
    end = range.End;
}

bool TFRange::EditSelection(TRangeSelection& selection) {
    // Set before the lists are selected, so FormShow keeps these selections.
    editing_ = true;
    SelectListItems(selection.CostCenters, *ListCostCenter);
    SelectListItems(selection.Departments, *ListDepartment);
    SelectListItems(selection.JobClasses, *ListJobClass);
    SelectListItems(selection.PayClasses, *ListPayClass);
    cmbRange->SetItemIndex(selection.RangeKind);
    // The pay class is chosen after the range kind, so a reset that follows a change of kind
    // cannot overwrite it.
    SelectComboByCode(*cmbPayClass, selection.RangePayClass);
    chkForward->setChecked(selection.Forward);
    chkBackward->setChecked(selection.Backward);
    chkUntil->setChecked(selection.Until);
    // When no box is stored, the enabled state of the end picker and distance controls is left as
    // it was.
    if (selection.Until || selection.Forward || selection.Backward) ApplyBoxes();
    cmbUnit->SetItemIndex(selection.CountUnit);
    const QString count = QString::number(selection.Count);
    // One stored count serves two edits: for example, a count of 3 with rkNextWeeks shows "3" in
    // edtNext and empties edtCount, while a Date range kind shows it in edtCount.
    if (selection.RangeKind == rkNextPayPeriods || selection.RangeKind == rkNextWeeks) {
        edtNext->setText(count);
        edtCount->clear();
    } else {
        edtCount->setText(count);
        edtNext->clear();
    }
    dtpStart->SetDate(selection.StartDate);
    dtpEnd->SetDate(selection.EndDate);
    // Saving under a new name is not offered while editing; the rebuilt record keeps the stored
    // profile name.
    chkSaveAs->hide();
    edtName->hide();
    ApplyKindVisibility();
    // The selection is replaced only on OK; on Cancel it is left untouched, and the answer is true
    // either way.
    if (ShowModal() == ui::mrOk) selection = BuildSelection(true, selection.ProfileName);
    return true;
}

}  // namespace selection::full
