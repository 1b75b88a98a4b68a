// The sort engine of the schedule grid: the sixteen columns of the loaded employees as parallel lists
// (employee number, short name, pay class, cost center, department, job class, user-defined fields 1..10),
// filled from the master tables and ordered by the criteria kept in VM3370.INI [Sort] "Criteria".
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "schedule/SortCriteria.h"

namespace schedule {

class TSortEngine {
public:
    static constexpr int kColumns = 16;

    // Column 0 becomes the employee numbers in order and the other columns are refilled; a missing or
    // empty list changes nothing.
    void LoadEmployees(const std::vector<std::string>* employees);
    // Refills columns 1..15 from the data module's tables (USER_DEFINED_FIELDS opened for the while).
    void FillColumns();
    int Count() const { return static_cast<int>(columns_[0].size()); }
    // Column 0..15 of grid row 1..Count.
    const std::string& GetValue(int column, int row) const { return columns_[column][row - 1]; }

    // Shows the criteria dialog through chooser (true on OK, criteria filled); on OK sorts by the chosen
    // criteria and saves them; on Cancel changes nothing. True when the user confirmed.
    using CriteriaChooser = std::function<bool(TSortCriteria& criteria)>;
    bool ChooseAndSort(const CriteriaChooser& chooser);
    // Sorts by the saved criteria; none saved keeps the load's order.
    void ApplySavedSort();
    // Orders the rows by the sort key of criteria (numbers outside 1..15 add nothing).
    void SortBy(const std::vector<int>& criteria);

private:
    std::string SortKey(int index, const std::vector<int>& criteria) const;

    std::array<std::vector<std::string>, kColumns> columns_;
};

// The program's one sort engine.
TSortEngine& TheSortEngine();

// VM3370.INI [Sort] "Criteria" ("" when missing), and its writer.
std::string ReadSavedCriteria();
void WriteSavedCriteria(const std::vector<int>& criteria);

}  // namespace schedule
