// The archive data module: copies a date range of nine daily tables into empty copies in an archive folder,
// optionally taking the copied rows out of the live tables, and makes every access level of a restored
// archive read-only.
//
// The module works through a database component of its own on "Time & Attendance", so its transactions are
// its own engine client's. Rows move in transactions of a bounded number of rows that hold both the copy's
// insert and, with DeleteArchived, the live row's delete: a row leaves the live table only in the commit that
// also puts it into the copy, so a process killed at any point leaves every row in one of the two. An error
// rolls back the open transaction (rows of earlier transactions stay copied, and deleted), closes the step's
// tables, restores the string-padding option and passes the error on.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/rtl/DateTime.h"

namespace db {
class TtbDatabase;
class TtbTable;
}  // namespace db

namespace vm7740 {

// One copy step: the table, the index its rows are read and positioned by, and the field holding each row's
// date. An employee-indexed step positions on (EmpNo, date) for every employee of EMP_MASTER in number
// order; a date-indexed one on the date alone.
struct ArchiveCopyStep {
    const char* table;
    const char* index;
    const char* dateField;
    bool employeeIndexed;
};

class TdmHXArchive {
public:
    TdmHXArchive();
    ~TdmHXArchive();
    TdmHXArchive(const TdmHXArchive&) = delete;
    TdmHXArchive& operator=(const TdmHXArchive&) = delete;

    // When true, every copied row is taken out of the live table.
    bool DeleteArchived = false;
    // Bound to the copy's BeforePost in every step (a seam for tests that make a step fail part-way).
    std::function<void(db::TtbTable&)> CopyBeforePost;

    void CopyAuditTrail(const std::string& folder, rtl::TDateTime startDate, rtl::TDateTime endDate);
    void CopyClkUndefined(const std::string& folder, rtl::TDateTime startDate, rtl::TDateTime endDate);
    void CopyDlyPunch(const std::string& folder, rtl::TDateTime startDate, rtl::TDateTime endDate);
    void CopyDlyHour(const std::string& folder, rtl::TDateTime startDate, rtl::TDateTime endDate);
    void CopyDlyFlag(const std::string& folder, rtl::TDateTime startDate, rtl::TDateTime endDate);
    void CopyDlyAdd(const std::string& folder, rtl::TDateTime startDate, rtl::TDateTime endDate);
    void CopyDlyCalcPoint(const std::string& folder, rtl::TDateTime startDate, rtl::TDateTime endDate);
    void CopySchIndividual(const std::string& folder, rtl::TDateTime startDate, rtl::TDateTime endDate);
    void CopySchStandby(const std::string& folder, rtl::TDateTime startDate, rtl::TDateTime endDate);

    // Sets LevelRed and HXLevel to 511 in every row of the ACCESS_LEVEL copy (f_acslvl.btr) in `folder`.
    void SetAllLevelsReadOnly(const std::string& folder);

    // The one copy step the nine named ones run.
    void CopyTable(const ArchiveCopyStep& step, const std::string& folder, rtl::TDateTime startDate,
                   rtl::TDateTime endDate);

    // Rows per transaction of a copy step. With DeleteArchived each commit spans two files (the copy and the
    // live table), which costs about two and a half times the disk syncs of a one-file commit: a thousand rows
    // a commit keep the copy within three times raw batched inserts, while another workstation's write to
    // the live table waits only for one transaction's rows (well under a second, against a busy timeout of
    // five).
    static constexpr int kRowsPerTransaction = 1000;

private:
    std::unique_ptr<db::TtbDatabase> database_;
    std::string databaseName_;
    // The copies' own client, for a live table on a database server (see CopyTable).
    std::unique_ptr<db::TtbDatabase> copyDatabase_;
    std::string copyDatabaseName_;
};

}  // namespace vm7740
