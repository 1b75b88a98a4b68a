/*
 * Implements the add-award dialog on AwardEntryDialog. FormShow fills the read-only policy, pay
 * code and rule from the award window's frame and the rules table, and sets both dates to today in
 * date mode. btnSaveClick checks the fields, refilters the award table to that rule, checks the
 * reference date and inserts the entry.
 */
#include "accruals/extdialogs/TfrmAddAward.h"

#include <QLineEdit>
#include <cmath>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AccrualFrame.h"
#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/AcrlRuleIdentifier.h"
#include "accruals/extdialogs/ExtDialogHost.h"
#include "accruals/extdialogs/TfrmAcrlAward.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Conversions.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/DateTimePicker.h"

namespace accruals {

std::string CurrentRuleIdentifier(const db::TtbTable& rules) {
    // The identifier depends on the current row and on that same row's POLWorkedType.
    return RuleIdentifierOfRow(rules, rules.FieldByName("POLWorkedType")->AsString());
}

TfrmAddAward::TfrmAddAward(TfrmAcrlAward& window) : AwardEntryDialog(window, "TfrmAddAward", "Add Award") {}

void TfrmAddAward::FormShow() {
    TAccrualDataModule& dm = window_.DataModule();
    edtPolicy->setText(QString::fromStdString(window_.Frame().SelectedPolicy()));
    edtPayCode->setText(QString::fromStdString(window_.Frame().SelectedPayCode()));
    edtRule->setText(QString::fromStdString(CurrentRuleIdentifier(dm.tblAcrlRules)));
    // In hours mode the date pickers are left as they are.
    if (!hoursMode_) {
        dtpStartDate->SetDate(rtl::Date());
        dtpEndDate->SetDate(rtl::Date());
    }
}

void TfrmAddAward::btnSaveClick() {
    // The checks stop at the first failure, each with its own message. The user date is required
    // only for date entries; both REQ values are required in either mode.
    if (!hoursMode_ && cbUserDate->Text().isEmpty()) return Refuse("You have to enter an user Date.");
    if (cbStartReq->Text().isEmpty() || cbEndReq->Text().isEmpty())
        return Refuse("You have to enter an Interval value [REQ].");
    if (hoursMode_ && (edtBegHours->text().isEmpty() || edtEndHours->text().isEmpty()))
        return Refuse("You have to enter an Interval Value.");

    TAccrualDataModule& dm = window_.DataModule();
    db::TtbTable& awards = dm.tblHoursToAward;
    // All date entries of a rule compare the same reference date.
    ExtDialogHost host(dm, window_.Frame());
    // Refilters the award table to the policy, pay code and rule shown, and the table stays
    // filtered that way after Save.
    AcrlLib(host).FilterRuleAwards(edtPolicy->text().toStdString(), edtPayCode->text().toStdString(),
                                   edtRule->text().toStdString());
    if (!awards.IsEmpty()) {
        // The filtered table's current row gives the rule's user date. A different date in the box
        // is refused, and an empty stored date lets any date pass.
        const std::string current = awards.FieldByName("AWDUserDate")->AsString();
        if (!current.empty() && current != cbUserDate->Text().toStdString())
            return Refuse("You have to select the same User Date. The current one is " + current + ".");
    }

    // The numbers are read before Insert, so if reading raises an error the table has not yet
    // entered insert.
    const Numbers numbers = ReadNumbers();
    awards.Insert();
    // The rule's POLWorkedType is copied into every new entry.
    awards.FieldByName("AWDMasterRuleType")->SetAsString(dm.tblAcrlRules.FieldByName("POLWorkedType")->AsString());
    WriteEntryFields(awards, numbers);
    awards.Post();
    // The dialog closes with mrOk only after Post.
    SetModalResult(ui::mrOk);
}

}  // namespace accruals
