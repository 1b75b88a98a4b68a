/*
 * Binds each table component of the accrual suite to the same database and session, with its table
 * name, its index and the events before which string padding is switched on. The per-employee
 * tables follow the working set through EmpNo, so moving in that set moves their rows. Posting a
 * policy, pay code, rule or employee policy turns off the frame's recalculation. When a policy,
 * pay code or employee policy moves its start, the stored last calculations are forgotten and the
 * employee page's previous-calculation table is refreshed.
 */
#include "accruals/engine/AccrualDataModule.h"

#include "accruals/engine/AccrualFrame.h"
#include "accruals/engine/AcrlLogWriter.h"
#include "accruals/engine/AcrlRecordRules.h"
#include "accruals/engine/AcrlStartChanges.h"
#include "platform/db/FilterQuote.h"
#include "platform/db/StringPadding.h"
#include "platform/rtl/Conversions.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/ModalResult.h"

namespace accruals {
namespace {

constexpr const char* kDatabase = "Time & Attendance";
constexpr const char* kSession = "Btrieve";

// Events on which a component switches padding on.
enum PadEvent : unsigned {
    kOpen = 1,
    kClose = 2,
    kInsert = 4,
    kEdit = 8,
    kPost = 16,
    kCancel = 32,
    kDelete = 64,
    kScroll = 128,
};
// Every event except close and cancel: 1+4+8+16+64+128 = 221.
constexpr unsigned kPadUsual = kOpen | kInsert | kEdit | kPost | kDelete | kScroll;

// The padding list: table name and flag, in order; the last match decides.
struct PaddingEntry {
    // Compared exactly against the component's table name, so case and spelling must match.
    const char* tableName;
    bool padded;
};
// Several entries may share a name; a later one overrides an earlier one because the lookup keeps
// scanning to the end.
constexpr PaddingEntry kPaddingList[] = {{"DEPARTMENT", true},   {"ACRLDET", true},    {"ACRLHIST", true},
                                         {"ACCESS_DEPT", false}, {"EMP_MASTER", true}, {"THEEND", true}};

}  // namespace

TAccrualDataModule::TAccrualDataModule() {
    // The events leave out post, so the BeforePost handler set two lines down is the only one this
    // table has. Any handler assigned after Bind replaces the one Bind set for that event.
    Bind(tblAcrlPol, dsAcrlPol, "ACCRUAL_POLICY", " 0 - POLPolicyName", kOpen | kInsert | kEdit | kDelete | kScroll);
    tblAcrlPol.AfterEdit = [this](db::TtbTable& t) { tblAcrlPolAfterEdit(t); };
    tblAcrlPol.BeforePost = [this](db::TtbTable& t) { tblAcrlPolBeforePost(t); };
    Bind(tblAcrlAppl, dsAcrlAppl, "ACCRUAL_APPLIED_PAY", " 0 - APPLPolicyName+APPLPayCode+APPLAppliedPayCode",
         kPadUsual);
    Bind(tblPayCode, dsPayCode, "PAY_CODE", "", 0);
    Bind(tblAcrlHoursReq, dsAcrlHoursReq, "ACCRUAL_HOURS_REQ", "", 0);
    Bind(tblAllEmpMaster, dsAllEmpMaster, "EMP_MASTER", " 0 - EmpNo", kPadUsual);
    // Filtering is switched on with no filter text, so only the record handler decides, and it
    // accepts every row.
    tblAllEmpMaster.SetFiltered(true);
    tblAllEmpMaster.OnFilterRecord = [this](db::TtbTable& t, bool& accept) { tblAllEmpMasterFilterRecord(t, accept); };

    // The working set, master of the per-employee components.
    Bind(tblEmpMaster, dsEmpMaster, "ACCRUAL_EMP", " 0 - EmpNo", kPadUsual);
    // Shares the all-employees handler, which accepts every row.
    tblEmpMaster.OnFilterRecord = [this](db::TtbTable& t, bool& accept) { tblAllEmpMasterFilterRecord(t, accept); };

    Bind(tblAcrlDet, dsAcrlDet, "ACCRUAL_DETAIL", " 1 - EmpNo+ADETPaycode", kPadUsual);
    // With close and cancel added, padding is set before all eight events.
    Bind(tblAcrlHist, dsAcrlHist, "ACCRUAL_HISTORY", " 2 - EmpNo+HISTDate+HISTPayCode", kPadUsual | kClose | kCancel);
    tblAcrlHist.SetFilterOptions(db::foCaseInsensitive);
    Bind(tblEmpPolicy, dsEmpPolicy, "ACCRUAL_EMP_POLICY", " 0 - EmpNo", 0);
    tblEmpPolicy.BeforePost = [this](db::TtbTable& t) { tblEmpPolicyBeforePost(t); };
    Bind(tblDailyHours, dsDailyHours, "DLY_HOUR", " 0 - EmpNo+CalcDate+ShiftMode+SerialNo", 0);
    Bind(tblAcrlPrev, dsAcrlPrev, "ACCRUAL_PREVIOUS", " 0 - EmpNo", 0);
    // Each detail shows only the rows whose EmpNo matches the current working-set row.
    for (db::TtbTable* detail : {&tblAcrlDet, &tblAcrlHist, &tblEmpPolicy, &tblDailyHours, &tblAcrlPrev}) {
        detail->SetMasterSource(&dsEmpMaster);
        detail->SetMasterFields("EmpNo");
    }

    // Post is left out so that the pay-code handler below is not replaced by the padding handler.
    Bind(tblAcrlPayCode, dsAcrlPayCode, "ACCRUAL_PAYCODES", " 0 - POLPolicyName+PAYPaycode",
         kOpen | kClose | kInsert | kEdit | kCancel | kDelete | kScroll);
    tblAcrlPayCode.BeforePost = [this](db::TtbTable& t) { tblAcrlPayCodeBeforePost(t); };
    // The rules name the pay codes' source as master without master fields: no link.
    Bind(tblAcrlRules, dsAcrlRules, "ACCRUAL_POLICY_RULES", " 0 - POLPolicyName+POLPaycode+RULECalcInterval",
         kOpen | kClose | kInsert | kEdit | kDelete | kScroll);
    // With no master fields, this source does not restrict which rule rows are shown.
    tblAcrlRules.SetMasterSource(&dsAcrlPayCode);
    tblAcrlRules.AfterInsert = [this](db::TtbTable& t) { tblAcrlRulesAfterInsert(t); };
    tblAcrlRules.BeforePost = [this](db::TtbTable& t) { tblAcrlRulesBeforePost(t); };
    Bind(tblAcrlInterval, dsAcrlInterval, "ACCRUAL_INTERVAL", " 0 - INTDescription", kPadUsual | kClose | kCancel);
    Bind(tblEmpPolicyAll, dsEmpPolicyAll, "ACCRUAL_EMP_POLICY", " 0 - EmpNo", 0);
    tblEmpPolicyAll.BeforePost = [this](db::TtbTable& t) { tblEmpPolicyBeforePost(t); };
    Bind(tblNonWorkedPayCode, dsNonWorkedPayCode, "PAY_CODE", "", 0);
    tblNonWorkedPayCode.SetFilter("PayType = 1");
    tblNonWorkedPayCode.SetFiltered(true);
    Bind(tbAcrlOptions, dsAcrlOptions, "ACCRUAL_OPTIONS", " 1 - OPTName", 0);
    Bind(tblMyAcrlDet, dtsMyAcrlDet, "ACCRUAL_DETAIL", " 1 - EmpNo+ADETPaycode", kPadUsual);
    dtsMyAcrlDet.SetDataSet(&tblAcrlDet);  // the second view's source shows the linked balances
    Bind(tblMyAcrlRules, dsMyAcrlRules, "ACCRUAL_POLICY_RULES", " 2 - POLPolicyName+POLPaycode", 0);
    Bind(tblHoursToAward, dsHoursToAward, "ACCRUAL_AWARD_HOURS", " 3 - AWDPolicy+AWDPaycode", 0);
    Bind(tblRuleRepeat, dsRuleRepeat, "ACCRUAL_RULE_REP", " 0 - POLPolicyName+POLPaycode+RULEInterval", 0);
    Bind(tbIinactiveEmpl, dsInactiveEmpl, "ACCRUAL_INACTIVE_EMP", " 1 - INAVStartDate", 0);
    Bind(tblNewFeatures, dsNewFeatures, "ACCRUAL_NEW_FEATURES", " 0 - POLPolicyName+POLPaycode+NEWTypeOfEntry", 0);
    Bind(tblAccessFields, dsAccessFields, "ACCESS_FIELDS", " 0 - UserID+Field+FieldValue", 0);
    Bind(tblUsrDefinedFields, dtsUsrDefinedFields, "USER_DEFINED_FIELDS", "", 0);
    // Bind attached this source to its table; here it is detached again and shows no data set.
    dtsUsrDefinedFields.SetDataSet(nullptr);
    Bind(tblNoIntervalHrs, dsNoIntervalHrs, "ACCRUAL_NO_INTERVAL", " 0 - EmpNo", 0);
    // The calculation's payment rows of non-used hours: in the session of every other table the calculation
    // writes, so that they commit and are undone with the rest of the employee's rows.
    Bind(tbDailyAdd, dsDailyAdd, "DLY_ADD", " 0 - EmpNo+CalcDate+ShiftMode+SerialNo", 0);
    Bind(tblSchedule, dsSchedule, "ACCRUAL_SCHEDULE", "", 0);
    Bind(tbAutoLauch, dsAutoLauch, "sch_rptsel", " 0 - StartWeek+StartTime+Program", 0);
    // Runs only after every component is bound and linked.
    AccrualDataModuleCreate();
}

// The working set is closed last, after every table that names its source as master.
TAccrualDataModule::~TAccrualDataModule() {
    // Details first, so that no link outlives its master's source.
    for (db::TtbTable* table :
         {&tblAcrlDet, &tblAcrlHist, &tblEmpPolicy, &tblDailyHours, &tblAcrlPrev, &tblAcrlRules, &tblEmpMaster})
        if (table->Active()) table->Close();
}

// Used for every component in the constructor. It sets only the handlers whose bit is set and
// leaves every other event's handler as it was.
void TAccrualDataModule::Bind(db::TtbTable& table, db::TDataSource& source, const char* tableName,
                              const char* indexName, unsigned paddingEvents) {
    table.SetDatabaseName(kDatabase);
    table.SetSessionName(kSession);
    table.SetTableName(tableName);
    // An empty index name leaves the component's index unset.
    if (*indexName) table.SetIndexName(indexName);
    source.SetDataSet(&table);
    // The handler ignores the table it is given and always switches padding on globally.
    const auto pad = [this](db::TtbTable& t) { StringPaddedSpacesTrue(t); };
    if (paddingEvents & kOpen) table.BeforeOpen = pad;
    if (paddingEvents & kClose) table.BeforeClose = pad;
    if (paddingEvents & kInsert) table.BeforeInsert = pad;
    if (paddingEvents & kEdit) table.BeforeEdit = pad;
    if (paddingEvents & kPost) table.BeforePost = pad;
    if (paddingEvents & kCancel) table.BeforeCancel = pad;
    if (paddingEvents & kDelete) table.BeforeDelete = pad;
    if (paddingEvents & kScroll) table.BeforeScroll = pad;
}

void TAccrualDataModule::StringPaddedSpacesTrue(db::TtbTable&) { db::SetStringPaddedSpaces(true); }

void TAccrualDataModule::StringPaddedSpacesFalse(db::TtbTable&) { db::SetStringPaddedSpaces(false); }

// Returns the padding it applied. For "EMP_MASTER" the list gives true, and for "ACCESS_DEPT"
// false. A name missing from the list, such as "ACCRUAL_DETAIL", beeps, shows an error box and
// pads anyway, returning true.
bool TAccrualDataModule::SetStringPaddedSpaces(db::TtbTable& dataSet) {
    const PaddingEntry* match = nullptr;
    for (const PaddingEntry& entry : kPaddingList)
        if (dataSet.TableName() == entry.tableName) match = &entry;
    if (!match) {
        ui::MessageBeep(ui::MB_ICONEXCLAMATION);
        ui::MessageDlg("Warning from SetStringPaddedSpaces.Tablename not found: <" + dataSet.TableName() + ">",
                       ui::mtError, {ui::mbOK});
        db::SetStringPaddedSpaces(true);
        return true;
    }
    db::SetStringPaddedSpaces(match->padded);
    return match->padded;
}

// Has no effect on which rows appear: every record is accepted, and padding is switched on as a
// side effect.
void TAccrualDataModule::tblAllEmpMasterFilterRecord(db::TtbTable&, bool& accept) {
    db::SetStringPaddedSpaces(true);
    accept = true;
}

// Does nothing when no frame is attached.
void TAccrualDataModule::EnableRecalculate(bool enabled) {
    if (frame_) frame_->EnableRecalculate(enabled);
}

// Computes the rule's sort key from its from-time and the length of its interval unit, and
// normalises the repeat field before the row is stored.
void TAccrualDataModule::tblAcrlRulesBeforePost(db::TtbTable& dataSet) {
    db::SetStringPaddedSpaces(true);
    int daysPerUnit = 0;

    // The interval row of the rule's unit, found by filter as the program always did.
    if (!tblAcrlInterval.Active()) tblAcrlInterval.Open();
    const std::string unit = dataSet.FieldByName("RULEFromInterval")->AsString();
    tblAcrlInterval.SetFilter("INTDescription = " + db::QuoteFilterValue(unit));
    tblAcrlInterval.SetFiltered(true);
    tblAcrlInterval.First();
    // If no interval row matches the unit, daysPerUnit stays 0 and is passed to RuleSortKey as 0.
    if (!tblAcrlInterval.Eof())
        daysPerUnit = DaysPerUnit(tblAcrlInterval.FieldByName("INTQuantity")->AsInteger(),
                                  tblAcrlInterval.FieldByName("INTIntervalType")->AsString());

    db::TField* repeat = dataSet.FieldByName("RULERepeat");
    const std::string newRepeat = RuleRepeat(dataSet.FieldByName("RULEAwardRule")->AsString(), repeat->AsString());
    // The field is written only when the value changes.
    if (newRepeat != repeat->AsString()) repeat->SetAsString(newRepeat);

    // An empty filter with filtering still on shows every interval row to later users of this
    // table.
    tblAcrlInterval.SetFilter("");  // filtering stays switched on

    const double fromTime = dataSet.FieldByName("RULEFromTime")->AsFloat();
    const std::optional<int> key = RuleSortKey(fromTime, daysPerUnit);
    // The key is the value stored in the field the rules' index sorts on.
    if (key) {
        dataSet.FieldByName("RULECalcInterval")->SetAsInteger(*key);
    } else {
        // The row is still posted. It gets the fixed key 32767, and a warning is logged when a log
        // writer is attached.
        ui::MessageDlg("Intervals at or beyond 89 years may not be diplayed in the correct sort order.", ui::mtWarning,
                       {ui::mbOK});
        if (log_)
            log_->AddEntry('W', 32768,
                           "Interval too long. <" + std::to_string(daysPerUnit) + "><" +
                               dataSet.FieldByName("RULEFromTime")->AsString() + ">");
        dataSet.FieldByName("RULECalcInterval")->SetAsInteger(32767);
    }
    // Any posted rule change disables recalculation until something enables it again.
    EnableRecalculate(false);
}

// A new rule starts with 10000 as both its maximum balance and its maximum carry-over.
void TAccrualDataModule::tblAcrlRulesAfterInsert(db::TtbTable& dataSet) {
    dataSet.FieldByName("RULEMaxBalance")->SetAsFloat(10000);
    dataSet.FieldByName("RULEMaxCarryOver")->SetAsFloat(10000);
}

// Checks the five duplicate pay-code fields. A repeated code only brings up an error box; the edit
// goes on.
void TAccrualDataModule::tblAcrlPolAfterEdit(db::TtbTable& dataSet) {
    std::vector<std::string> codes;
    for (int n = 1; n <= 5; ++n) codes.push_back(dataSet.FieldByName("POLDupePayCode" + std::to_string(n))->AsString());
    if (!PayCodesDistinct(codes)) ui::MessageDlg("Duplication paycode not allowed.", ui::mtError, {ui::mbOK});
}

// Padding is set here because this handler replaces the padding handler for post.
void TAccrualDataModule::tblAcrlPolBeforePost(db::TtbTable& dataSet) {
    db::SetStringPaddedSpaces(true);
    // Only when the policy's start moves are the last calculations of every employee under this
    // policy dropped.
    if (MovesStart(dataSet, kPolicyStart)) {
        ForgetLastCalculationsOfPolicy(dataSet, dataSet.FieldByName("POLPolicyName")->AsString());
        LastCalculationsForgotten();
    }
    EnableRecalculate(false);
}

void TAccrualDataModule::tblAcrlPayCodeBeforePost(db::TtbTable& dataSet) {
    db::SetStringPaddedSpaces(true);
    // Same as for policies, but the check is for a moved pay-code start, and the policy is taken
    // from the pay-code row's POLPolicyName.
    if (MovesStart(dataSet, kPayCodeStart)) {
        ForgetLastCalculationsOfPolicy(dataSet, dataSet.FieldByName("POLPolicyName")->AsString());
        LastCalculationsForgotten();
    }
    EnableRecalculate(false);
}

// Serves both employee-policy components. It switches no padding and does nothing unless the
// employee's start moves; then only that employee's last calculation is dropped. Unlike the other
// handlers here, it leaves recalculation enabled.
void TAccrualDataModule::tblEmpPolicyBeforePost(db::TtbTable& dataSet) {
    if (!MovesStart(dataSet, kEmployeeStart)) return;
    ForgetLastCalculation(dataSet, dataSet.FieldByName("EmpNo")->AsString());
    LastCalculationsForgotten();
}

void TAccrualDataModule::LastCalculationsForgotten() {
    // The employee page's "Last Updated" shows the row no longer stored.
    if (tblAcrlPrev.Active() && tblAcrlPrev.State() == db::TDataSetState::dsBrowse) tblAcrlPrev.Refresh();
}

}  // namespace accruals
