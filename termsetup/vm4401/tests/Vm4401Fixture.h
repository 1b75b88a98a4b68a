// A small installation for the employee terminal settings editor: its six tables, the code and access
// tables the range dialog reads, and the rights rows of the login user ADMIN (writable unless a test
// makes it read-only), with helpers that write only the rows a test needs.
#pragma once

#include <memory>
#include <string>

#include "platform/db/TtbTable.h"
#include "platform/testing/TempRoot.h"
#include "shared/UserIdScramble.h"
#include "tools/fixture/Catalogue.h"
#include "tools/fixture/Installation.h"

namespace termsetup::testing {

// Each test gets a fresh installation from SetUp, holding only the tables it names, plus these
// row-writing helpers.
class Vm4401Test : public testsupport::RootTest {
protected:
    void SetUp() override {
        fixture::InstallationOptions options;
        // Fourteen tables come from the catalogue; ACCESS_FIELDS is created but given no rows.
        for (const char* table : {"EMP_MASTER", "BIO_EMP_HNDTMPL", "BIO_EMP_TERMASSIGN", "BIO_TERMINAL",
                                  "BIO_SYS_CONFIG", "BIO_EMP_MESSAGE", "SYS_ACCESS", "ACCESS_LEVEL", "ACCESS_DEPT",
                                  "ACCESS_FIELDS", "CST_CENTER", "DEPARTMENT", "JOB_CLASS", "PAY_CLASS"})
            options.tables.push_back(fixture::Catalogue::Instance().Table(table));
        installation_ = std::make_unique<fixture::Installation>(options);
        // The user id is stored through ToAngou, as the rights lookup reads it, with access level
        // 1.
        Table("SYS_ACCESS").Text("UserId", shared::ToAngou("ADMIN")).Integer("AcsLevel", 1).Post();
        // LevelRed 0 leaves the login user writable; the form fixture's SetReadOnly sets it to 1
        // on the first row of this table.
        Table("ACCESS_LEVEL")
            .Text("ProgramNo", "VM4401")
            .Text("ProgramName", "Employee Terminal Info")
            .Integer("LevelRed", 0)
            .Post();
        // Gives ADMIN access to department D1 and writes the code rows D1, C1, J1 and W that
        // AddEmployee refers to.
        Table("ACCESS_DEPT").Text("UserID", shared::ToAngou("ADMIN")).Text("Dept", "D1").Post();
        Table("DEPARTMENT").Text("DeptNo", "D1").Text("DeptDescrip", "Plant").Post();
        Table("CST_CENTER").Text("CostCenter", "C1").Text("CostDescrip", "Main").Post();
        Table("JOB_CLASS").Text("JobClass", "J1").Text("JobDescrip", "Operator").Post();
        Table("PAY_CLASS").Text("PayClass", "W").Text("PayDescrip", "Weekly").Post();
    }

    fixture::TableWriter& Table(const std::string& name) { return installation_->Table(name); }
    // Tests call this after writing their rows and before the window or Open reads them.
    void Commit() { installation_->Commit(); }

    // An actInact of 1 marks the employee inactive; the global-apply tests use it for an employee
    // the range leaves out.
    void AddEmployee(const std::string& empNo, const std::string& badge, const std::string& last,
                     const std::string& first, int actInact = 0) {
        Table("EMP_MASTER")
            .Text("EmpNo", empNo)
            .Text("BagId", badge)
            .Text("LstName", last)
            .Text("FstName", first)
            .Integer("ActInact", actInact)
            .Text("CstCenter", "C1")
            .Text("DptNo", "D1")
            .Text("JobClass", "J1")
            .Text("PayClass", "W")
            .Post();
    }
    // DATA1 to DATA9 are dataBase + 1 .. dataBase + 9.
    void AddTemplate(const std::string& empNo, int authority, int threshold, int timeZone, int dataBase = 100) {
        // Held by reference because the row is built in two steps before Post: with dataBase 100,
        // DATA1 to DATA9 get 101 to 109.
        fixture::TableWriter& t = Table("BIO_EMP_HNDTMPL");
        t.Text("EMPNO", empNo)
            .Integer("AUTHORITY", authority)
            .Integer("REJECTTHRESHOLD", threshold)
            .Integer("TIMEZONE", timeZone);
        for (int i = 1; i <= 9; ++i) t.Integer("DATA" + std::to_string(i), dataBase + i);
        t.Post();
    }
    void AddLocation(int locId, const std::string& name) {
        Table("BIO_SYS_CONFIG").Integer("LOC_ID", locId).Text("LOCATION", name).Post();
    }
    // seqId is the number that AddAssignment's TERM_SEQ_NO refers to; locId points at a location
    // row from AddLocation.
    void AddTerminal(int seqId, int locId, const std::string& addr, const std::string& name) {
        Table("BIO_TERMINAL")
            .Integer("SEQ_ID", seqId)
            .Integer("LOC_ID", locId)
            .Text("TERM_ADDR", addr)
            .Text("TERM_NAME", name)
            .Post();
    }
    // Nothing checks that the terminal exists, so a test can assign a SEQ_ID with no BIO_TERMINAL
    // row.
    void AddAssignment(int seqId, const std::string& empNo) {
        Table("BIO_EMP_TERMASSIGN").Integer("TERM_SEQ_NO", seqId).Text("EMPNO", empNo).Post();
    }
    void AddMessage(const std::string& empNo, const std::string& line1, const std::string& line2, bool clear = false,
                    bool deleteAfter = false) {
        Table("BIO_EMP_MESSAGE")
            .Text("EMPNO", empNo)
            .Text("LINE1", line1)
            .Text("LINE2", line2)
            .Boolean("CLEAR_LINES", clear)
            .Boolean("DELETE_AFTER_SWIPE", deleteAfter)
            .Post();
    }

    // A table of "Time & Attendance", open on the index.
    static std::unique_ptr<db::TtbTable> Open(const std::string& name, const std::string& index) {
        // Returns an owned table opened on the named index, e.g. " 0 - EMPNO".
        return fixture::OpenTable(name, index);
    }

    std::unique_ptr<fixture::Installation> installation_;
};

}  // namespace termsetup::testing
