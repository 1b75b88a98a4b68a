// The accrual reports' work tables: the employee list Employee_Build, the one-row run description RPT_INFO2
// and the history copy RPT_ACCRUAL_HISTORY, each re-created for every run in the workstation's work folder
// from the dictionary of the programs' home folder (ODBC.INI [Time & Attendance] DataDirectory2), where the
// report definitions VM8801.RPT to VM8804.RPT also lie. The report definitions read the work tables at these
// fixed places and the suite and accrual tables by their dictionary names.
#pragma once

#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"

namespace db {
class TtbTable;
}

namespace accruals {

// One of the four reports: the name the report dialog shows, the definition's file name, and the value the
// run writes into RPT_INFO2 `Program`.
struct AccrualReport {
    const char* shown;
    const char* file;
    const char* program;
};
const std::vector<AccrualReport>& AccrualReports();
// The history report, the only one that fills RPT_ACCRUAL_HISTORY.
const AccrualReport& HistoryReport();

inline constexpr const char* kEmployeeBuildFile = "c:\\horalis\\f_empbld.btr";
inline constexpr const char* kReportInfoFile = "c:\\horalis\\F_RINF2.BTR";
inline constexpr const char* kReportHistoryFile = "c:\\horalis\\F_RACRHI.BTR";

// DataDirectory2, default "C:\APPS\HORALIS": the dictionary the work files are made from and the folder of
// the report definitions.
std::string ReportDirectory();
// The folder, a backslash and the file name.
std::string ReportPath(const std::string& fileName);
// VM1000.ini [Version] "Ver", default "4.5".
std::string SuiteVersion();

// Deletes the work file when it exists and creates it empty from the dictionary entry tableName (page size
// 512). Raises the dictionary builder's error for a missing entry and the engine's for a file that cannot
// be made; the engine error names the file.
void RecreateWorkFile(const std::string& tableName, const std::string& path);

// The values of the RPT_INFO2 row. Without key types (the history window's print) the three key fields
// stay empty.
struct ReportInfo {
    std::string program;
    rtl::TDateTime dateFrom = 0;
    rtl::TDateTime dateTo = 0;
    bool withKeyTypes = true;
    int firstKeyType = 0;  // 0 employee number, 1 badge, 2 name
};
// Re-creates RPT_INFO2 and writes its one row.
void WriteReportInfo(const ReportInfo& info);

// Re-creates Employee_Build and appends one row per row of `employees` in its current order and filter,
// from the first to the last; `employees` is left on its last row.
void BuildEmployeeList(db::TtbTable& employees);

// Re-creates RPT_ACCRUAL_HISTORY and copies, for every employee of Employee_Build in order, the employee's
// ACCRUAL_HISTORY rows dated from `start` up to and including `end` (Program "VM8803"). Strings are padded
// with blanks during the copy and the layer's setting is put back afterwards. Returns the rows copied.
int CopyHistoryRange(rtl::TDateTime start, rtl::TDateTime end);

// Re-creates RPT_ACCRUAL_HISTORY and copies every row that `history` passes (Program "VM8803"), leaving
// `history` on its first row. Returns the rows copied.
int CopyHistoryRows(db::TtbTable& history);

// Copies one history row into the work table's current (inserted) row: field i to field i for every field of
// the history, then Program.
void CopyHistoryFields(db::TtbTable& history, db::TtbTable& work);

// Fills the work tables for a run of the report dialog: the employee list from `employees`, the run
// description (the dates, the sort choice as the first key type), and for the history report the history
// copy of the selected employees from `start` to `end`. False when the history report copied no row: the
// report then has nothing to print and the work tables stay as they are.
bool FillReportTables(db::TtbTable& employees, const AccrualReport& report, rtl::TDateTime start, rtl::TDateTime end,
                      int firstKeyType);

// The history window's print filter: the shown filter, " AND ", and in parentheses the rows from `firstDate`
// of employee `empNo` (the number quoted, so that any character of it stays inside the literal).
std::string HistoryPrintFilter(const std::string& shownFilter, rtl::TDateTime firstDate, const std::string& empNo);

}  // namespace accruals
