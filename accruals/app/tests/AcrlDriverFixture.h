// A small accrual installation for the calculation driver's and the program's tests: one hours-worked policy
// "HOURLY" with an interval pay code VAC (duplicated into the master's first benefit slot) and a pay code SIC
// without interval (second slot), the employees given with a hire date, an activity flag and weekday hours
// of 8 each for the days before `today`, the interval rows, and "SETTINGS_READY" at 1. Readers of the rows
// the driver writes and of the day's log lines.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QDeadlineTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "accruals/engine/AcrlOptions.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/DateTime.h"
#include "platform/testing/TempRoot.h"
#include "tools/fixture/DemoAccruals.h"
#include "tools/fixture/Installation.h"

namespace accruals::testing {

struct DriverEmployee {
    std::string empNo;
    int hireDate;                   // serial day, 0 none
    bool inactive = false;          // ActInact 1
    std::string policy = "HOURLY";  // empty: no ACCRUAL_EMP_POLICY row
};

inline int Serial(int year, int month, int day) { return static_cast<int>(rtl::EncodeDate(year, month, day)); }

struct DriverSetup {
    int today = 0;  // hours are written for the hourDays weekdays before it
    int hourDays = 120;
    bool withRules = true;     // false: the policy setup is incomplete
    double vacAwardEvery = 1;  // 0: VAC's award period has no length, its engine stops with an error
    bool emptyPolicy = false;  // also a time-employed policy "EMPTY" without pay codes
    // VAC's global carry-over on 1 January keeps 8 hours and the non-used hours above them are paid as daily
    // additions of pay code "PAY" (up to 100 hours); the payment option is on.
    bool payNonUsedHours = false;
};

// Lays the installation out under the current root.
inline void InstallDriverFixture(const std::vector<DriverEmployee>& employees, const DriverSetup& setup) {
    const int today = setup.today;
    const int hourDays = setup.hourDays;
    const bool withRules = setup.withRules;
    fixture::Installation inst;
    fixture::WriteAccrualIntervals(inst);
    inst.Table("ACCRUAL_POLICY")
        .Text("POLPolicyName", "HOURLY")
        .Text("POLWorkedType", "HoursWorked")
        .Day("POLEffectiveDate", Serial(2000, 1, 1))
        .Day("POLTerminationDate", Serial(2099, 12, 31))
        .Text("POLDupePayCode1", "VAC")
        .Text("POLDupePayCode2", "SIC")
        .Post();
    if (setup.emptyPolicy)
        inst.Table("ACCRUAL_POLICY")
            .Text("POLPolicyName", "EMPTY")
            .Text("POLWorkedType", "AdvancedCalc")
            .Day("POLEffectiveDate", Serial(2000, 1, 1))
            .Day("POLTerminationDate", Serial(2099, 12, 31))
            .Post();
    int order = 0;
    for (const char* payCode : {"SIC", "VAC"}) {
        const bool noInterval = std::string(payCode) == "SIC";
        auto& payCodeRow = inst.Table("ACCRUAL_PAYCODES")
                               .Text("POLPolicyName", "HOURLY")
                               .Text("PAYPaycode", payCode)
                               .Text("PAYRequirements", "ALLOWANY")
                               .Text("PAYAwardStrategy", "START")
                               .Text("PAYStartingDateType", "HIREDATE");
        const bool paid = setup.payNonUsedHours && !noInterval;
        if (paid) payCodeRow.Text("PAYGlobCarryOverMMDD", "01/01").Integer("PAYGlobCarryOverHrs", 8);
        payCodeRow.Post();
        if (paid)
            inst.Table("ACCRUAL_NEW_FEATURES")
                .Text("POLPolicyName", "HOURLY")
                .Text("POLPaycode", payCode)
                .Integer("NEWTypeOfEntry", 5)
                .Text("NEWStrFeature6", "PAY")
                .Number("NEWFltFeature3", 100)
                .Post();
        inst.Table("ACCRUAL_APPLIED_PAY")
            .Text("APPLPolicyName", "HOURLY")
            .Text("APPLPayCode", payCode)
            .Text("APPLAppliedPayCode", "REG")
            .Post();
        inst.Table("ACCRUAL_NEW_FEATURES")
            .Text("POLPolicyName", "HOURLY")
            .Text("POLPaycode", payCode)
            .Integer("NEWTypeOfEntry", 1)
            .Boolean("NEWLogFeature1", true)
            .Post();
        if (!withRules) continue;
        inst.Table("ACCRUAL_POLICY_RULES")
            .Text("POLPolicyName", "HOURLY")
            .Text("POLPaycode", payCode)
            .Text("POLWorkedType", "HoursWorked")
            .Integer("RULECalcInterval", ++order)
            .Number("RULEAwardEvery", noInterval ? 0 : setup.vacAwardEvery)
            .Text("RULEAwardInterval", "Months")
            .Number("RULEHoursAwarded", 4)
            .Number("RULEHoursWorked", noInterval ? 80 : 0)
            .Number("RULEMaxCarryOver", 10000)
            .Number("RULEMaxBalance", 10000)
            .Text("RULEScriptFile", noInterval ? "No Interval" : "Interval")
            .Post();
    }
    inst.Table("ACCRUAL_OPTIONS").Text("OPTName", "SETTINGS_READY").Integer("OPTValue", 1).Post();
    if (setup.payNonUsedHours)
        inst.Table("ACCRUAL_OPTIONS").Text("OPTName", "NONUSEDHOURS").Integer("OPTValue", 0).Post();
    for (const DriverEmployee& e : employees) {
        inst.Table("EMP_MASTER")
            .Text("EmpNo", e.empNo)
            .Text("LstName", "Last" + e.empNo)
            .Text("FstName", "First")
            .Text("ShtName", "Emp " + e.empNo)
            .Day("HireDate", e.hireDate)
            .Integer("ActInact", e.inactive ? 1 : 0)
            .Post();
        if (!e.policy.empty())
            inst.Table("ACCRUAL_EMP_POLICY")
                .Text("EmpNo", e.empNo)
                .Text("POLPolicyName", e.policy)
                .Day("EMPJobDate", e.hireDate)
                .Post();
        int serial = 0;
        for (int d = today - hourDays; d < today; ++d) {
            if (rtl::DayOfWeek(d) == 1 || rtl::DayOfWeek(d) == 7) continue;
            inst.Table("DLY_HOUR")
                .Text("EmpNo", e.empNo)
                .Day("CalcDate", d)
                .Integer("SerialNo", ++serial)
                .Text("PayCode", "REG")
                .Integer("ZoneCode", 1)
                .Integer("ZoneHour", 480)
                .Post();
        }
    }
    inst.Commit();
}

// The rows of a table of the data directory: the given fields of each row, by table order.
inline std::vector<std::map<std::string, std::string>> Rows(const std::string& table,
                                                            const std::vector<std::string>& fields) {
    db::TtbTable t;
    t.SetDatabaseName("Time & Attendance");
    t.SetTableName(table);
    t.Open();
    std::vector<std::map<std::string, std::string>> rows;
    for (t.First(); !t.Eof(); t.Next()) {
        std::map<std::string, std::string> row;
        for (const std::string& f : fields) row[f] = t.FieldByName(f)->AsString();
        rows.push_back(row);
    }
    t.Close();
    return rows;
}

// Every row of a table, all its fields joined with "|", sorted: two installations compare row for row.
inline std::vector<std::string> SortedRows(const std::string& table) {
    db::TtbTable t;
    t.SetDatabaseName("Time & Attendance");
    t.SetTableName(table);
    t.Open();
    std::vector<std::string> rows;
    for (t.First(); !t.Eof(); t.Next()) {
        std::string row;
        for (int i = 0; i < t.FieldCount(); ++i) row += t.Fields(i)->AsString() + "|";
        rows.push_back(row);
    }
    t.Close();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Every line of the accrual logs (all days, "ACRL" files), in file-name order.
inline std::vector<std::string> LogLines(const testsupport::TempRoot& root) {
    std::vector<std::string> lines;
    const std::filesystem::path folder = root.File("drive_c/APPS/HORALIS/LOGS");
    std::vector<std::filesystem::path> files;
    if (std::filesystem::exists(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().rfind("ACRL", 0) == 0) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
    }
    return lines;
}

// The log lines from column 10 on ("I11000 Starting accrual calculations."), without their times.
inline std::vector<std::string> LogEntries(const testsupport::TempRoot& root) {
    std::vector<std::string> entries;
    for (const std::string& line : LogLines(root))
        if (line.size() > 9) entries.push_back(line.substr(9));
    return entries;
}

// Another live instance (another workstation) holding the writer flag over the installation's options table,
// taken as an unattended run takes it. Destroyed, it ends as a crashed holder does: its lock goes, the row
// stays at 1.
struct LiveWriterElsewhere {
    LiveWriterElsewhere() {
        table.SetDatabaseName("Time & Attendance");
        table.SetTableName("ACCRUAL_OPTIONS");
        table.SetIndexName(" 1 - OPTName");
        options.LoadOptions(true, nullptr, [](bool) {});
    }
    db::TtbTable table;
    AcrlOptions options{table};
};

inline int CountContaining(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const std::string& line : lines) n += line.find(text) != std::string::npos;
    return n;
}

// Waits, on the log folder's changes, until a line of the day's log holds `text`; false after the deadline.
inline bool WaitForLogLine(const testsupport::TempRoot& root, const std::string& text) {
    const std::string folder = root.File("drive_c/APPS/HORALIS/LOGS");
    std::filesystem::create_directories(folder);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0) return false;
    inotify_add_watch(watch, folder.c_str(), IN_MODIFY | IN_CREATE | IN_CLOSE_WRITE);
    const QDeadlineTimer deadline(120000);
    bool found = false;
    while (!found && !deadline.hasExpired()) {
        found = CountContaining(LogLines(root), text) > 0;
        if (found) break;
        pollfd descriptor{watch, POLLIN, 0};
        poll(&descriptor, 1, static_cast<int>(std::min<qint64>(deadline.remainingTime(), 1000)));
        char events[4096];
        while (read(watch, events, sizeof events) > 0) {
        }
    }
    close(watch);
    return found;
}

}  // namespace accruals::testing
