/*
 * Fills the accrual reports' work files for one run. Each writer first calls RecreateWorkFile,
 * which deletes the file and builds it again from the dictionary in ReportDirectory, and then
 * opens it through WorkTable, whose destructor closes it even when an append throws.
 * FillReportTables keeps the order the history copy needs: BuildEmployeeList writes Employee_Build
 * before CopyHistoryRange reads it back, and WriteReportInfo writes the single RPT_INFO2 row in
 * between. CopyHistoryFields maps fields by position, so the work table's layout must match the
 * history's field for field up to the history's field count.
 */
#include "accruals/engine/AcrlReportTables.h"

#include <filesystem>

#include "accruals/engine/AcrlCalendar.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/FilterQuote.h"
#include "platform/db/StringPadding.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/StringUtils.h"
#include "platform/win/IniFile.h"
#include "platform/win/Paths.h"
#include "shared/ddf/DDFTable.h"

namespace accruals {
namespace {

// The database name that every work table and the history table are opened under.
constexpr const char* kDatabase = "Time & Attendance";
// The page size given to CreateFile for every work file made here.
constexpr std::uint16_t kWorkPageSize = 512;

// A work table opened by its file, whose layout is the dictionary entry with that file name.
class WorkTable {
public:
    // Because the table is opened in the constructor, a missing or unreadable file throws before
    // any row is written, and this destructor does not run for a table that was never opened.
    explicit WorkTable(const std::string& path) {
        table_.SetDatabaseName(kDatabase);
        table_.SetTableName(path);
        table_.Open();
    }
    // Closing in the destructor lets every writer rely on scope exit. An exception from Close is
    // swallowed because a throw from a destructor during unwinding would end the program.
    ~WorkTable() {
        try {
            table_.Close();
        } catch (...) {
            // Closing a table that only appended rows does not fail in practice; a destructor cannot report.
        }
    }
    // Copying is deleted so that only one object ever closes the table.
    WorkTable(const WorkTable&) = delete;
    WorkTable& operator=(const WorkTable&) = delete;
    db::TtbTable& operator*() { return table_; }
    db::TtbTable* operator->() { return &table_; }

private:
    db::TtbTable table_;
};

// Puts the layer's blank padding back whatever happens in between.
class PaddingScope {
public:
    // The current flag is saved before the new one is set, so nested scopes put the settings back
    // in reverse order.
    explicit PaddingScope(bool padded) : saved_(db::StringPaddedSpaces()) { db::SetStringPaddedSpaces(padded); }
    ~PaddingScope() { db::SetStringPaddedSpaces(saved_); }
    PaddingScope(const PaddingScope&) = delete;
    PaddingScope& operator=(const PaddingScope&) = delete;

private:
    bool saved_;
};

void AppendHistoryRow(db::TtbTable& history, db::TtbTable& work) {
    work.Append();
    CopyHistoryFields(history, work);
    work.Post();
}

}  // namespace

// The list is built once, on the first call. HistoryReport depends on the history report staying
// at index 2.
const std::vector<AccrualReport>& AccrualReports() {
    static const std::vector<AccrualReport> reports = {
        {"Policy Assignment", "VM8801.RPT", "VM8801"},
        {"Benefit Balances", "VM8802.RPT", "VM8802"},
        {"Accrue History", "VM8803.RPT", "VM8803"},
        {"Time Employed", "VM8804.RPT", "VM8804"},
    };
    return reports;
}

// Index 2 is "Accrue History"; reordering the list changes which report fills RPT_ACCRUAL_HISTORY.
const AccrualReport& HistoryReport() { return AccrualReports()[2]; }

// The ini value is read on every call, so a change takes effect at the next run.
std::string ReportDirectory() {
    return win::TIniFile("ODBC.INI").ReadString("Time & Attendance", "DataDirectory2", "C:\\APPS\\HORALIS");
}

std::string ReportPath(const std::string& fileName) { return ReportDirectory() + "\\" + fileName; }

std::string SuiteVersion() { return win::TIniFile("VM1000.ini").ReadString("Version", "Ver", "4.5"); }

// The dictionary name is padded with blanks to 20 characters; for example "RPT_INFO2" gets 11
// blanks. std::filesystem::remove does nothing when the file is missing. A nonzero CreateFile
// status becomes an EBtrieveError that carries the path.
void RecreateWorkFile(const std::string& tableName, const std::string& path) {
    std::string name = tableName;
    name.resize(20, ' ');
    const shared::TDDFTable table(name, ReportDirectory());
    std::filesystem::remove(win::MapPath(path));
    if (const int status = table.CreateFile(path, kWorkPageSize); status != 0) throw db::EBtrieveError(status, path);
}

// When withKeyTypes is false the three key fields are never set. TimeFormat and HoursFormat are
// written as 0 in every case.
void WriteReportInfo(const ReportInfo& info) {
    RecreateWorkFile("RPT_INFO2", kReportInfoFile);
    WorkTable table(kReportInfoFile);
    table->Append();
    table->FieldByName("Program")->SetAsString(info.program);
    table->FieldByName("Version")->SetAsString(SuiteVersion());
    table->FieldByName("DateFrom")->SetAsDateTime(info.dateFrom);
    table->FieldByName("DateTo")->SetAsDateTime(info.dateTo);
    if (info.withKeyTypes) {
        table->FieldByName("FirstKeyType")->SetAsInteger(info.firstKeyType);
        table->FieldByName("SecondKeyType")->SetAsInteger(2);
        table->FieldByName("EmpKeyType")->SetAsInteger(3);
    }
    table->FieldByName("TimeFormat")->SetAsInteger(0);
    table->FieldByName("HoursFormat")->SetAsInteger(0);
    table->Post();
}

// Only EmpNo is copied. The loop ends with employees at Eof, and Last then moves it back onto a
// real row.
void BuildEmployeeList(db::TtbTable& employees) {
    RecreateWorkFile("Employee_Build", kEmployeeBuildFile);
    WorkTable list(kEmployeeBuildFile);
    for (employees.First(); !employees.Eof(); employees.Next()) {
        list->Append();
        list->FieldByName("EmpNo")->SetAsString(employees.FieldByName("EmpNo")->AsString());
        list->Post();
    }
    employees.Last();
}

// Only the history file is re-created here, so Employee_Build must already hold the list that
// BuildEmployeeList wrote. Padding is switched on after both work tables are open and before the
// first history read.
int CopyHistoryRange(rtl::TDateTime start, rtl::TDateTime end) {
    RecreateWorkFile("RPT_ACCRUAL_HISTORY", kReportHistoryFile);
    WorkTable list(kEmployeeBuildFile);
    WorkTable work(kReportHistoryFile);
    db::TtbTable history;
    history.SetDatabaseName(kDatabase);
    history.SetTableName("ACCRUAL_HISTORY");
    history.SetIndexName(" 1 - EmpNo+HISTDate");
    history.SetReadOnly(true);
    history.Open();
    PaddingScope padding(true);
    int copied = 0;
    for (list->First(); !list->Eof(); list->Next()) {
        const std::string empNo = list->FieldByName("EmpNo")->AsString();
        // The range is keyed on EmpNo+HISTDate, from (empNo, start) to (empNo, end).
        history.SetRange({empNo, start}, {empNo, end});
        for (history.First(); !history.Eof(); history.Next()) {
            // The range holds the employee's rows from the start date on; the end is checked row by row.
            if (history.FieldByName("EmpNo")->AsString() != empNo) break;
            // A row dated exactly `end` is still copied; only a later date stops the employee's
            // loop.
            if (history.FieldByName("HISTDate")->AsDateTime() > end) break;
            AppendHistoryRow(history, *work);
            ++copied;
        }
    }
    history.Close();
    return copied;
}

// The file is emptied again after being re-created. Controls are disabled for the copy, and the
// catch enables them again before rethrowing so that a failed row does not leave them disabled.
int CopyHistoryRows(db::TtbTable& history) {
    RecreateWorkFile("RPT_ACCRUAL_HISTORY", kReportHistoryFile);
    WorkTable work(kReportHistoryFile);
    work->EmptyTable();
    int copied = 0;
    history.DisableControls();
    try {
        for (history.First(); !history.Eof(); history.Next()) {
            AppendHistoryRow(history, *work);
            ++copied;
        }
    } catch (...) {
        history.EnableControls();
        throw;
    }
    history.EnableControls();
    history.First();
    return copied;
}

// A null source field is cleared rather than assigned. Program is set after the positional copy,
// so it replaces whatever that copy wrote into it.
void CopyHistoryFields(db::TtbTable& history, db::TtbTable& work) {
    const int count = history.FieldCount();
    for (int i = 0; i < count; ++i) {
        db::TField* from = history.Fields(i);
        db::TField* to = work.Fields(i);
        if (from->IsNull())
            to->Clear();
        else
            to->SetValue(from->Value());
    }
    work.FieldByName("Program")->SetAsString(HistoryReport().program);
}

// The employee list and RPT_INFO2 are rewritten for every report. The case-insensitive file
// comparison sends only the history report on to the range copy; every other report returns true.
bool FillReportTables(db::TtbTable& employees, const AccrualReport& report, rtl::TDateTime start, rtl::TDateTime end,
                      int firstKeyType) {
    BuildEmployeeList(employees);
    WriteReportInfo({report.program, start, end, true, firstKeyType});
    if (!rtl::SameText(report.file, HistoryReport().file)) return true;
    return CopyHistoryRange(start, end) > 0;
}

// With an empty shown filter the result is only the parenthesised part. A shown filter such as
// "ActInact = 'A'" is followed by " AND " and then the parenthesised part.
std::string HistoryPrintFilter(const std::string& shownFilter, rtl::TDateTime firstDate, const std::string& empNo) {
    const std::string rows = "(HISTDate >= " + db::QuoteFilterValue(DateToText(firstDate)) +
                             " AND EmpNo = " + db::QuoteFilterValue(empNo) + ")";
    return shownFilter.empty() ? rows : shownFilter + " AND " + rows;
}

}  // namespace accruals
