// The accrual options on a small installation: rows created at start, the hours format of each "DIGIT",
// the options window's reading and writing, the log switch, and the writer flag's roles within one
// workstation (start, activation, release; the read-only check asked as the roles require), and on a database
// server a holder that loses its lock with its connection.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "accruals/engine/AcrlOptions.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/testing/ServerProxy.h"
#include "platform/testing/TempRoot.h"
#include "tools/fixture/Catalogue.h"
#include "tools/fixture/Installation.h"

namespace accruals {
namespace {

std::unique_ptr<db::TtbTable> OptionsTable() {
    auto table = std::make_unique<db::TtbTable>();
    table->SetDatabaseName("Time & Attendance");
    table->SetTableName("ACCRUAL_OPTIONS");
    table->SetIndexName(" 1 - OPTName");
    return table;
}

class AcrlOptionsTest : public testsupport::RootTest {
protected:
    void SetUp() override {
        fixture::InstallationOptions options;
        options.tables = {fixture::Catalogue::Instance().Table("ACCRUAL_OPTIONS"),
                          fixture::Catalogue::Instance().Table("EMP_MASTER")};
        fixture::Installation installation(options);
    }

    std::map<std::string, int> Rows() {
        auto table = OptionsTable();
        table->Open();
        std::map<std::string, int> rows;
        for (table->First(); !table->Eof(); table->Next())
            rows[table->FieldByName("OPTName")->AsString()] = table->FieldByName("OPTValue")->AsInteger();
        return rows;
    }
    void SetRow(const std::string& name, int value) {
        auto table = OptionsTable();
        table->Open();
        if (table->FindKey({name})) {
            table->Edit();
        } else {
            table->Append();
            table->FieldByName("OPTName")->SetAsString(name);
        }
        table->FieldByName("OPTValue")->SetAsInteger(value);
        table->Post();
    }
    void DeleteRow(const std::string& name) {
        auto table = OptionsTable();
        table->Open();
        ASSERT_TRUE(table->FindKey({name}));
        table->Delete();
    }

    // One instance of the program: its options component and what the window was told.
    struct Instance {
        std::unique_ptr<db::TtbTable> table = OptionsTable();
        AcrlOptions options{*table};
        std::vector<bool> writable;  // SetWritable calls
        int checks = 0;              // read-only check calls
        bool readOnlyUser = false;

        AcrlOptions::ReadOnlyCheck Check() {
            return [this] {
                ++checks;
                return readOnlyUser;
            };
        }
        AcrlOptions::SetWritable Mark() {
            return [this](bool w) { writable.push_back(w); };
        }
        void Start(bool unattended = false) { options.LoadOptions(unattended, Check(), Mark()); }
        AcrlOptions::Activation Activate() { return options.ApplicationActivate(false, Check(), Mark()); }
    };
};

TEST_F(AcrlOptionsTest, EmptyTableGetsTheSevenRowsAndTheFirstInstanceHoldsTheFlag) {
    Instance first;
    first.Start();
    EXPECT_EQ(Rows(), (std::map<std::string, int>{{"BONUS", 0},
                                                  {"DIGIT", 2},
                                                  {"EMPLOYEE", 0},
                                                  {"LOG", 1},
                                                  {"NONUSEDHOURS", 1},
                                                  {"SEMAPHORE", 1},
                                                  {"TIMEEMPLOYED", 0}}));
    EXPECT_TRUE(first.options.WriterHolder());
    EXPECT_TRUE(first.writable.empty()) << "a row inserted leaves the window as created";
    EXPECT_EQ(first.checks, 1) << "the check comes first";
    EXPECT_EQ(first.options.Digit(), 2);

    // Stored values are kept, not reset.
    SetRow("DIGIT", 4);
    SetRow("EMPLOYEE", 2);
    Instance second;
    second.Start();
    EXPECT_EQ(second.options.Digit(), 4);
    EXPECT_EQ(second.options.Employee(), 2);
}

TEST_F(AcrlOptionsTest, HoursFormatForEachDigit) {
    struct Case {
        int digit;
        double value;
        const char* mask;
        const char* text;
    };
    const Case cases[] = {
        {0, 7.5, "0", "8"},
        {0, 0, "0", "0"},
        {1, 2.25, "0.0", "2.3"},
        {2, 7.5, "0.00", "7.50"},
        {2, 0, "0", "0"},
        {2, -2.5, "0.00", "-2.50"},
        {2, 1234.5, "0.00", "1234.50"},
        {3, 1.25, "0.000", "1.250"},
        {4, 1.0 / 3, "0.0000", "0.3333"},
        {5, 2.0 / 3, "0.00000", "0.66667"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digit);
        SetRow("DIGIT", c.digit);
        Instance instance;
        instance.Start();
        std::string mask;
        instance.options.GetHoursFormat(mask, c.value);
        EXPECT_EQ(mask, c.mask);
        EXPECT_EQ(rtl::FormatFloat(mask, c.value), c.text);
        instance.options.ReleaseWriterLock();
    }
}

TEST_F(AcrlOptionsTest, FlagRolesAcrossStartActivationAndRelease) {
    Instance holder;
    holder.Start();
    ASSERT_TRUE(holder.options.WriterHolder());

    // A second instance finds the flag taken and opens read-only; activations while it is taken change nothing.
    Instance second;
    second.Start();
    EXPECT_FALSE(second.options.WriterHolder());
    EXPECT_EQ(second.writable, std::vector<bool>{false});
    EXPECT_EQ(second.Activate(), AcrlOptions::Activation::Unchanged);
    EXPECT_EQ(second.checks, 1) << "no check while the row reads 1";
    second.options.ReleaseWriterLock();
    EXPECT_EQ(Rows()["SEMAPHORE"], 1) << "a read-only instance never writes the row";

    // The holder asks the check on activation only to take rights away.
    EXPECT_EQ(holder.Activate(), AcrlOptions::Activation::Unchanged);
    holder.readOnlyUser = true;
    EXPECT_EQ(holder.Activate(), AcrlOptions::Activation::MadeReadOnly);
    EXPECT_EQ(holder.writable, std::vector<bool>{false});
    holder.options.ReleaseWriterLock();
    EXPECT_EQ(Rows()["SEMAPHORE"], 0);

    // Once released, a read-only instance takes the flag before it becomes writable; a third stays read-only.
    EXPECT_EQ(second.Activate(), AcrlOptions::Activation::MadeWritable);
    EXPECT_TRUE(second.options.WriterHolder());
    EXPECT_EQ(second.writable, (std::vector<bool>{false, true}));
    EXPECT_EQ(Rows()["SEMAPHORE"], 1);
    Instance third;
    third.Start();
    EXPECT_EQ(third.writable, std::vector<bool>{false});
    EXPECT_EQ(third.Activate(), AcrlOptions::Activation::Unchanged);
    second.options.ReleaseWriterLock();

    // A read-only user at 0 asks, stays read-only and leaves the row free.
    third.readOnlyUser = true;
    EXPECT_EQ(third.Activate(), AcrlOptions::Activation::Unchanged);
    EXPECT_EQ(Rows()["SEMAPHORE"], 0);
    EXPECT_FALSE(third.options.WriterHolder());
}

// On a database server the holder's lock lives on a connection of its own. That connection drops (a server
// restart, an idle cut) and another instance takes the flag over meanwhile: the holder learns it at its next
// check, stops being the holder, goes read-only, and its release leaves the new holder's row alone.
TEST_F(AcrlOptionsTest, AHolderThatLostItsLockStopsBeingTheHolder) {
    if (!std::getenv("HORALIS_INSTALL_SERVER")) GTEST_SKIP() << "a lock on files lasts as long as its holder";
    Instance holder;
    holder.Start();
    ASSERT_TRUE(holder.options.WriterHolder());
    EXPECT_TRUE(holder.options.CheckWriterLock(holder.Mark()));

    // The server ends the connection that holds this process's exclusive advisory lock: the holder lock's.
    const char* keywords[] = {"service", nullptr};
    const char* values[] = {"horalis_test", nullptr};
    PGconn* admin = PQconnectdbParams(keywords, values, 0);
    PGresult* r = PQexec(admin, ("SELECT count(pg_terminate_backend(l.pid, 10000)) FROM pg_locks l JOIN "
                                 "pg_stat_activity a ON a.pid = l.pid WHERE l.locktype = 'advisory' AND l.mode = "
                                 "'ExclusiveLock' AND a.application_name LIKE 'horalis %:" +
                                 std::to_string(::getpid()) + "'")
                                    .c_str());
    EXPECT_EQ(std::string(PQgetvalue(r, 0, 0)), "1") << PQerrorMessage(admin);
    PQclear(r);
    PQfinish(admin);

    Instance other;
    other.Start();
    ASSERT_TRUE(other.options.WriterHolder());
    EXPECT_TRUE(other.options.TookOverFlag());
    EXPECT_FALSE(holder.options.CheckWriterLock(holder.Mark()));
    EXPECT_FALSE(holder.options.WriterHolder());
    EXPECT_EQ(holder.options.Cause(), AcrlOptions::ReadOnlyCause::LockLost);
    EXPECT_EQ(holder.writable, std::vector<bool>{false});
    holder.options.ReleaseWriterLock();
    EXPECT_EQ(Rows()["SEMAPHORE"], 1) << "the row is the new holder's";
    EXPECT_TRUE(other.options.CheckWriterLock(other.Mark()));
    other.options.ReleaseWriterLock();
    EXPECT_EQ(Rows()["SEMAPHORE"], 0);
}

// The server restarts under the holder and nobody takes the flag meanwhile: while the server is away the
// holder writes nothing and says the connection was lost, but stays the holder; once the server is back its
// next check holds the lock again, the window is writable again, and another instance finds the flag held.
TEST_F(AcrlOptionsTest, AHolderKeepsTheFlagThroughAServerRestart) {
    if (!std::getenv("HORALIS_INSTALL_SERVER")) GTEST_SKIP() << "a lock on files lasts as long as its holder";
    testsupport::ServerProxy server(root.Path());
    ASSERT_TRUE(server.Ready());
    Instance holder;
    holder.Start();
    ASSERT_TRUE(holder.options.WriterHolder());
    holder.writable.clear();

    server.Stop();
    for (int check = 0; check < 2; ++check) {
        EXPECT_FALSE(holder.options.CheckWriterLock(holder.Mark())) << "check " << check;
        EXPECT_TRUE(holder.options.WriterHolder());
        EXPECT_EQ(holder.options.Cause(), AcrlOptions::ReadOnlyCause::ConnectionLost);
        EXPECT_NE(holder.options.ConnectionProblem().find("\"horalis_test\""), std::string::npos)
            << holder.options.ConnectionProblem();
    }
    EXPECT_EQ(holder.writable, std::vector<bool>{false});

    server.Start();
    EXPECT_TRUE(holder.options.CheckWriterLock(holder.Mark()));
    EXPECT_TRUE(holder.options.WriterHolder());
    EXPECT_EQ(holder.options.Cause(), AcrlOptions::ReadOnlyCause::None);
    EXPECT_EQ(holder.writable, (std::vector<bool>{false, true}));
    Instance other;
    other.Start();
    EXPECT_FALSE(other.options.WriterHolder());
    EXPECT_FALSE(other.options.TookOverFlag());
    EXPECT_EQ(other.options.Cause(), AcrlOptions::ReadOnlyCause::FlagHeld);
    holder.options.ReleaseWriterLock();
    EXPECT_EQ(Rows()["SEMAPHORE"], 0);
}

TEST_F(AcrlOptionsTest, ReadOnlyUserDoesNotTakeTheFlagButAnUnattendedRunDoes) {
    Instance viewer;
    viewer.readOnlyUser = true;
    viewer.Start();
    EXPECT_EQ(viewer.writable, std::vector<bool>{false});
    EXPECT_EQ(Rows().count("SEMAPHORE"), 0u) << "no row is created for a read-only user";

    SetRow("SEMAPHORE", 0);
    Instance recalc;
    recalc.readOnlyUser = true;
    recalc.Start(/*unattended=*/true);
    EXPECT_EQ(recalc.checks, 0);
    EXPECT_TRUE(recalc.options.WriterHolder());
    EXPECT_EQ(recalc.writable, std::vector<bool>{true});
    EXPECT_EQ(recalc.options.ApplicationActivate(true, recalc.Check(), recalc.Mark()),
              AcrlOptions::Activation::Unchanged);
    recalc.options.ReleaseWriterLock();
    EXPECT_EQ(Rows()["SEMAPHORE"], 0) << "an unattended holder leaves the row at 0";

    // A flag row deleted meanwhile is not re-created at the end.
    Instance holder;
    holder.Start();
    DeleteRow("SEMAPHORE");
    holder.options.ReleaseWriterLock();
    EXPECT_EQ(Rows().count("SEMAPHORE"), 0u);
}

TEST_F(AcrlOptionsTest, OptionsWindowReadsAndWritesTheRowsThatExist) {
    Instance instance;
    instance.Start();
    OptionValues shown;
    instance.options.ShowOptions(shown);
    EXPECT_TRUE(shown.active);
    EXPECT_FALSE(shown.inactive);
    EXPECT_TRUE(shown.bonusFromDate);
    EXPECT_TRUE(shown.activeTimeOnly);
    EXPECT_FALSE(shown.logDisabled);
    EXPECT_FALSE(shown.payNonUsedHours);

    // Neither employee box: 0, "Active" checked again. A deleted row is not re-created.
    DeleteRow("BONUS");
    auto employees = std::make_unique<db::TtbTable>();
    employees->SetDatabaseName("Time & Attendance");
    employees->SetTableName("EMP_MASTER");
    employees->Open();
    AcrlOptions withEmployees(*instance.table, employees.get());
    OptionValues values;
    values.active = values.inactive = false;
    values.digit = 3;
    values.logDisabled = true;
    values.payNonUsedHours = true;
    values.activeTimeOnly = false;
    const OptionValues after = withEmployees.WriteOptions(values);
    EXPECT_TRUE(after.active);
    EXPECT_EQ(
        Rows(),
        (std::map<std::string, int>{
            {"DIGIT", 3}, {"EMPLOYEE", 0}, {"LOG", 0}, {"NONUSEDHOURS", 0}, {"SEMAPHORE", 1}, {"TIMEEMPLOYED", 1}}));
    EXPECT_EQ(withEmployees.Digit(), 3);
    EXPECT_EQ(employees->Filter(), " ActInact = 0 ");
    EXPECT_TRUE(employees->Filtered());
    values.active = values.inactive = true;
    withEmployees.WriteOptions(values);
    EXPECT_EQ(employees->Filter(), "");
    EXPECT_EQ(Rows()["EMPLOYEE"], 2);

    // The log switch: off only for a row holding 0.
    EXPECT_FALSE(IsLoggingOn(*instance.table));
    SetRow("LOG", 5);
    EXPECT_TRUE(IsLoggingOn(*instance.table));
    DeleteRow("LOG");
    EXPECT_TRUE(IsLoggingOn(*instance.table));

    // Unknown values leave the window's controls as they were.
    SetRow("TIMEEMPLOYED", 7);
    OptionValues kept;
    kept.activeTimeOnly = true;
    instance.options.ShowOptions(kept);
    EXPECT_TRUE(kept.activeTimeOnly);
}

}  // namespace
}  // namespace accruals
