// The employee dialog of the accrual manager's selection: the employees of the working set that match the
// range dialog's active category, with "Total Employees Selected", "Filter" (the working table shows only
// the chosen employees), "No Filter" (it shows all but the unchosen ones, or everyone), "Goto" and "Cancel".
// The result is the filter left on the data module's working-table component.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "shared/selection/TFEmployee.h"

namespace db {
class TtbTable;
}

namespace selection::accrual {

class TFEmployee : public selection::TFEmployee {
    Q_OBJECT

public:
    // workingTable: the data module's working-table component (ACCRUAL_EMP, or EMP_MASTER); employeeFilter:
    // the main window's employee filter text (TfrmAccruals.GetEmployeeFilter).
    TFEmployee(db::TtbTable& workingTable, std::function<std::string()> employeeFilter, QWidget* owner = nullptr);

    QLabel* lblTotal;
    QPushButton* BFilter;
    QPushButton* btnNoFilter;
    QPushButton* btnGoto;

    db::TtbTable& WorkingTable() const { return workingTable_; }

    // When the list is empty, fills it with the range dialog's matching employees; says so when there are
    // none, else selects them all.
    void FillEmployeeList();
    // The clauses of a filter on fieldName from the list's selected items (AccrualSelection.h).
    static std::vector<std::string> CvtToFilterStr(const std::string& fieldName, const ui::ListBox& listBox,
                                                   bool wholeItem, bool quote);

    void BFilterClick();
    void btnNoFilterClick();
    void btnGotoClick();
    void ListEmployeeClick();

protected:
    void FormShow() override;

private:
    // Keeps the items whose selection equals `keepSelected`.
    void ReduceList(bool keepSelected);
    void SetWorkingFilter(const std::string& text);

    db::TtbTable& workingTable_;
    std::function<std::string()> employeeFilter_;
};

}  // namespace selection::accrual
