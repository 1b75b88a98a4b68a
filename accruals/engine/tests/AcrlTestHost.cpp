#include "accruals/engine/tests/AcrlTestHost.h"

#include "platform/rtl/DateTime.h"
#include "tools/fixture/Catalogue.h"

namespace accruals::testing {

namespace {

struct Binding {
    AcrlComponent component;
    const char* table;
    const char* index;
    bool linked;  // follows the working table's current employee
};

const Binding kBindings[] = {
    {AcrlComponent::tblAcrlPol, "ACCRUAL_POLICY", " 0 - POLPolicyName", false},
    {AcrlComponent::tblAcrlAppl, "ACCRUAL_APPLIED_PAY", " 0 - APPLPolicyName+APPLPayCode+APPLAppliedPayCode", false},
    {AcrlComponent::tblAcrlHoursReq, "ACCRUAL_HOURS_REQ", "", false},
    {AcrlComponent::tblAllEmpMaster, "EMP_MASTER", " 0 - EmpNo", false},
    {AcrlComponent::tblAcrlHist, "ACCRUAL_HISTORY", " 2 - EmpNo+HISTDate+HISTPayCode", true},
    {AcrlComponent::tblAcrlRules, "ACCRUAL_POLICY_RULES", " 0 - POLPolicyName+POLPaycode+RULECalcInterval", false},
    {AcrlComponent::tblEmpPolicy, "ACCRUAL_EMP_POLICY", " 0 - EmpNo", true},
    {AcrlComponent::tblEmpPolicyAll, "ACCRUAL_EMP_POLICY", " 0 - EmpNo", false},
    {AcrlComponent::tblDailyHours, "DLY_HOUR", " 0 - EmpNo+CalcDate+ShiftMode+SerialNo", true},
    {AcrlComponent::tblAcrlPayCode, "ACCRUAL_PAYCODES", " 0 - POLPolicyName+PAYPaycode", false},
    {AcrlComponent::tblAcrlPrev, "ACCRUAL_PREVIOUS", " 0 - EmpNo", true},
    {AcrlComponent::tbAcrlOptions, "ACCRUAL_OPTIONS", " 1 - OPTName", false},
    {AcrlComponent::tblMyAcrlDet, "ACCRUAL_DETAIL", " 1 - EmpNo+ADETPaycode", false},
    {AcrlComponent::tblHoursToAward, "ACCRUAL_AWARD_HOURS", " 3 - AWDPolicy+AWDPaycode", false},
    {AcrlComponent::tblRuleRepeat, "ACCRUAL_RULE_REP", " 0 - POLPolicyName+POLPaycode+RULEInterval", false},
    {AcrlComponent::tbIinactiveEmpl, "ACCRUAL_INACTIVE_EMP", " 1 - INAVStartDate", false},
    {AcrlComponent::tblNewFeatures, "ACCRUAL_NEW_FEATURES", " 0 - POLPolicyName+POLPaycode+NEWTypeOfEntry", false},
    {AcrlComponent::tblAccessFields, "ACCESS_FIELDS", " 0 - UserID+Field+FieldValue", false},
    {AcrlComponent::tblUsrDefinedFields, "USER_DEFINED_FIELDS", "", false},
    {AcrlComponent::tblEmpMaster, "ACCRUAL_EMP", " 0 - EmpNo", false},
    {AcrlComponent::tblNoIntervalHrs, "ACCRUAL_NO_INTERVAL", " 0 - EmpNo", false},
    {AcrlComponent::tbDailyAdd, "DLY_ADD", " 0 - EmpNo+CalcDate+ShiftMode+SerialNo", false},
};

}  // namespace

AcrlTestHost::AcrlTestHost() {
    for (const Binding& binding : kBindings) {
        auto table = std::make_unique<db::TtbTable>();
        table->SetDatabaseName(fixture::kDatabaseAlias);
        table->SetTableName(binding.table);
        table->SetIndexName(binding.index);
        if (binding.linked) {
            table->SetMasterSource(&dsEmpMaster);
            table->SetMasterFields("EmpNo");
        }
        if (binding.component == AcrlComponent::tblAcrlHist) table->SetFilterOptions(db::foCaseInsensitive);
        tables_[binding.component] = std::move(table);
    }
    dsEmpMaster.SetDataSet(tables_[AcrlComponent::tblEmpMaster].get());
}

AcrlTestHost::~AcrlTestHost() {
    // Details let go of their master before it goes.
    for (auto& [component, table] : tables_) table->Close();
}

db::TtbTable& AcrlTestHost::Component(AcrlComponent component) { return *tables_.at(component); }

void AcrlTestHost::GetHoursFormat(std::string& mask, double value) {
    mask = digit == 0 || value == 0 ? "0" : "0." + std::string(digit, '0');
}

int Day(int year, int month, int day) { return static_cast<int>(rtl::EncodeDate(year, month, day)); }

void AcrlLibTest::SetUp() { clockOverride_ = std::make_unique<rtl::ClockOverride>(clock); }

void AcrlLibTest::TearDown() {
    installation_.reset();
    clockOverride_.reset();
}

void AcrlLibTest::Install(const std::string& loginUser) {
    fixture::InstallationOptions options;
    options.loginUser = loginUser;
    // The accrual tables and the suite tables the library reads: a small dictionary keeps the tests quick.
    const fixture::Catalogue& catalogue = fixture::Catalogue::Instance();
    for (const db::TableLayout* table : catalogue.SectionTables("accruals")) options.tables.push_back(*table);
    for (const char* name : {"EMP_MASTER", "USER_DEFINED_FIELDS", "USER_DEFINED_NAMES", "ACCESS_FIELDS", "DLY_HOUR",
                             "DLY_ADD", "PAY_CODE", "ACCRUAL_DETAIL", "ACCRUAL_PAYCODES"})
        options.tables.push_back(catalogue.Table(name));
    installation_ = std::make_unique<fixture::Installation>(options);
}

void AcrlLibTest::AddEmployee(const std::string& empNo, const std::string& department, const std::string& costCenter,
                              int hireDate) {
    Table("EMP_MASTER")
        .Text("EmpNo", empNo)
        .Text("ShtName", "Emp " + empNo)
        .Text("DptNo", department)
        .Text("CstCenter", costCenter)
        .Day("HireDate", hireDate)
        .Post();
}

}  // namespace accruals::testing
