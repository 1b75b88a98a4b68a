/*
 * Fills the shared award-entry form from the current award row when the dialog activates. It then
 * moves the award table's cursor on to the entry that carries the edit mark, so Save and the close
 * handler work on that entry. Save copies the form into the row under the cursor, and closing,
 * saved or not, replaces the mark.
 */
#include "accruals/extdialogs/TfrmEditAward.h"

#include <QLineEdit>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/extdialogs/AwardEditMark.h"
#include "accruals/extdialogs/TfrmAcrlAward.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Conversions.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/DateTimePicker.h"

namespace accruals {
namespace {

QString FieldText(const db::TtbTable& table, const char* field) {
    return QString::fromStdString(table.FieldByName(field)->AsString());
}

// The stored comparison "= " reads back without its blank: choose the item it stands for.
void ShowComparison(ui::ComboBox& combo, const db::TtbTable& table, const char* field) {
    // Setting the text first keeps a stored value on show even when no item matches it.
    const QString value = FieldText(table, field).trimmed();
    combo.SetText(value);
    for (int i = 0; i < combo.Count(); ++i)
        if (combo.Items(i).trimmed() == value) combo.SetItemIndex(i);
}

QString NumberText(const db::TtbTable& table, const char* field) {
    // A stored 100 shows as 100, with no decimals.
    return QString::fromStdString(rtl::FloatToStr(table.FieldByName(field)->AsFloat()));
}

}  // namespace

TfrmEditAward::TfrmEditAward(TfrmAcrlAward& window) : AwardEntryDialog(window, "TfrmEditAward", "Edit Award") {}

void TfrmEditAward::FormActivate() {
    db::TtbTable& awards = window_.DataModule().tblHoursToAward;
    edtPolicy->setText(FieldText(awards, "AWDPolicy"));
    edtPayCode->setText(FieldText(awards, "AWDPayCode"));
    edtRule->setText(FieldText(awards, "AWDRuleIdentifier"));
    cbUserDate->SetText(FieldText(awards, "AWDUserDate"));
    ShowComparison(*cbStartReq, awards, "AWDStartDateReq");
    ShowComparison(*cbEndReq, awards, "AWDEndDateReq");
    dtpStartDate->SetDate(awards.FieldByName("AWDStartDate")->AsDateTime());
    dtpEndDate->SetDate(awards.FieldByName("AWDEndDate")->AsDateTime());
    cbConnector->SetText(FieldText(awards, "AWDConnector"));
    edtAward->setText(NumberText(awards, "AWDHoursToAward"));
    // The interval fields belong only to hours entries; date entries leave them as they are.
    if (hoursMode_) {
        edtBegHours->setText(NumberText(awards, "AWDBegHoursInterval"));
        edtEndHours->setText(NumberText(awards, "AWDEndHoursInterval"));
    }
    // This runs after the connector is set, so the end condition is enabled or disabled to match
    // it; for NONE it is disabled.
    cbConnectorChange();
    // The entry to edit is the one that carries the mark (the last one when none does).
    while (!CarriesAwardEditMark(awards, hoursMode_)) {
        awards.Next();
        if (awards.Eof()) break;
    }
}

void TfrmEditAward::btnSaveClick() {
    db::TtbTable& awards = window_.DataModule().tblHoursToAward;
    const Numbers numbers = ReadNumbers();
    // The numbers are read before Edit. Edit then overwrites the row on which the loop in
    // FormActivate left the cursor.
    awards.Edit();
    WriteEntryFields(awards, numbers);
    awards.Post();
    SetModalResult(ui::mrOk);
}

void TfrmEditAward::FormClose(ui::TCloseAction&) {
    // Saved or not, the entry is left with the replacement of its mark.
    ReplaceAwardEditMark(window_.DataModule().tblHoursToAward, hoursMode_);
}

}  // namespace accruals
