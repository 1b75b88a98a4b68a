/*
 * Exercises the archive steps of TdmHXArchive against the fixture's tables. Each step copies the
 * rows whose date falls in a range into a file named after the table under kArchive. When
 * DeleteArchived is set, the step also removes those rows from the live table. The tests seed rows
 * with Add, run a step and compare Rows of the copy and of the live table, given as '|'-joined
 * field values. Later tests cover a step that fails on a missing folder and must put the string
 * padding option back, and SetAllLevelsReadOnly, which rewrites a restored access-level copy.
 */
#include "Vm7740Fixture.h"
#include "dbtools/vm7740/BtrUtil.h"
#include "dbtools/vm7740/TdmHXArchive.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/StringPadding.h"
#include "platform/rtl/FormatDateTime.h"

namespace vm7740test {
namespace {

using vm7740::TdmHXArchive;

class HXArchiveTest : public Vm7740Test {
protected:
    // One archive object serves a whole test, so a DeleteArchived set part-way through stays set
    // for the later calls.
    TdmHXArchive archive;
};

TEST_F(HXArchiveTest, AuditTrailCopiesItsDateRangeAndDeletesItOnRequest) {
    // Rows at d-1, d, d+1 and d+2, so the range d..d+1 leaves one row outside it on each side.
    for (int delta : {-1, 0, 1, 2})
        Add("AUDIT_TRAIL", {{"OprDate", d + delta}, {"OprTime", 100}, {"SerialNo", 1}, {"EmpNo", "E1"}});
    const Names all = Rows("AUDIT_TRAIL", {"OprDate"});
    const Names range = {rtl::DateToStr(d), rtl::DateToStr(d + 1)};

    // DeleteArchived is still off, so this copies without touching AUDIT_TRAIL.
    archive.CopyAuditTrail(kArchive, d, d + 1);
    EXPECT_EQ(Rows("C:\\ARCHIVE\\f_audit.btr", {"OprDate"}), range);
    EXPECT_EQ(Rows("AUDIT_TRAIL", {"OprDate"}), all);

    // The copy afterwards holds two rows, not four: a second run into the same file does not add
    // to what the first wrote.
    archive.DeleteArchived = true;
    archive.CopyAuditTrail(kArchive, d + 0.75, d + 1.25);  // whole days, whatever the times
    EXPECT_EQ(Rows("C:\\ARCHIVE\\f_audit.btr", {"OprDate"}), range);
    // all[0] and all[3] are the rows at d-1 and d+2, the two outside the range.
    EXPECT_EQ(Rows("AUDIT_TRAIL", {"OprDate"}), (Names{all[0], all[3]}));

    archive.CopyAuditTrail(kArchive, d + 5, d);  // a start after the end copies nothing
    // The earlier copy's rows are gone too, so the file holds only what this call selected.
    EXPECT_EQ(Rows("C:\\ARCHIVE\\f_audit.btr", {"OprDate"}), Names{});
}

TEST_F(HXArchiveTest, EmployeeStepsTakeTheRangeOfEveryEmployeeOfTheMaster) {
    for (const char* e : {"E1", "E2"}) Add("EMP_MASTER", {{"EmpNo", e}});
    // E9 has DLY_HOUR rows but no EMP_MASTER row, so even its rows inside the range stay, while E1
    // and E2 each lose their two.
    for (const char* e : {"E1", "E2", "E9"})
        for (int delta : {-1, 0, 1, 2}) Add("DLY_HOUR", {{"EmpNo", e}, {"CalcDate", d + delta}, {"SerialNo", 1}});
    archive.DeleteArchived = true;
    archive.CopyDlyHour(kArchive, d, d + 1);

    // Joins an employee and a day offset the way Rows joins EmpNo and CalcDate; row("E1", 1) is
    // "E1|" followed by the date of d+1.
    auto row = [&](const char* e, int delta) { return std::string(e) + "|" + rtl::DateToStr(d + delta); };
    EXPECT_EQ(Rows("C:\\ARCHIVE\\f_dhour.btr", {"EmpNo", "CalcDate"}),
              (Names{row("E1", 0), row("E1", 1), row("E2", 0), row("E2", 1)}));
    EXPECT_EQ(Rows("DLY_HOUR", {"EmpNo", "CalcDate"}),
              (Names{row("E1", -1), row("E1", 2), row("E2", -1), row("E2", 2), row("E9", -1), row("E9", 0),
                     row("E9", 1), row("E9", 2)}));
}

// A range that reaches the table's last rows: deleting the last one must not carry the copy back to the
// rows before the range.
TEST_F(HXArchiveTest, DeletingUpToTheLastRowKeepsTheRowsBeforeTheRange) {
    Add("EMP_MASTER", {{"EmpNo", "E1"}});
    for (int delta : {-2, -1, 0}) {
        Add("DLY_HOUR", {{"EmpNo", "E1"}, {"CalcDate", d + delta}, {"SerialNo", 1}});
        Add("AUDIT_TRAIL", {{"OprDate", d + delta}, {"OprTime", 100}, {"SerialNo", 1}, {"EmpNo", "E1"}});
    }
    archive.DeleteArchived = true;
    archive.CopyDlyHour(kArchive, d, d);
    archive.CopyAuditTrail(kArchive, d, d);
    // The two rows older than the range, which each live table must keep and neither copy may
    // hold.
    const Names before = {rtl::DateToStr(d - 2), rtl::DateToStr(d - 1)};
    EXPECT_EQ(Rows("C:\\ARCHIVE\\f_dhour.btr", {"CalcDate"}), Names{rtl::DateToStr(d)});
    EXPECT_EQ(Rows("DLY_HOUR", {"CalcDate"}), before);
    EXPECT_EQ(Rows("C:\\ARCHIVE\\f_audit.btr", {"OprDate"}), Names{rtl::DateToStr(d)});
    EXPECT_EQ(Rows("AUDIT_TRAIL", {"OprDate"}), before);
}

// Every field of each of the nine tables arrives in the copy: one row per table with a distinct value in
// every field, copied and compared field by field.
TEST_F(HXArchiveTest, EachStepCopiesEveryFieldOfItsTable) {
    Add("EMP_MASTER", {{"EmpNo", "E1"}});
    using Step = void (TdmHXArchive::*)(const std::string&, rtl::TDateTime, rtl::TDateTime);
    // Each entry pairs a table with the field its range is read from and the member step that
    // archives it, so one loop drives all nine steps through a member pointer.
    const struct {
        const char* table;
        const char* dateField;
        Step step;
    } steps[] = {
        {"AUDIT_TRAIL", "OprDate", &TdmHXArchive::CopyAuditTrail},
        {"CLK_UNDEFINED", "Date", &TdmHXArchive::CopyClkUndefined},
        {"DLY_PUNCH", "CalcDate", &TdmHXArchive::CopyDlyPunch},
        {"DLY_HOUR", "CalcDate", &TdmHXArchive::CopyDlyHour},
        {"DLY_FLAG", "CalcDate", &TdmHXArchive::CopyDlyFlag},
        {"DLY_ADD", "CalcDate", &TdmHXArchive::CopyDlyAdd},
        {"DLY_CALCPOINT", "CalcDate", &TdmHXArchive::CopyDlyCalcPoint},
        {"SCH_INDIVIDUAL", "SchDate", &TdmHXArchive::CopySchIndividual},
        {"SCH_STANDBY", "StdDate", &TdmHXArchive::CopySchStandby},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.table);
        db::TtbTable t;
        t.SetDatabaseName("Time & Attendance");
        t.SetTableName(s.table);
        t.Open();
        t.Append();
        Names fields;
        // Every field gets a value that depends on its index, so a field dropped or shifted in the
        // copy shows up as a mismatch.
        for (int i = 0; i < t.FieldCount(); ++i) {
            db::TField* f = t.Fields(i);
            fields.push_back(f->FieldName());
            switch (f->DataType()) {
                case db::TFieldType::ftString:
                    // The first three letters of the field's name and its index; field 5 named
                    // "PayCode" would get "Pay5".
                    f->SetAsString(f->FieldName().substr(0, 3) + std::to_string(i));
                    break;
                case db::TFieldType::ftDate:
                    // Dates fall back one day per index; the range field is reset to d below so
                    // the row lies inside d..d.
                    f->SetAsDateTime(d - i);
                    break;
                case db::TFieldType::ftFloat:
                case db::TFieldType::ftCurrency:
                    f->SetAsFloat(i + 0.25);
                    break;
                default:
                    f->SetAsInteger(i + 1);
                    break;
            }
        }
        t.FieldByName(s.dateField)->SetAsDateTime(d);
        // Steps on tables with an EmpNo field only take rows of employees in EMP_MASTER, so the
        // row is tied to E1.
        if (t.FindField("EmpNo")) t.FieldByName("EmpNo")->SetAsString("E1");
        t.Post();
        t.Close();
        (archive.*s.step)(kArchive, d, d);
        // The copy is found under kArchive by the file name the table's location gives.
        const std::string location = vm7740::LocationFileName(vm7740::GetTableLocation(s.table));
        EXPECT_EQ(Rows(std::string(kArchive) + "\\" + location, fields), Rows(s.table, fields));
        // A size of one shows the comparison above was not made between two empty results.
        EXPECT_EQ(Rows(std::string(kArchive) + "\\" + location, fields).size(), 1u);
    }
}

TEST_F(HXArchiveTest, AFailedStepPutsThePaddingOptionBack) {
    Add("EMP_MASTER", {{"EmpNo", "E1"}});
    Add("DLY_HOUR", {{"EmpNo", "E1"}, {"CalcDate", d}});
    const bool before = db::StringPaddedSpaces();
    // Both settings are tried, so the check cannot pass by the step leaving one fixed value
    // behind.
    for (bool value : {false, true}) {
        db::SetStringPaddedSpaces(value);
        // The folder does not exist, so the step throws; the option must still read as it was set
        // before the call.
        EXPECT_THROW(archive.CopyDlyHour("C:\\NO\\SUCH\\FOLDER", d, d), db::EDatabaseError);
        EXPECT_EQ(db::StringPaddedSpaces(), value);
    }
    // The option is process-wide, so the value found at the start is put back for later tests.
    db::SetStringPaddedSpaces(before);
    // The live row is still there after both failures.
    EXPECT_EQ(Rows("DLY_HOUR", {"EmpNo"}), Names{"E1"});
}

TEST_F(HXArchiveTest, AccessLevelsOfACopyBecomeReadOnly) {
    std::filesystem::create_directories(win::MapPath("C:\\RESTORED"));
    ASSERT_TRUE(vm7740::CreateEmptyTableCopy("ACCESS_LEVEL", "C:\\RESTORED"));
    archive.SetAllLevelsReadOnly("C:\\RESTORED");  // an empty copy stays as it is
    EXPECT_EQ(Rows("C:\\RESTORED\\f_acslvl.btr", {"ProgramNo"}), Names{});

    for (const char* program : {"VM3370", "VM7740", "VM8800"})
        Add("C:\\RESTORED\\f_acslvl.btr", {{"ProgramNo", program}, {"HXLevel", 2}, {"LevelRed", 4}});
    // Every row gets 511 in both HXLevel and LevelRed, whatever it held before.
    archive.SetAllLevelsReadOnly("C:\\RESTORED");
    EXPECT_EQ(Rows("C:\\RESTORED\\f_acslvl.btr", {"ProgramNo", "HXLevel", "LevelRed"}),
              (Names{"VM3370|511|511", "VM7740|511|511", "VM8800|511|511"}));
    Add("C:\\RESTORED\\f_acslvl.btr", {{"ProgramNo", "NEW"}, {"HXLevel", 1}, {"LevelRed", 1}});
    // A trailing backslash on the folder is taken as well, and the row added since the last call
    // is raised too.
    archive.SetAllLevelsReadOnly("C:\\RESTORED\\");
    EXPECT_EQ(Rows("C:\\RESTORED\\f_acslvl.btr", {"ProgramNo", "HXLevel", "LevelRed"}),
              (Names{"NEW|511|511", "VM3370|511|511", "VM7740|511|511", "VM8800|511|511"}));
}

}  // namespace
}  // namespace vm7740test
