// The logged-in user, the work table ACCRUAL_EMP and the working set of employees the user may see, and the
// copy of the benefit pay codes into the employee master.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/AcrlLibSupport.h"
#include "platform/db/EDatabaseError.h"
#include "platform/rtl/StringUtils.h"
#include "platform/win/IniFile.h"
#include "platform/win/Paths.h"
#include "shared/UserIdScramble.h"
#include "shared/ddf/DDFTable.h"

namespace accruals {

using namespace detail;

namespace {

// Whether this file exists decides if EnsureAccrualEmpTable empties ACCRUAL_EMP or creates it.
constexpr const char* kWorkFile = "c:\\horalis\\f_acremp.btr";
constexpr const char* kWorkTable = "ACCRUAL_EMP";
constexpr const char* kMasterTable = "EMP_MASTER";
// The highest access field number accepted. Fields 0 to 3 are master attributes and 4 to 13 are
// user-defined fields Field1 to Field10.
constexpr int kLastAccessField = 13;
// ACCESS_FIELDS `FieldValue` of a row that allows every value of its field.
constexpr const char* kAllValuesMarker = "\n";

// The working table's component reads ACCRUAL_EMP again (a user without restrictions pointed it at
// EMP_MASTER), so that nothing meant for the work table ever reaches the employee master.
void PointAtWorkTable(db::TtbTable& employees) {
    // The component is closed only when it points at another table; a component already on the
    // work table is just opened if it is closed.
    if (employees.TableName() != kWorkTable) {
        employees.Close();
        employees.SetTableName(kWorkTable);
    }
    OpenIfClosed(employees);
}

// The field index of a restriction entry ("<field>@<EmpNo>").
std::string EntryField(const std::string& entry) { return entry.substr(0, entry.find('@')); }
// An entry without '@' has an empty employee, while EntryField returns the whole entry.
std::string EntryEmployee(const std::string& entry) {
    const std::size_t at = entry.find('@');
    return at == std::string::npos ? std::string() : entry.substr(at + 1);
}

// A linear search keeps the order of first arrival and drops exact duplicates.
void AddOnce(std::vector<std::string>& list, const std::string& entry) {
    if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(entry);
}

// The login as the suite's main program records it; false when there is none.
bool ReadLogin(std::string& user) {
    const win::TIniFile ini("HORALIS.INI");
    if (!ini.ValueExists("Log In", "User ID")) return false;
    user = ini.ReadString("Log In", "User ID", "ERRORS");
    return !user.empty();
}

}  // namespace

// Unlike ReadLogin, this always assigns a value, the default when the key is missing.
void AcrlLib::GetLoggedInUser(std::string& userId) {
    userId = win::TIniFile("HORALIS.INI").ReadString("Log In", "User ID", "ERRORS");
}

void AcrlLib::UnscrambleUserId(const std::string& storedId, std::string& plainId) {
    plainId = shared::UnscrambleUserId(storedId);
}

// For example, 2 gives "JobClass", 4 gives "Field1" and 13 gives "Field10". Any other index leaves
// `name` unchanged.
void AcrlLib::AccessFieldName(int index, std::string& name) {
    static const char* const names[] = {"CstCenter", "DptNo", "JobClass", "PayClass"};
    if (index >= 0 && index < 4)
        name = names[index];
    else if (index >= 4 && index <= kLastAccessField)
        name = "Field" + std::to_string(index - 3);
}

// An existing file is not re-created: the component is pointed at it and emptied. A missing file
// is created from the dictionary with page size 1024 and left unopened here.
void AcrlLib::EnsureAccrualEmpTable() {
    const std::string ddfFolder =
        win::TIniFile("ODBC.INI").ReadString("TIME & ATTENDANCE", "DATADIRECTORY2", "C:\\APPS\\HORALIS");
    if (std::filesystem::exists(win::MapPath(kWorkFile))) {
        db::TtbTable& employees = T(AcrlComponent::tblEmpMaster);
        PointAtWorkTable(employees);
        employees.EmptyTable();
        return;
    }
    std::string name = kWorkTable;
    name.resize(20, ' ');
    const shared::TDDFTable table(name, ddfFolder);
    if (const int status = table.CreateFile(kWorkFile, 1024); status != 0) throw db::EBtrieveError(status, kWorkFile);
}

// Result 0 fills ACCRUAL_EMP from the qualifying list, 1 switches the component to EMP_MASTER
// (every employee), and 2 leaves ACCRUAL_EMP empty (nobody). The work table is emptied before any
// switch, so EMP_MASTER is never emptied.
void AcrlLib::BuildEmployeeWorkingSet(std::vector<std::string>& restrictions) {
    restrictions.clear();
    int result;
    std::string user;
    if (!ReadLogin(user)) {
        // Nobody logged in: nobody to see, except for the scheduler's unattended run, which works on everyone.
        result = host_.UnattendedRun() ? 1 : 2;
    } else {
        // The entries are collected before the fields are counted; ResolveWorkingSet needs both.
        CollectRestrictionMatches(user, restrictions);
        result = ResolveWorkingSet(CountUserRestrictions(user), restrictions);
    }

    db::TtbTable& employees = T(AcrlComponent::tblEmpMaster);
    PointAtWorkTable(employees);
    employees.EmptyTable();
    if (result == 0) {
        FillWorkingSet(restrictions);
    } else if (result == 1) {
        employees.Close();
        employees.SetTableName(kMasterTable);
        employees.Open();
    }
}

// Each ACCESS_FIELDS row of this user with a concrete value adds an entry "<field>@<EmpNo>" for
// every employee who matches. Fields 0 to 3 are matched on the EMP_MASTER attribute and 4 to 13 on
// the user-defined field. For example, a DptNo match for employee 1001 adds "1@1001".
void AcrlLib::CollectRestrictionMatches(const std::string& user, std::vector<std::string>& restrictions) {
    db::TtbTable& access = T(AcrlComponent::tblAccessFields);
    OpenIfClosed(access);
    for (access.First(); !access.Eof(); access.Next()) {
        const std::string value = Str(access, "FieldValue");
        const int field = access.FieldByName("Field")->AsInteger();
        std::string plain;
        UnscrambleUserId(Str(access, "UserID"), plain);
        // Users are compared after the stored id is unscrambled; an empty user matches no row.
        if (value == kAllValuesMarker || user.empty() || plain != user) continue;
        if (field < 0 || field > kLastAccessField) continue;  // names no attribute; the suite writes none
        const std::string prefix = std::to_string(field) + "@";
        if (field <= 3) {
            std::string attribute;
            AccessFieldName(field, attribute);
            db::TtbTable& master = T(AcrlComponent::tblAllEmpMaster);
            FilterOn(master, attribute + " = " + Q(value));
            for (; !master.Eof(); master.Next()) AddOnce(restrictions, prefix + Str(master, "EmpNo"));
        } else {
            std::string attribute;
            AccessFieldName(field, attribute);
            db::TtbTable& userFields = T(AcrlComponent::tblUsrDefinedFields);
            OpenIfClosed(userFields);
            for (userFields.First(); !userFields.Eof(); userFields.Next())
                if (Str(userFields, attribute.c_str()) == value)
                    AddOnce(restrictions, prefix + Str(userFields, "Employee Number"));
        }
    }
    // The access table is closed so that the next OpenIfClosed opens it again.
    access.Close();
}

// Distinct fields are counted, not rows, so two DptNo values for one user count once.
int AcrlLib::CountUserRestrictions(const std::string& user) {
    db::TtbTable& access = T(AcrlComponent::tblAccessFields);
    OpenIfClosed(access);
    std::set<int> fields;
    for (access.First(); !access.Eof(); access.Next()) {
        const int field = access.FieldByName("Field")->AsInteger();
        std::string plain;
        UnscrambleUserId(Str(access, "UserID"), plain);
        if (Str(access, "FieldValue") == kAllValuesMarker || user.empty() || plain != user) continue;
        if (field < 0 || field > kLastAccessField) continue;
        fields.insert(field);
    }
    access.Close();
    return static_cast<int>(fields.size());
}

// An employee qualifies by appearing under every restricted field. The case-insensitive sort
// groups entries by field text, so field 10 sorts before field 2. Because AddOnce made the entries
// unique, each later entry for the same employee belongs to another field. Example with fieldCount
// 2 and entries "0@7", "0@9", "1@7": employee 7 has one later entry and is kept, employee 9 has
// none and is dropped, so the result is {"7"}.
int AcrlLib::ResolveWorkingSet(int fieldCount, std::vector<std::string>& restrictions) {
    if (fieldCount == 0) return 1;
    if (restrictions.empty()) return 2;
    if (restrictions.size() == 1) {
        if (fieldCount != 1) return 2;
        restrictions = {EntryEmployee(restrictions.front())};
        return 0;
    }
    std::sort(restrictions.begin(), restrictions.end(),
              [](const std::string& a, const std::string& b) { return rtl::CompareText(a, b) < 0; });
    const std::string firstField = EntryField(restrictions.front());
    std::vector<std::string> qualifying;
    for (std::size_t i = 0; i < restrictions.size() && EntryField(restrictions[i]) == firstField; ++i) {
        const std::string employee = EntryEmployee(restrictions[i]);
        int others = 0;
        for (std::size_t j = i + 1; j < restrictions.size(); ++j)
            if (EntryEmployee(restrictions[j]) == employee) ++others;
        if (others == fieldCount - 1) AddOnce(qualifying, employee);
    }
    restrictions = qualifying;
    return 0;
}

// The whole master is scanned with its filter cleared, and EmpNo must match a listed employee
// exactly. Only the listed fields are copied into the work table.
void AcrlLib::FillWorkingSet(const std::vector<std::string>& qualifying) {
    static const char* const copied[] = {
        "EmpNo",       "LstName",      "FstName",     "ShtName",      "CstCenter",    "DptNo",       "JobClass",
        "PayClass",    "HireDate",     "ActInact",    "BnfPayCode1",  "BnfEligDate1", "BnfPayCode2", "BnfEligDate2",
        "BnfPayCode3", "BnfEligDate3", "BnfPayCode4", "BnfEligDate4", "BnfPayCode5",  "BnfEligDate5"};
    const std::set<std::string> wanted(qualifying.begin(), qualifying.end());
    db::TtbTable& master = T(AcrlComponent::tblAllEmpMaster);
    FilterOn(master, "");
    db::TtbTable& employees = T(AcrlComponent::tblEmpMaster);
    for (; !master.Eof(); master.Next()) {
        if (!wanted.contains(Str(master, "EmpNo"))) continue;
        employees.Append();
        for (const char* name : copied) employees.FieldByName(name)->SetValue(master.FieldByName(name)->Value());
        employees.Post();
    }
}

// Copies the five benefit pay code and date pairs from the working component's current row, so
// that row must belong to empNo. The filter is cleared so FindKey can reach a row that an earlier
// filter hid. An unknown EmpNo changes nothing.
void AcrlLib::CopyBenefitPayCodesToMaster(const std::string& empNo) {
    db::TtbTable& master = T(AcrlComponent::tblAllEmpMaster);
    OpenIfClosed(master);
    master.SetFilter("");
    if (!master.FindKey({empNo})) return;
    db::TtbTable& employees = T(AcrlComponent::tblEmpMaster);
    master.Edit();
    for (int n = 1; n <= 5; ++n) {
        const std::string code = "BnfPayCode" + std::to_string(n);
        const std::string date = "BnfEligDate" + std::to_string(n);
        master.FieldByName(code)->SetAsString(Str(employees, code.c_str()));
        master.FieldByName(date)->SetAsDateTime(employees.FieldByName(date)->AsDateTime());
    }
    master.Post();
}

}  // namespace accruals
