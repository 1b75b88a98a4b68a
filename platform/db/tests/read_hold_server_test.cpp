// A read hold on a database server keeps no server transaction open while the program waits for its user:
// the hold's read snapshot ends before the event loop waits (a box, a dialog, an idle window), so another
// client's exclusive lock on a table the hold read is granted meanwhile; the hold's next read begins a new
// snapshot.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "platform/db/EngineApi.h"
#include "platform/db/tests/TableFixture.h"
#include "platform/win/PrivateProfile.h"

namespace db::testing {
namespace {

class ReadHoldServerTest : public testsupport::RootTest {
protected:
    void SetUp() override {
        const char* server = std::getenv("HORALIS_TEST_SERVER");
        if (!server || !*server) GTEST_SKIP() << "needs the test server (HORALIS_TEST_SERVER)";
        ::setenv("PGSERVICEFILE", (std::string(server) + "/pg_service.conf").c_str(), 1);
        // A schema of this root's own: lower-case letters and digits of its folder's name.
        for (char c : std::filesystem::path(root.Path()).filename().string())
            if (std::isalnum(static_cast<unsigned char>(c))) schema += static_cast<char>(std::tolower(c));
        win::WritePrivateProfileString("Database Servers", kFolder, ("service=horalis_test schema=" + schema).c_str(),
                                       "HORALIS.INI");
        SetStringPaddedSpaces(true);
        CreateTestDatabase();
    }
    // EMP_MASTER open with the employees E1 and E2 written.
    static void OpenTwoEmployees(TtbTable& employees) {
        employees.SetDatabaseName(kAlias);
        employees.SetTableName("EMP_MASTER");
        employees.Open();
        for (const char* number : {"E1", "E2"}) {
            employees.Append();
            employees.FieldByName("EmpNo")->SetAsString(number);
            employees.Post();
        }
    }
    std::string schema = "hold_";
};

TEST_F(ReadHoldServerTest, TheHoldsSnapshotEndsBeforeTheProgramWaitsForItsUser) {
    TtbTable employees;
    OpenTwoEmployees(employees);
    ReadHold hold;
    employees.First();  // the hold's snapshot begins, and holds the table against exclusive locks

    const char* keywords[] = {"service", nullptr};
    const char* values[] = {"horalis_test", nullptr};
    PGconn* other = PQconnectdbParams(keywords, values, 0);
    ASSERT_EQ(PQstatus(other), CONNECTION_OK) << PQerrorMessage(other);
    const std::string lock = "BEGIN; LOCK TABLE \"" + schema + "\".\"f_empmst.btr\" IN ACCESS EXCLUSIVE MODE";
    ASSERT_EQ(PQsendQuery(other, lock.c_str()), 1);

    // The program waits for its user (here: for the other client's answer, ten seconds at most).
    QEventLoop loop;
    QSocketNotifier answer(PQsocket(other), QSocketNotifier::Read);
    QObject::connect(&answer, &QSocketNotifier::activated, [&] {
        if (PQconsumeInput(other) && !PQisBusy(other)) loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(PQisBusy(other)) << "the other client still waits for its lock";
    bool granted = !PQisBusy(other);
    while (PGresult* r = PQgetResult(other)) {
        granted = granted && PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
    }
    EXPECT_TRUE(granted);
    PQclear(PQexec(other, "COMMIT"));
    PQfinish(other);

    employees.Next();
    EXPECT_EQ(employees.FieldByName("EmpNo")->AsString(), "E2");
}

// The program stands still inside the hold (stopped, or busy without reading or waiting for its user): the
// server ends the snapshot's connection after a few bounds, so the other client's lock waits two seconds,
// not for the program; the hold's next read connects again and goes on.
TEST_F(ReadHoldServerTest, AProgramThatStandsStillInAHoldKeepsNoLockWaitingForIt) {
    TtbTable employees;
    OpenTwoEmployees(employees);
    ReadHold hold;
    employees.First();

    // This process does nothing else until the other client has its lock or gives up after ten seconds.
    const char* keywords[] = {"service", nullptr};
    const char* values[] = {"horalis_test", nullptr};
    PGconn* other = PQconnectdbParams(keywords, values, 0);
    ASSERT_EQ(PQstatus(other), CONNECTION_OK) << PQerrorMessage(other);
    const std::string lock = "SET lock_timeout = '10s'; BEGIN; LOCK TABLE \"" + schema +
                             "\".\"f_empmst.btr\" IN ACCESS EXCLUSIVE MODE";
    PGresult* r = PQexec(other, lock.c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
    PQclear(r);
    PQclear(PQexec(other, "COMMIT"));
    PQfinish(other);

    employees.Next();
    EXPECT_EQ(employees.FieldByName("EmpNo")->AsString(), "E2");
}

}  // namespace
}  // namespace db::testing
