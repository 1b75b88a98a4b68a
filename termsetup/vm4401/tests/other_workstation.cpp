// Another workstation writing the employee's rows while the test's window edits them: a process of its own
// (its own engine client) over the installation named by HORALIS_ROOT.
//   vm4401_other_workstation message <EMPNO> <LINE1>    edits the employee's message row, or inserts it
//   vm4401_other_workstation template <EMPNO> <AUTHORITY> edits the employee's template row
// Exit status 0 when the row was written; 1 with the error on standard error; 2 for a wrong command line.
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const std::string what = argv[1], empNo = argv[2], value = argv[3];
    if (what != "message" && what != "template") return 2;
    try {
        db::TtbTable table;
        table.SetDatabaseName("Time & Attendance");
        table.SetTableName(what == "message" ? "BIO_EMP_MESSAGE" : "BIO_EMP_HNDTMPL");
        table.SetIndexName(" 0 - EMPNO");
        table.Open();
        if (table.FindKey({empNo})) {
            table.Edit();
        } else {
            if (what == "template") throw std::runtime_error("no template row for " + empNo);
            table.Append();
            table.FieldByName("EMPNO")->SetAsString(empNo);
        }
        if (what == "message")
            table.FieldByName("LINE1")->SetAsString(value);
        else
            table.FieldByName("AUTHORITY")->SetAsInteger(std::stoi(value));
        table.Post();
        table.Close();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
