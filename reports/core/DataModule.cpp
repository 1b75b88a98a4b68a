#include "reports/core/DataModule.h"

#include <cstdlib>
#include <filesystem>

#include "platform/rtl/Exception.h"
#include "platform/rtl/StringUtils.h"
#include "platform/win/Paths.h"
#include "platform/win/PrivateProfile.h"
#include "platform/win/SharedLockFile.h"
#include "shared/ddf/DDFTable.h"

namespace reports {
namespace {

constexpr const char* kAlias = "Time & Attendance";
constexpr const char* kDefaultDataFolder = "C:\\APPS\\HORALIS";
constexpr const char* kDefaultWorkFolder = "C:\\HORALIS";
constexpr unsigned kWindowsBuffer = 250;
constexpr unsigned kDataBuffer = 250;
constexpr size_t kWorkBuffer = 2048;
constexpr uint16_t kWorkPageSize = 4096;

bool IsLinuxFolder(const std::string& folder) { return !folder.empty() && folder[0] == '/'; }

std::string PaddedName(const std::string& name) {
    return name.size() >= 20 ? name : name + std::string(20 - name.size(), ' ');
}

}  // namespace

std::string NormalizeFolder(const std::string& folder) {
    std::string text = rtl::Trim(folder);
    const char separator = IsLinuxFolder(text) ? '/' : '\\';
    while (!text.empty() && text.back() == separator) {
        text.back() = ' ';
        text = rtl::TrimRight(text);
    }
    return text;
}

std::string FolderPath(const std::string& folder, const std::string& name) {
    return folder + (IsLinuxFolder(folder) ? "/" : "\\") + name;
}

bool LocateByField(db::TtbTable& table, const std::string& value, const std::string& fieldName) {
    db::TField* field = table.FieldByName(fieldName);
    if (!table.IsEmpty() && rtl::Trim(field->AsString()) == value) return true;
    const std::string padded = value.size() < static_cast<size_t>(field->Size())
                                   ? value + std::string(field->Size() - value.size(), ' ')
                                   : value;
    bool found = false;
    table.SetRange({value}, {padded});
    try {
        for (table.First(); !table.Eof(); table.Next()) {
            if (rtl::Trim(field->AsString()) == value) {
                found = true;
                break;
            }
        }
    } catch (...) {
        table.CancelRange();
        throw;
    }
    table.CancelRange();
    return found;
}

TDM::TDM(ErrorHandler onError) : tbSessionHXCardReport(db::Sessions(kSessionName)), onError_(std::move(onError)) {
    tbDatabaseHXCardReport.SetSessionName(kSessionName);
    tbDatabaseHXCardReport.SetDatabaseName(kDatabaseName);
    tbDatabaseHXCardReport.SetAliasName(kAlias);

    Bind(tbTableEMP_MASTER, "EMP_MASTER", " 0 - EmpNo", true);
    Bind(tbTableDLY_PUNCH, "DLY_PUNCH", " 1 - EmpNo+CalcDate+ShiftMode+SerialNo", true);
    Bind(tbTableDLY_HOUR, "DLY_HOUR", " 0 - EmpNo+CalcDate+ShiftMode+SerialNo", true);
    Bind(tbTableDLY_ADD, "DLY_ADD", "", false);
    Bind(tbTableSCH_INDIVIDUAL, "SCH_INDIVIDUAL", "", true);
    Bind(tbTableSCH_AUTO, "SCH_AUTO", "", true);
    Bind(tbTableSCH_TEMPLATE, "SCH_TEMPLATE", "", true);
    Bind(tbTableSCH_ADVANCE, "SCH_ADVANCE", "", true);
    Bind(tbTableSCH_STANDBY, "SCH_STANDBY", "", false);
    Bind(tbTableAUDIT_TRAIL, "AUDIT_TRAIL", " 1 - EmpNo+TargetDate+OprDate+OprTime", true);
    Bind(tbTableCST_CENTER, "CST_CENTER", "", true);
    Bind(tbTableDEPARTMENT, "DEPARTMENT", "", true);
    Bind(tbTablePAY_CLASS, "PAY_CLASS", "", true);
    Bind(tbTableJOB_CLASS, "JOB_CLASS", "", true);
    Bind(tbTablePAY_CODE, "PAY_CODE", "", false);
    tbTablePAY_CODE.SetIndexFieldNames("PayCode");
    Bind(tbTableBREAK_LUNCH, "BREAK_LUNCH", "", false);
    Bind(tbTableSYS_ACCESS, "SYS_ACCESS", " 0 - UserId", true);
    Bind(tbTableACCESS_FIELDS, "ACCESS_FIELDS", " 0 - UserID+Field+FieldValue", false);
    Bind(tbTableUSER_DEFINED_FIELDS, "USER_DEFINED_FIELDS", "", true);
    Bind(tbTableUSER_DEFINED_NAMES, "USER_DEFINED_NAMES", "", false);
    Bind(tbTableSYS_CONFIG, "SYS_CONFIG", "", false);
    Bind(tbTablePROFILE_NAME, "PROFILE_NAME", " 0 - RepId", false);
    Bind(tbTablePROFILE_SETS, "PROFILE_SETS", " 0 - RepId+Property", false);
    Bind(tbTablesch_rptsel, "sch_rptsel", "", false);
    Bind(tbTableRPT_TIMECARD_EMPL, "RPT_TIMECARD_EMPL", "", false);
    Bind(tbTableRPT_TIMECARD_DAILY, "RPT_TIMECARD_DAILY", " 0 - RepId+EmpNo+Date", false);
    Bind(tbTableRPT_TIMECARD_LD, "RPT_TIMECARD_LD", "", false);
    Bind(tbTableRPT_TIMECARD_CONFIG, "RPT_TIMECARD_CONFIG", " 0 - RepId", false);
    Bind(tbTableRPT_TIMECARD_AUDIT, "RPT_TIMECARD_AUDIT", " 0 - RepId+EmpNo+TargetDate+EditDate+EditTime", false);
    Bind(tbTableRPT_TIMECARD_REASON, "RPT_TIMECARD_REASON", "", false);
    DMCreate();
}

TDM::~TDM() {
    if (!destroyed_) DMDestroy();
}

void TDM::Bind(db::TtbTable& table, const char* tableName, const char* indexName, bool readOnly) {
    table.SetSessionName(kSessionName);
    table.SetDatabaseName(kDatabaseName);
    table.SetTableName(tableName);
    if (*indexName) table.SetIndexName(indexName);
    table.SetReadOnly(readOnly);
}

std::vector<TDM::WorkTable> TDM::WorkTables() {
    return {{&tbTableRPT_TIMECARD_EMPL, "RPT_TIMECARD_EMPL", "rttempl.btr"},
            {&tbTableRPT_TIMECARD_REASON, "RPT_TIMECARD_REASON", "rttres.btr"},
            {&tbTableRPT_TIMECARD_CONFIG, "RPT_TIMECARD_CONFIG", "rttcfg.btr"},
            {&tbTableRPT_TIMECARD_DAILY, "RPT_TIMECARD_DAILY", "rttdly.btr"},
            {&tbTableRPT_TIMECARD_LD, "RPT_TIMECARD_LD", "rttld.btr"},
            {&tbTableRPT_TIMECARD_AUDIT, "RPT_TIMECARD_AUDIT", "rttaudit.btr"}};
}

std::vector<db::TtbTable*> TDM::OpenedTables() {
    return {&tbTableSYS_ACCESS,
            &tbTablePROFILE_NAME,
            &tbTableRPT_TIMECARD_EMPL,
            &tbTableRPT_TIMECARD_DAILY,
            &tbTableRPT_TIMECARD_LD,
            &tbTableRPT_TIMECARD_CONFIG,
            &tbTableRPT_TIMECARD_AUDIT,
            &tbTableRPT_TIMECARD_REASON,
            &tbTablePROFILE_SETS,
            &tbTableEMP_MASTER,
            &tbTableUSER_DEFINED_FIELDS,
            &tbTableCST_CENTER,
            &tbTableDEPARTMENT,
            &tbTablePAY_CLASS,
            &tbTableJOB_CLASS,
            &tbTableBREAK_LUNCH,
            &tbTableDLY_PUNCH,
            &tbTableDLY_HOUR,
            &tbTableDLY_ADD,
            &tbTableSCH_INDIVIDUAL,
            &tbTableSCH_AUTO,
            &tbTableSCH_TEMPLATE,
            &tbTableSCH_ADVANCE,
            &tbTablePAY_CODE,
            &tbTableSCH_STANDBY,
            &tbTableAUDIT_TRAIL,
            &tbTableACCESS_FIELDS};
}

std::string ErrorLine(const std::exception& error) {
    const auto* open = dynamic_cast<const ETableNotOpened*>(&error);
    return open && !open->Cause().empty() ? std::string(error.what()) + " (" + open->Cause() + ")" : error.what();
}

void TDM::DMCreate() {
    created_ = true;
    try {
        windowsFolder_ = win::GetWindowsDirectory().substr(0, kWindowsBuffer - 1);
        dataFolder_ = NormalizeFolder(win::GetPrivateProfileString("TIME & ATTENDANCE", "DATADIRECTORY",
                                                                   kDefaultDataFolder, kDataBuffer, "ODBC.INI"));
        const char* work = std::getenv("HXTemp");
        std::string workFolder = work ? std::string(work).substr(0, kWorkBuffer - 1) : std::string();
        if (workFolder.empty()) workFolder = kDefaultWorkFolder;
        workFolder_ = NormalizeFolder(workFolder);

        // Held until DMDestroy: an instance ending meanwhile sees that this one still uses the files.
        workLock_ = win::SharedLockFile::Open(WorkFilePath(kLockFileName));
        CreateWorkFiles();

        for (db::TtbTable* table : OpenedTables()) {
            try {
                table->Open();
            } catch (const std::exception& error) {
                throw ETableNotOpened(table->TableName(), error.what());
            }
            if (table == &tbTableEMP_MASTER) table->SetIndexName(" 0 - EmpNo");
        }
    } catch (const std::exception& error) {
        if (onError_) onError_(error);
    }
}

void TDM::CreateWorkFiles() {
    for (const WorkTable& work : WorkTables()) {
        const std::string path = WorkFilePath(work.fileName);
        if (!std::filesystem::exists(win::MapPath(path))) {
            const shared::TDDFTable definition(PaddedName(work.dictionaryName), dataFolder_);
            // A creation that fails shows later as the open error of the table.
            definition.CreateFile(path, kWorkPageSize);
        }
        work.table->SetTableName(path);
    }
}

void TDM::DMDestroy() {
    destroyed_ = true;
    try {
        for (db::TtbTable* table : OpenedTables()) {
            try {
                table->Close();
            } catch (const std::exception&) {
                throw rtl::Exception("Can not close table " + table->TableName() + "!");
            }
        }
        DeleteWorkFiles();
    } catch (const std::exception& error) {
        workLock_.reset();
        if (onError_) onError_(error);
    }
    workLock_.reset();
}

void TDM::DeleteWorkFiles() {
    // Another instance still holding the lock uses the files: they stay for it. Without a lock file (the
    // work folder could not hold one) the files go, as they would without other instances.
    if (workLock_ && !workLock_->TryExclusive()) return;
    for (const WorkTable& work : WorkTables()) {
        std::error_code ec;
        std::filesystem::remove(win::MapPath(WorkFilePath(work.fileName)), ec);
    }
}

}  // namespace reports
