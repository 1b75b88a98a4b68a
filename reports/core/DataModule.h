// TDM: the report program's one data module. It finds the Windows directory, the data directory and the
// workstation's work folder, makes sure the six work tables a report run fills exist in the work folder,
// opens the suite tables through one database component ("HXCardReport" on the alias "Time & Attendance"),
// and at the end closes everything and deletes the work files. Components are public: every part of the
// program works on them directly.
//
// Instances of the program on one workstation share the work folder. Each holds a shared lock on a lock
// file there from DMCreate to DMDestroy, and only the last one to end (the one that takes the lock alone)
// deletes the work files; a start waits while an ending instance holds the lock to delete them.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/TtbDatabase.h"
#include "platform/db/TtbSession.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Exception.h"

namespace win {
class SharedLockFile;
}

namespace reports {

// Removes surrounding blanks and then every trailing folder separator (with the blanks before it):
// "  C:\HORALIS\\ " gives "C:\HORALIS", "C:\" gives "C:". A Linux folder (starting with "/") loses its
// trailing "/" the same way.
std::string NormalizeFolder(const std::string& folder);

// folder + separator + name: a backslash for a Windows folder, "/" for a Linux folder.
std::string FolderPath(const std::string& folder, const std::string& name);

// Positions table on a record whose field fieldName, trimmed, equals value exactly (letter case counts),
// searching the current index, whose first segment must be that field. Stays put when the current record
// matches already. The table's position means nothing when the answer is false.
bool LocateByField(db::TtbTable& table, const std::string& value, const std::string& fieldName);

// The error that stops the data module's opens: its text is "Can not open table <name>!", and Cause the
// error of the open that failed (the engine's status, the file and, for a database server, the service and
// the server's words).
class ETableNotOpened : public rtl::Exception {
public:
    ETableNotOpened(const std::string& table, std::string cause)
        : rtl::Exception("Can not open table " + table + "!"), cause_(std::move(cause)) {}
    const std::string& Cause() const { return cause_; }

private:
    std::string cause_;
};

// The text of a data module error for a line of its own: after an open that failed, its cause in
// parentheses ("Can not open table DLY_HOUR! (Btrieve Status 20 - ...)").
std::string ErrorLine(const std::exception& error);

class TDM {
public:
    using ErrorHandler = std::function<void(const std::exception&)>;

    // Builds the components and runs DMCreate. A failure during creation or destruction goes to onError
    // (the program passes its application's exception handling); the module then goes on as far as it got.
    explicit TDM(ErrorHandler onError);
    // Runs DMDestroy when it has not run.
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    void DMCreate();
    void DMDestroy();

    const std::string& GetWindowsFolder() const { return windowsFolder_; }
    const std::string& GetDataFolder() const { return dataFolder_; }
    const std::string& GetWorkFolder() const { return workFolder_; }

    // The path of a work file (by its file name) in the work folder.
    std::string WorkFilePath(const std::string& fileName) const { return FolderPath(workFolder_, fileName); }

    static constexpr const char* kSessionName = "tbSessionHXCardReport_1";
    static constexpr const char* kDatabaseName = "HXCardReport";
    static constexpr const char* kLockFileName = "rttwork.lck";

    // The session every component names (sessions are process-wide and outlive the module).
    db::TtbSession& tbSessionHXCardReport;
    db::TtbDatabase tbDatabaseHXCardReport;

    db::TtbTable tbTableEMP_MASTER, tbTableDLY_PUNCH, tbTableDLY_HOUR, tbTableDLY_ADD, tbTableSCH_INDIVIDUAL,
        tbTableSCH_AUTO, tbTableSCH_TEMPLATE, tbTableSCH_ADVANCE, tbTableSCH_STANDBY, tbTableAUDIT_TRAIL,
        tbTableCST_CENTER, tbTableDEPARTMENT, tbTablePAY_CLASS, tbTableJOB_CLASS, tbTablePAY_CODE, tbTableBREAK_LUNCH,
        tbTableSYS_ACCESS, tbTableACCESS_FIELDS, tbTableUSER_DEFINED_FIELDS, tbTableUSER_DEFINED_NAMES,
        tbTableSYS_CONFIG, tbTablePROFILE_NAME, tbTablePROFILE_SETS, tbTablesch_rptsel, tbTableRPT_TIMECARD_EMPL,
        tbTableRPT_TIMECARD_DAILY, tbTableRPT_TIMECARD_LD, tbTableRPT_TIMECARD_CONFIG, tbTableRPT_TIMECARD_AUDIT,
        tbTableRPT_TIMECARD_REASON;

    // The work tables with their dictionary names and file names, in the order they are created.
    struct WorkTable {
        db::TtbTable* table;
        const char* dictionaryName;
        const char* fileName;
    };
    std::vector<WorkTable> WorkTables();

private:
    void Bind(db::TtbTable& table, const char* tableName, const char* indexName, bool readOnly);
    std::vector<db::TtbTable*> OpenedTables();
    void CreateWorkFiles();
    void DeleteWorkFiles();

    ErrorHandler onError_;
    std::string windowsFolder_;
    std::string dataFolder_;
    std::string workFolder_;
    std::unique_ptr<win::SharedLockFile> workLock_;
    bool created_ = false;
    bool destroyed_ = false;
};

}  // namespace reports
