/*
 * Fills and orders the sort engine's sixteen parallel columns. LoadEmployees sets column 0, and
 * FillColumns then looks each employee up in the employee master, the four code tables and the
 * user-defined fields table. It appends exactly one text per employee to each of columns 1 to 15,
 * so row k is the same employee in every column. SortBy builds one key per row, sorts the keys and
 * applies the same permutation to every column. ChooseAndSort feeds SortBy criteria from the
 * dialog, and ApplySavedSort feeds it criteria from the INI file.
 */
#include "schedule/SortEngine.h"

#include "platform/db/TtbTable.h"
#include "platform/rtl/StringUtils.h"
#include "platform/win/IniFile.h"
#include "schedule/FieldText.h"
#include "schedule/SortKeys.h"
#include "schedule/dmSchedule.h"

namespace schedule {

namespace {

constexpr const char* kProgramIni = "VM3370.INI";

// The code table's abbreviation of code, or the code itself when no row carries exactly that code.
std::string Abbreviation(db::TtbTable& table, const char* codeField, const char* abbreviationField,
                         const std::string& code) {
    // Positioning lands on the first row at or after code, so the code field is checked for an
    // exact match before its abbreviation is used.
    if (PositionAtOrAfter(table, {code}) && Text(table, codeField) == code) return Text(table, abbreviationField);
    return code;
}

}  // namespace

const std::vector<std::string>& CriterionCaptions() {
    static const std::vector<std::string> captions = [] {
        std::vector<std::string> list = {"Short Name", "Pay Class", "Cost Center", "Department", "Job Class"};
        for (int n = 1; n <= 10; ++n) list.push_back("User Defined Field #" + std::to_string(n));
        return list;
    }();
    return captions;
}

void TSortEngine::LoadEmployees(const std::vector<std::string>* employees) {
    if (!employees || employees->empty()) return;
    columns_[0] = *employees;
    FillColumns();
}

void TSortEngine::FillColumns() {
    // Column 0 is kept, and the others are emptied so the pushes below rebuild them from the
    // start.
    for (int c = 1; c < kColumns; ++c) columns_[c].clear();
    TdmSchedule& dm = *dmSchedule;
    dm.tblUDF.Open();
    struct CloseUdf {
        db::TtbTable& table;
        // Closes the user-defined fields table when the loop ends or throws. An error from Close
        // is swallowed so that it cannot replace an exception already in flight.
        ~CloseUdf() {
            try {
                table.Close();
            } catch (const std::exception&) {
            }
        }
    } closeUdf{dm.tblUDF};

    for (const std::string& listed : columns_[0]) {
        const std::string empNo = rtl::Trim(listed);
        db::TtbTable& emp = dm.tblEmpMaster;
        if (!PositionAtOrAfter(emp, {empNo}) || rtl::Trim(Text(emp, "EmpNo")) != empNo) {
            // An employee missing from the master still gets one empty text in each column, which
            // keeps every column as long as column 0.
            for (int c = 1; c < kColumns; ++c) columns_[c].emplace_back();
            continue;
        }
        columns_[1].push_back(Text(emp, "ShtName"));
        const std::string payClass = Text(emp, "PayClass");
        const std::string costCenter = Text(emp, "CstCenter");
        const std::string department = Text(emp, "DptNo");
        const std::string jobClass = Text(emp, "JobClass");
        columns_[2].push_back(Abbreviation(dm.tblPayClass, "PayClass", "PayAbrvate", payClass));
        columns_[3].push_back(Abbreviation(dm.tblCostCenter, "CostCenter", "CostAbrvate", costCenter));
        columns_[4].push_back(Abbreviation(dm.tblDepartment, "DeptNo", "DeptAbrvate", department));
        columns_[5].push_back(Abbreviation(dm.tblJobClass, "JobClass", "JobAbrvate", jobClass));

        const bool found =
            PositionAtOrAfter(dm.tblUDF, {listed}) && rtl::Trim(Text(dm.tblUDF, "Employee Number")) == listed;
        for (int n = 1; n <= 10; ++n)
            columns_[5 + n].push_back(found ? Text(dm.tblUDF, ("Field" + std::to_string(n)).c_str()) : std::string());
    }
}

std::string TSortEngine::SortKey(int index, const std::vector<int>& criteria) const {
    std::string key;
    for (int criterion : criteria) {
        const int width = CriterionKeyWidth(criterion);
        // Width 0 skips a criterion outside 1..15 and keeps columns_ from being indexed with it.
        // For criteria {2, 1} the key is the pay class padded to 3, then the short name padded to
        // 22.
        if (width > 0) key += PadKey(columns_[criterion][index], width);
    }
    // The employee number always ends the key, so rows that are equal in every chosen column still
    // order by employee number.
    return key + PadKey(columns_[0][index], kEmployeeKeyWidth);
}

void TSortEngine::SortBy(const std::vector<int>& criteria) {
    std::vector<std::string> keys;
    keys.reserve(columns_[0].size());
    for (int i = 0; i < Count(); ++i) keys.push_back(SortKey(i, criteria));
    const std::vector<int> order = SortedPositions(std::move(keys));
    for (auto& column : columns_) {
        std::vector<std::string> sorted;
        sorted.reserve(column.size());
        // Each value can be moved out, because the whole column is replaced by its reordered copy.
        for (int position : order) sorted.push_back(std::move(column[position]));
        column = std::move(sorted);
    }
}

bool TSortEngine::ChooseAndSort(const CriteriaChooser& chooser) {
    TSortCriteria chosen;
    if (!chooser(chosen)) return false;
    std::vector<int> numbers;
    for (const TSortCriterion& criterion : chosen) numbers.push_back(criterion.Number);
    SortBy(numbers);
    // Saved only after a confirmed choice. A Cancel returns above, before anything is sorted or
    // saved.
    WriteSavedCriteria(numbers);
    return true;
}

void TSortEngine::ApplySavedSort() {
    const std::string saved = ReadSavedCriteria();
    // An empty text means nothing was saved, so the rows keep their load order.
    if (saved.empty()) return;
    SortBy(ParseCriteria(saved));
}

TSortEngine& TheSortEngine() {
    static TSortEngine engine;
    return engine;
}

std::string ReadSavedCriteria() { return win::TIniFile(kProgramIni).ReadString("Sort", "Criteria", ""); }

void WriteSavedCriteria(const std::vector<int>& criteria) {
    win::TIniFile(kProgramIni).WriteString("Sort", "Criteria", FormatCriteria(criteria));
}

}  // namespace schedule
