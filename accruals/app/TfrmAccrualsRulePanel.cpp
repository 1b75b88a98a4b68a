// The policy page's rule panel: which grid shows the selected pay code's rules and with which titles, the
// rule identifier, the award rows of the current rule, the rule commands, and the "Save changes " button.
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "accruals/app/TfrmAccruals.h"
#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlRuleIdentifier.h"
#include "platform/db/FilterQuote.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/Canvas.h"
#include "platform/ui/dbcontrols/TDBEdit.h"
#include "platform/ui/dbcontrols/TDBGrid.h"

namespace accruals {
namespace {

// Walks the grid's columns in order and returns the first one bound to the field, or nullptr when
// no column shows it, so callers can skip a grid that lacks the field.
ui::TColumn* ColumnOf(ui::TDBGrid& grid, const std::string& field) {
    for (int i = 0; i < grid.Columns().Count(); ++i)
        if (grid.Columns()[i].FieldName() == field) return &grid.Columns()[i];
    return nullptr;
}

}  // namespace

// The policy type picks the groups: HoursWorked shows only the hours-worked group, and
// AdvancedCalc shows both groups. In each case `visible` applies only to one grid: the
// hours-worked grid for HoursWorked, the time-employed grid for AdvancedCalc. Any other type
// changes nothing.
void TfrmAccruals::ShowRuleGrid(bool visible) {
    const std::string type = PolicyLib().GetPolicyType(SelectedPolicy());
    if (type == "HoursWorked") {
        gbHoursWorkedRules->show();
        gbTimeEmployedRules->hide();
        grdHoursWorkedRules->setVisible(visible);
    } else if (type == "AdvancedCalc") {
        gbHoursWorkedRules->show();
        gbTimeEmployedRules->show();
        grdTimeEmployedRules->setVisible(visible);
    }
}

void TfrmAccruals::SetRuleGridLayout(bool interval) {
    // Kept for PaintRuleCell, which greys the award columns while this is false; update() below
    // repaints the cells with the new value.
    intervalLayout_ = interval;
    // Only the first column's caption depends on the layout, so the grid must have at least one
    // column.
    grdHoursWorkedRules->Columns()[0].Title().SetCaption(interval ? "Hours worked" : "Award Every");
    grdHoursWorkedRules->update();
}

// Custom drawing only for the award columns in the non-interval layout; every other cell keeps the
// grid's own painting.
void TfrmAccruals::PaintRuleCell(ui::Canvas& canvas, const QRect& rect, ui::TColumn& column, const QString& text) {
    // Without interval the award columns do not apply: their cells take the inactive-caption colour.
    if (intervalLayout_ || (column.FieldName() != "RULEAwardEvery" && column.FieldName() != "RULEAwardInterval"))
        return;
    // lighter(150) gives a colour 50% brighter than the inactive highlight, and the text sits 2
    // pixels in from the cell's top-left corner.
    canvas.BrushColor = palette().color(QPalette::Inactive, QPalette::Highlight).lighter(150);
    canvas.FillRect(rect);
    canvas.FontColor = palette().color(QPalette::Disabled, QPalette::Text);
    canvas.TextRect(rect, rect.left() + 2, rect.top() + 2, text);
}

void TfrmAccruals::SetHoursAwardedTitles(bool hoursToAward) {
    // Both grids carry the same caption; a grid with no RULEHoursAwarded column is left as it is.
    for (ui::TDBGrid* grid : {grdHoursWorkedRules, grdTimeEmployedRules})
        if (ui::TColumn* column = ColumnOf(*grid, "RULEHoursAwarded")) {
            column->Title().SetCaption(hoursToAward ? " Hours  to be Awarded" : "% of Hours worked");
            grid->update();
        }
}

std::string TfrmAccruals::CurrentRuleIdentifier() {
    db::TtbTable& rules = dm_.tblAcrlRules;
    // A closed or empty rules table has no current rule, so the identifier is empty rather than
    // read from a row.
    if (!rules.Active() || rules.IsEmpty()) return "";
    // The identifier is built from the rules table's current row, so it follows wherever that
    // table is positioned.
    return RuleIdentifierOfRow(rules, rules.FieldByName("POLWorkedType")->AsString());
}

void TfrmAccruals::FilterRuleAwardHours() {
    db::TtbTable& awards = dm_.tblHoursToAward;
    if (!awards.Active()) awards.Open();
    // The award rows are narrowed to the selected policy, pay code and current rule. Each value is
    // quoted for the filter text, and the rules table must already be on the wanted rule.
    awards.SetFilter(" AWDPolicy  = " + db::QuoteFilterValue(SelectedPolicy()) + " AND " +
                     " AWDPayCode = " + db::QuoteFilterValue(SelectedPayCode()) + " AND " +
                     " AWDRuleIdentifier = " + db::QuoteFilterValue(CurrentRuleIdentifier()));
    awards.SetFiltered(true);
}

void TfrmAccruals::AddRuleClick() {
    // A rule belongs to a pay code. With nothing selected the command does nothing; with only a
    // policy selected it beeps and explains.
    switch (CurrentSelection()) {
        case TreeSelection::None:
            return;
        case TreeSelection::Policy:
            ui::MessageBeep(ui::MB_ICONEXCLAMATION);
            ui::ErrorDlg("You must first select a policy and paycode before you can add a rule to the paycode.");
            return;
        case TreeSelection::PayCode:
            break;
    }
    RunAddRuleDialog();
    db::TtbTable& rules = dm_.tblAcrlRules;
    if (rules.Active()) {
        // After the dialog the rules are rewound and reread, so the grid also shows a rule the
        // dialog added.
        rules.First();
        rules.Refresh();
    }
}

void TfrmAccruals::EditRuleClick() {
    // Both tables the rule dialog works on are opened first if they are closed.
    for (db::TtbTable* table : {&dm_.tblAcrlRules, &dm_.tblAcrlInterval})
        if (!table->Active()) table->Open();
    RunEditRuleDialog();
    dm_.tblAcrlRules.Refresh();
}

void TfrmAccruals::DeleteRuleClick() {
    db::TtbTable& rules = dm_.tblAcrlRules;
    if (!rules.Active()) rules.Open();
    // A row with neither RULEFromInterval nor RULEAwardInterval filled counts as no rule at all.
    if (rules.FieldByName("RULEFromInterval")->AsString().empty() &&
        rules.FieldByName("RULEAwardInterval")->AsString().empty()) {
        ui::ShowMessage("There is no accrual rule to delete!");
        return;
    }
    // The box's closing activates the window again, and the activation's setup check moves the rules to
    // their first row: the rule deleted is the one that was current when the command was chosen.
    const db::TBookmark rule = rules.GetBookmark();
    const std::string identifier = CurrentRuleIdentifier();
    if (ui::MessageDlg("Are you sure you want to delete this accrual rule?", ui::mtConfirmation,
                       {ui::mbYes, ui::mbNo}) != ui::mrYes)
        return;
    rules.GotoBookmark(rule);
    // If the bookmarked row no longer exists, the position differs and nothing is deleted.
    if (rules.GetBookmark().record != rule.record) {
        ui::ShowMessage("There is no accrual rule to delete!");
        return;
    }
    rules.Delete();
    rules.Refresh();
    // The rows that hang off the rule are removed by the identifier taken before the box, because
    // the deleted row can no longer give it.
    PolicyRows().DeleteRuleRows(SelectedPolicy(), SelectedPayCode(), identifier);
}

void TfrmAccruals::RuleGridDblClick(const std::string& fieldName) {
    db::TtbTable& rules = dm_.tblAcrlRules;
    if (!rules.Active()) rules.Open();
    // An empty table gets a new row and the add dialog; otherwise the current row is put in edit
    // state for the edit dialog.
    const auto addOrEdit = [&] {
        if (rules.IsEmpty()) {
            rules.Insert();
            AddRuleClick();
        } else {
            rules.Edit();
            EditRuleClick();
        }
    };
    if (fieldName == "RULEHoursAwarded") {
        // While a new rule is still being inserted, a double-click on this column does nothing.
        if (rules.State() == db::TDataSetState::dsInsert) return;
        // A positive amount opens the rule dialog. Zero or less means the hours come from the
        // award table, so for example 8 opens the rule editor while 0 opens the award rows of this
        // rule.
        if (rules.IsEmpty() || rules.FieldByName("RULEHoursAwarded")->AsFloat() > 0) {
            addOrEdit();
            return;
        }
        FilterRuleAwardHours();
        RunAwardTableDialog();
        return;
    }
    if (fieldName == "RULERepeat") {
        // Only a rule repeated by "Time" has its own repeat dialog; any other value, or no rule,
        // goes to the rule dialog.
        if (rules.IsEmpty() || rules.FieldByName("RULERepeat")->AsString() != "Time") {
            addOrEdit();
            return;
        }
        RunRepeatDialog();
        return;
    }
    addOrEdit();
}

void TfrmAccruals::btnSaveClick() {
    db::TtbTable& pol = dm_.tblAcrlPol;
    // The date edits push their text into the record first, so the check below compares the values
    // just typed.
    dbedtEffectiveDate->UpdateRecord();
    dbedtTerminationDate->UpdateRecord();
    if (pol.Active() && !pol.IsEmpty() &&
        pol.FieldByName("POLTerminationDate")->AsDateTime() < pol.FieldByName("POLEffectiveDate")->AsDateTime()) {
        ui::MessageBeep(ui::MB_ICONEXCLAMATION);
        ui::ErrorDlg("The effective date must be earlier than the expiration date.");
        return;
    }
    try {
        // Only a policy row in edit state is posted; a closed or unchanged policy row is left
        // alone.
        if (pol.State() == db::TDataSetState::dsEdit) pol.Post();
        db::TtbTable& pay = dm_.tblAcrlPayCode;
        if (pay.Active() && !pay.IsEmpty()) {
            pay.Edit();
            // The starting-date type is written only when one of the three buttons is checked:
            // hire date gives 0, effective date 1, user-defined 2, turned into the stored value by
            // StartingDateValue.
            if (rbHireDate->isChecked() || rbEffectiveDate->isChecked() || rbUserDefined->isChecked())
                pay.FieldByName("PAYStartingDateType")
                    ->SetAsString(StartingDateValue(rbHireDate->isChecked()        ? 0
                                                    : rbEffectiveDate->isChecked() ? 1
                                                                                   : 2));
            pay.Post();
        }
    } catch (const std::exception&) {
        // A failed save leaves the hint labels and the award-type panel as they were.
        ui::ShowMessage("Error saving policy or paycode changes.");
        return;
    }
    // From here on the applied-hours hint counts as complete: both labels go back to black, and
    // the award-type handler runs again to refresh the panel.
    appliedHoursHintComplete_ = true;
    for (QLabel* label : {lblAppliedRequirements, lblAppliedPaycodes}) label->setStyleSheet("color: black");
    rgRuleAwardTypeClick();
}

}  // namespace accruals
