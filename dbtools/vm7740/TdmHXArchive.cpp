#include "dbtools/vm7740/TdmHXArchive.h"

#include <cmath>
#include <utility>
#include <vector>

#include "dbtools/vm7740/BtrUtil.h"
#include "dbtools/vm7740/CopyFields.h"
#include "platform/btrieve/StorageLocation.h"
#include "platform/db/TableCloser.h"
#include "platform/db/TtbDatabase.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/Application.h"
#include "platform/win/Paths.h"

namespace vm7740 {
namespace {

const ArchiveCopyStep kCopyAuditTrail{"AUDIT_TRAIL", " 0 - OprDate+OprTime+SerialNo", "OprDate", false};
const ArchiveCopyStep kCopyClkUndefined{"CLK_UNDEFINED", " 0 - Date+Time+EmpNo", "Date", false};
const ArchiveCopyStep kCopyDlyPunch{"DLY_PUNCH", " 0 - EmpNo+CalcDate+ActlDate+ActlTime", "CalcDate", true};
const ArchiveCopyStep kCopyDlyHour{"DLY_HOUR", " 0 - EmpNo+CalcDate+ShiftMode+SerialNo", "CalcDate", true};
const ArchiveCopyStep kCopyDlyFlag{"DLY_FLAG", " 0 - EmpNo+CalcDate+ShiftMode", "CalcDate", true};
const ArchiveCopyStep kCopyDlyAdd{"DLY_ADD", " 0 - EmpNo+CalcDate+ShiftMode+SerialNo", "CalcDate", true};
const ArchiveCopyStep kCopyDlyCalcPoint{"DLY_CALCPOINT", " 0 - EmpNo+CalcDate+ShiftMode", "CalcDate", true};
const ArchiveCopyStep kCopySchIndividual{"SCH_INDIVIDUAL", " 0 - EmpNo+SchDate+ShiftMode", "SchDate", true};
const ArchiveCopyStep kCopySchStandby{"SCH_STANDBY", " 0 - EmpNo+StdDate", "StdDate", true};

// Whether a table's file (Windows or Linux path) lies in a folder on a database server. The archive asks,
// where nothing else above the engine does, because one engine transaction is atomic only within one
// back-end (btrieve::Transaction): when the live table and its copy lie on different ones, the order of the
// two commits is what keeps a moved row from being lost (see CopyTable).
bool OnServer(const std::string& path) {
    btrieve::StorageLocation storage;
    return btrieve::LocateStorage(win::MapPath(path), storage) == 0 && storage.backend == btrieve::Backend::Server;
}

}  // namespace

TdmHXArchive::TdmHXArchive()
    : database_(std::make_unique<db::TtbDatabase>()), copyDatabase_(std::make_unique<db::TtbDatabase>()) {
    databaseName_ = "dmHXArchive " + std::to_string(reinterpret_cast<uintptr_t>(this));
    database_->SetDatabaseName(databaseName_);
    database_->SetAliasName(kDatabaseAlias);
    copyDatabaseName_ = databaseName_ + " copy";
    copyDatabase_->SetDatabaseName(copyDatabaseName_);
    copyDatabase_->SetAliasName(kDatabaseAlias);
}

TdmHXArchive::~TdmHXArchive() = default;

void TdmHXArchive::CopyTable(const ArchiveCopyStep& step, const std::string& folder, rtl::TDateTime startDate,
                             rtl::TDateTime endDate) {
    const double firstDay = std::floor(startDate);
    const double lastDay = std::floor(endDate);
    CreateEmptyTableCopy(step.table, folder);  // a copy not made fails at the destination's open below
    const std::string copyPath = JoinFolder(folder, LocationFileName(GetTableLocation(step.table)));

    PaddingScope padding(step.employeeIndexed);
    db::TtbTable source, destination, employees;
    for (db::TtbTable* t : {&source, &destination, &employees}) t->SetDatabaseName(databaseName_);
    // A live table on a database server and the copy's file commit in turn, not as one: the copy's rows then
    // commit first, in a transaction of their own, so that a row leaves the live table only once the copy
    // holding it has committed (a process killed in between leaves the row in both, never in neither).
    std::vector<db::TtbDatabase*> transactions{database_.get()};
    auto start = [&] {
        for (db::TtbDatabase* t : transactions) t->StartTransaction();
    };
    auto commit = [&] {
        for (db::TtbDatabase* t : transactions) t->Commit();
    };
    source.SetTableName(step.table);
    source.SetIndexName(step.index);
    destination.SetTableName(copyPath);
    destination.SetIndexName(step.index);
    destination.BeforePost = CopyBeforePost;
    employees.SetTableName("EMP_MASTER");
    employees.SetIndexName(" 0 - EmpNo");
    employees.SetReadOnly(true);

    db::TableCloser closer{&source, &destination, &employees};
    int inTransaction = 0;
    try {
        source.Open();
        if (DeleteArchived && OnServer(source.FilePath()) != OnServer(copyPath)) {
            destination.SetDatabaseName(copyDatabaseName_);
            transactions.insert(transactions.begin(), copyDatabase_.get());
        }
        destination.Open();
        const auto fields = FieldPairs(source, destination);
        db::TField* date = source.FieldByName(step.dateField);
        db::TField* employee = step.employeeIndexed ? source.FieldByName("EmpNo") : nullptr;

        start();
        // Copies rows from the source's position while `inRange` holds. The first day is checked too: deleting
        // the table's last row leaves the cursor on the row before it, which may lie before the range.
        auto copyWhile = [&](auto inRange) {
            auto inDays = [&] {
                const double day = std::floor(date->AsDateTime());
                return day >= firstDay && day <= lastDay;
            };
            while (!source.Eof() && inRange() && inDays()) {
                destination.Append();
                for (const auto& [from, to] : fields) to->SetValue(from->Value());
                destination.Post();
                ui::Application().ProcessMessages();
                if (DeleteArchived)
                    source.Delete();
                else
                    source.Next();
                if (++inTransaction >= kRowsPerTransaction) {
                    commit();
                    start();
                    inTransaction = 0;
                }
            }
        };
        if (!step.employeeIndexed) {
            source.FindNearest({firstDay});
            copyWhile([] { return true; });
        } else {
            employees.Open();
            for (employees.First(); !employees.Eof(); employees.Next()) {
                const std::string number = employees.FieldByName("EmpNo")->AsString();
                source.FindNearest({number, firstDay});
                copyWhile([&] { return employee->AsString() == number; });
            }
        }
        commit();
    } catch (...) {
        for (db::TtbDatabase* t : transactions)
            if (t->InTransaction()) t->Rollback();
        throw;
    }
}

void TdmHXArchive::CopyAuditTrail(const std::string& f, rtl::TDateTime s, rtl::TDateTime e) {
    CopyTable(kCopyAuditTrail, f, s, e);
}
void TdmHXArchive::CopyClkUndefined(const std::string& f, rtl::TDateTime s, rtl::TDateTime e) {
    CopyTable(kCopyClkUndefined, f, s, e);
}
void TdmHXArchive::CopyDlyPunch(const std::string& f, rtl::TDateTime s, rtl::TDateTime e) {
    CopyTable(kCopyDlyPunch, f, s, e);
}
void TdmHXArchive::CopyDlyHour(const std::string& f, rtl::TDateTime s, rtl::TDateTime e) {
    CopyTable(kCopyDlyHour, f, s, e);
}
void TdmHXArchive::CopyDlyFlag(const std::string& f, rtl::TDateTime s, rtl::TDateTime e) {
    CopyTable(kCopyDlyFlag, f, s, e);
}
void TdmHXArchive::CopyDlyAdd(const std::string& f, rtl::TDateTime s, rtl::TDateTime e) {
    CopyTable(kCopyDlyAdd, f, s, e);
}
void TdmHXArchive::CopyDlyCalcPoint(const std::string& f, rtl::TDateTime s, rtl::TDateTime e) {
    CopyTable(kCopyDlyCalcPoint, f, s, e);
}
void TdmHXArchive::CopySchIndividual(const std::string& f, rtl::TDateTime s, rtl::TDateTime e) {
    CopyTable(kCopySchIndividual, f, s, e);
}
void TdmHXArchive::CopySchStandby(const std::string& f, rtl::TDateTime s, rtl::TDateTime e) {
    CopyTable(kCopySchStandby, f, s, e);
}

void TdmHXArchive::SetAllLevelsReadOnly(const std::string& folder) {
    db::TtbTable accessLevel;
    accessLevel.SetDatabaseName(databaseName_);
    accessLevel.SetTableName(rtl::TrimRight(JoinFolder(folder, "f_acslvl.btr")));
    accessLevel.SetIndexName(" 0 - ProgramNo");
    db::TableCloser closer{&accessLevel};
    accessLevel.Open();
    for (accessLevel.First(); !accessLevel.Eof(); accessLevel.Next()) {
        accessLevel.Edit();
        accessLevel.FieldByName("LevelRed")->SetAsInteger(511);
        accessLevel.FieldByName("HXLevel")->SetAsInteger(511);
        accessLevel.Post();
    }
}

}  // namespace vm7740
