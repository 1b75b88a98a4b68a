/*
 * Builds the two rule layouts of the add-rule and edit-rule dialogs as grids of label and control
 * pairs bound to the rules data source, and stacks them in one place with the time-employed group
 * on top. Several controls of the two layouts bind the same fields (award every, award interval,
 * one-time bonus, hours awarded, carry over, qualify, balance), so both show one row's values.
 * ShowLayout chooses what is visible. ApplyAwardRule and ApplyScriptFile enable, disable and clear
 * fields after a choice, and BeginChoice enters edit state without losing the choice. Double
 * clicks on either hours-awarded edit go through the event filter to the caller's handlers.
 */
#include "accruals/policydialogs/RuleFieldsPanel.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStackedLayout>

#include "platform/db/TDataSource.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/ui/Guard.h"
#include "platform/ui/controls/PictureEdit.h"
#include "platform/ui/dbcontrols/TDBComboBox.h"
#include "platform/ui/dbcontrols/TDBEdit.h"

namespace accruals {
namespace {

// Shared by the hours-worked and time-employed award-interval lists and the from-interval list.
constexpr std::initializer_list<const char*> kIntervals = {"BiWeeks",    "Days",  "Months", "Quarters",
                                                           "SemiAnnual", "Weeks", "Years"};

// The edit is created without a parent; adding it to a grid later reparents it to the group box.
ui::TDBEdit* Edit(db::TDataSource& source, const char* field) {
    auto* edit = new ui::TDBEdit;
    edit->SetDataSource(&source);
    edit->SetDataField(field);
    return edit;
}

// A drop-down list, so only the given items can be chosen. The items are added before the field is
// bound.
ui::TDBComboBox* List(db::TDataSource& source, const char* field, std::initializer_list<const char*> items) {
    auto* box = new ui::TDBComboBox(nullptr, ui::ComboStyle::DropDownList);
    for (const char* item : items) box->AddItem(item);
    box->SetDataSource(&source);
    box->SetDataField(field);
    return box;
}

// Adds a row of label and control to a two-column grid of pairs.
void Pair(QGridLayout& grid, int index, QLabel* label, QWidget* control) {
    // Two pairs per grid row. For example, index 0 fills row 0, columns 0 and 1; index 5 gives row
    // 2, columns 2 and 3.
    const int row = index / 2, column = (index % 2) * 2;
    label->setBuddy(control);
    grid.addWidget(label, row, column);
    grid.addWidget(control, row, column + 1);
}

// Only a browsing table is switched to edit; a row already in edit or insert state is left as it
// is, so callers may call this repeatedly.
void EnsureEditing(db::TtbTable& table) {
    if (table.State() == db::TDataSetState::dsBrowse) table.Edit();
}

}  // namespace

RuleFieldsPanel::RuleFieldsPanel(db::TDataSource& rules, QWidget* parent) : QWidget(parent), rules_(rules) {
    gbHoursWorked = new QGroupBox("Accrual Rule");
    auto* hw = new QGridLayout(gbHoursWorked);
    lblHoursWorked = new QLabel("Hours worked");
    dbeHoursWorked = Edit(rules, "RULEHoursWorked");
    dbeOneTimeBonus = Edit(rules, "RULEOneTimeBonus");
    lblHoursAwarded = new QLabel(" Hours  to be Awarded");
    lblPercentHoursWorked = new QLabel("% of Hours worked");
    dbeHoursAwarded = Edit(rules, "RULEHoursAwarded");
    lblAwardEvery = new QLabel("Award Every");
    dbeAwardEvery = Edit(rules, "RULEAwardEvery");
    lblAwardInterval = new QLabel("Award Every Interval");
    dbcAwardInterval = List(rules, "RULEAwardInterval", kIntervals);
    dbeMaxCarryOver = Edit(rules, "RULEMaxCarryOver");
    dbeHoursToQualify = Edit(rules, "RULEHoursToQualify");
    dbeMaxBalance = Edit(rules, "RULEMaxBalance");
    dbcScriptFile = List(rules, "RULEScriptFile", {"Interval", "No Interval"});
    Pair(*hw, 0, new QLabel("Type of Rules "), dbcScriptFile);
    Pair(*hw, 1, lblHoursWorked, dbeHoursWorked);
    Pair(*hw, 2, new QLabel("One Time Bonus"), dbeOneTimeBonus);
    // The two titles share a place; the caller shows one of them.
    auto* awardedTitles = new QWidget;
    auto* titles = new QStackedLayout(awardedTitles);
    titles->setStackingMode(QStackedLayout::StackAll);
    titles->addWidget(lblHoursAwarded);
    titles->addWidget(lblPercentHoursWorked);
    // Row 1, column 2 is the slot of pair index 3 (3 / 2 = 1, (3 % 2) * 2 = 2), taken by hand here
    // because its label is the stack of two titles.
    hw->addWidget(awardedTitles, 1, 2);
    hw->addWidget(dbeHoursAwarded, 1, 3);
    Pair(*hw, 4, lblAwardEvery, dbeAwardEvery);
    Pair(*hw, 5, lblAwardInterval, dbcAwardInterval);
    Pair(*hw, 6, new QLabel("Max Carry Over"), dbeMaxCarryOver);
    Pair(*hw, 7, new QLabel("Applied Hours to Qualify"), dbeHoursToQualify);
    Pair(*hw, 8, new QLabel("Max Balance Allowed"), dbeMaxBalance);
    // An empty stretching row below the last pair keeps the pairs at the top of the group.
    hw->setRowStretch(hw->rowCount(), 1);

    gbTimeEmployed = new QGroupBox("Accrual Rule");
    gbTimeEmployed->setAutoFillBackground(true);  // covers the hours-worked group
    auto* te = new QGridLayout(gbTimeEmployed);
    dbeFromTime = Edit(rules, "RULEFromTime");
    dbcFromInterval = List(rules, "RULEFromInterval", kIntervals);
    dbcAwardRule = List(rules, "RULEAwardRule", {"Date", "User Date"});
    dbcFromDate = List(rules, "RULEFromDate", {"Hire", "Effective"});
    mskUserDate = new ui::PictureEdit("MM/DD");
    dbeTEAwardEvery = Edit(rules, "RULEAwardEvery");
    dbcTEAwardInterval = List(rules, "RULEAwardInterval", kIntervals);
    dbcRepeat = List(rules, "RULERepeat", {"Yes", "No", "Time"});
    dbeTEOneTimeBonus = Edit(rules, "RULEOneTimeBonus");
    lblTEHoursAwarded = new QLabel(" Hours  to be Awarded");
    lblTEPercentHoursWorked = new QLabel("% of Hours worked");
    dbeTEHoursAwarded = Edit(rules, "RULEHoursAwarded");
    dbeTEMaxCarryOver = Edit(rules, "RULEMaxCarryOver");
    dbeTEHoursToQualify = Edit(rules, "RULEHoursToQualify");
    dbeTEMaxBalance = Edit(rules, "RULEMaxBalance");
    Pair(*te, 0, new QLabel("From Time"), dbeFromTime);
    Pair(*te, 1, new QLabel("From Interval"), dbcFromInterval);
    Pair(*te, 2, new QLabel("Award Rule"), dbcAwardRule);
    Pair(*te, 3, new QLabel("From Date"), dbcFromDate);
    Pair(*te, 4, new QLabel("Date"), mskUserDate);
    Pair(*te, 5, new QLabel("Repeat"), dbcRepeat);
    Pair(*te, 6, new QLabel("Award Every"), dbeTEAwardEvery);
    Pair(*te, 7, new QLabel("Award Interval"), dbcTEAwardInterval);
    Pair(*te, 8, new QLabel("One Time Bonus"), dbeTEOneTimeBonus);
    auto* teTitles = new QWidget;
    auto* teTitleLayout = new QStackedLayout(teTitles);
    teTitleLayout->setStackingMode(QStackedLayout::StackAll);
    teTitleLayout->addWidget(lblTEHoursAwarded);
    teTitleLayout->addWidget(lblTEPercentHoursWorked);
    te->addWidget(teTitles, 4, 2);
    te->addWidget(dbeTEHoursAwarded, 4, 3);
    Pair(*te, 10, new QLabel("Max Carry Over"), dbeTEMaxCarryOver);
    Pair(*te, 11, new QLabel("Applied Hours to Qualify"), dbeTEHoursToQualify);
    Pair(*te, 12, new QLabel("Max Balance Allowed"), dbeTEMaxBalance);
    te->setRowStretch(te->rowCount(), 1);

    // With StackAll every child stays visible, so the time-employed group lies over the
    // hours-worked one. Its filled background hides what lies beneath it, and ShowLayout hides it
    // to reveal the other.
    auto* stack = new QStackedLayout(this);
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->addWidget(gbHoursWorked);
    stack->addWidget(gbTimeEmployed);
    stack->setCurrentWidget(gbTimeEmployed);

    dbeHoursAwarded->installEventFilter(this);
    dbeTEHoursAwarded->installEventFilter(this);
    // Starts with the hours-worked group alone and the hours titles shown.
    ShowLayout("HoursWorked", true);
}

// Assumes the data source has a data set bound.
db::TtbTable& RuleFieldsPanel::Rules() const { return *rules_.DataSet(); }

void RuleFieldsPanel::ShowLayout(const std::string& policyType, bool hoursToAward) {
    // Only the exact text "AdvancedCalc" selects the time-employed layout; any other type, empty
    // included, shows the hours-worked group.
    timeEmployed_ = policyType == "AdvancedCalc";
    // The hours-worked group stays visible in both cases because the time-employed group covers it
    // when shown.
    gbHoursWorked->setVisible(true);
    gbTimeEmployed->setVisible(timeEmployed_);
    if (timeEmployed_) gbTimeEmployed->raise();
    // Both layouts switch titles together, so whichever layout is shown carries the same title.
    for (QLabel* label : {lblHoursAwarded, lblTEHoursAwarded}) label->setVisible(hoursToAward);
    for (QLabel* label : {lblPercentHoursWorked, lblTEPercentHoursWorked}) label->setVisible(!hoursToAward);
}

void RuleFieldsPanel::ApplyAwardRule(bool chosen) {
    // With chosen false only the enabled states change and nothing is written or cleared, which
    // suits showing a stored row.
    const bool date = dbcAwardRule->Text() == "Date";
    if (date && chosen) {
        db::TtbTable& rules = Rules();
        // The row must be in edit or insert state before its fields are cleared.
        EnsureEditing(rules);
        for (const char* field : {"RULEAwardEvery", "RULEFromDate", "RULEAwardInterval"})
            rules.FieldByName(field)->Clear();
    }
    // Any text other than "Date" and "User Date", empty included, clears nothing.
    if (!date && chosen && dbcAwardRule->Text() == "User Date") mskUserDate->Clear();
    for (QWidget* control : std::initializer_list<QWidget*>{dbeTEAwardEvery, dbcFromDate, dbcTEAwardInterval})
        control->setEnabled(!date);
    mskUserDate->setEnabled(date);
}

void RuleFieldsPanel::ApplyScriptFile(bool writeFields, bool writeAwardEvery) {
    const bool noInterval = dbcScriptFile->Text() == "No Interval";
    lblHoursWorked->setText(noInterval ? "Award Every" : "Hours worked");
    for (QWidget* control :
         std::initializer_list<QWidget*>{dbeAwardEvery, dbcAwardInterval, lblAwardEvery, lblAwardInterval})
        control->setEnabled(!noInterval);
    // Only "No Interval" goes further; for any other choice the stored values are kept.
    if (!noInterval) return;
    db::TtbTable& rules = Rules();
    // Each field is written only when it holds a value, so showing a row that already matches
    // never puts the table into edit state.
    if (writeFields && !rules.FieldByName("RULEAwardInterval")->AsString().empty()) {
        EnsureEditing(rules);
        rules.FieldByName("RULEAwardInterval")->SetAsString("");
    }
    if (writeAwardEvery && rules.FieldByName("RULEAwardEvery")->AsFloat() != 0) {
        EnsureEditing(rules);
        rules.FieldByName("RULEAwardEvery")->Clear();
    }
    // The controls are emptied even when nothing was written, so they show "No Interval"'s empty
    // values.
    dbeAwardEvery->setText("");
    dbcAwardInterval->SetText("");
}

void RuleFieldsPanel::BeginChoice(ui::ComboBox& box) {
    const QString chosen = box.Text();
    EnsureEditing(Rules());
    // Compared first so the text is written back only when entering edit state actually changed
    // it.
    if (box.Text() != chosen) box.SetText(chosen);
}

void RuleFieldsPanel::SetItems(ui::ComboBox& box, std::initializer_list<const char*> items) {
    const QString shown = box.Text();
    // Clear drops the shown text with the items; the saved text is put back after the new items
    // are added.
    box.Clear();
    for (const char* item : items) box.AddItem(item);
    box.SetText(shown);
}

bool RuleFieldsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        // Only the two hours-awarded edits have this filter, so anything that is not the
        // time-employed edit is the hours-worked one.
        const auto& handler =
            watched == dbeTEHoursAwarded ? OnTimeEmployedHoursAwardedDblClick : OnHoursWorkedHoursAwardedDblClick;
        if (handler) ui::Guard(handler);
        // The double click is swallowed even when no handler is set, so the edit's own
        // double-click behaviour never runs.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace accruals
