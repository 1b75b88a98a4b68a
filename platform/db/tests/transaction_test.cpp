// Transactions of a database component: rollback and commit over two tables, a failed commit naming its
// files, another client of the process meanwhile, Edit re-reading the committed row under the lock, also
// across processes.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "platform/btrieve/Status.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/TtbDatabase.h"
#include "platform/db/tests/TableFixture.h"
#include "platform/win/Paths.h"
#include "platform/win/Processes.h"

namespace db {
namespace {

using testing::Day;

class TransactionTest : public testing::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        database.SetDatabaseName("TA");
        database.SetAliasName(testing::kAlias);
        emp = Open("EMP_MASTER", "", "TA");
        hours = Open("DLY_HOUR", "", "TA");
    }
    void TearDown() override {
        if (database.InTransaction()) database.Rollback();
    }

    void AddBoth(const char* no) {
        Add(*emp, {{"EmpNo", no}});
        Add(*hours, {{"EmpNo", no}, {"CalcDate", Day(2024, 1, 1)}, {"PayCode", "REG"}});
    }
    // Counts through fresh components on the alias (another client).
    static int Count(const char* table) { return Open(table)->RecordCount(); }

    TtbDatabase database;
    std::unique_ptr<TtbTable> emp, hours;
};

TEST_F(TransactionTest, RollbackLeavesBothTablesAndCommitKeepsBoth) {
    database.StartTransaction();
    EXPECT_TRUE(database.InTransaction());
    AddBoth("E1");
    EXPECT_EQ(emp->RecordCount(), 1);   // the transaction reads its own rows
    EXPECT_EQ(Count("EMP_MASTER"), 0);  // others read the committed ones
    database.Rollback();
    EXPECT_FALSE(database.InTransaction());
    EXPECT_EQ(Count("EMP_MASTER"), 0);
    EXPECT_EQ(Count("DLY_HOUR"), 0);
    emp->Refresh();
    EXPECT_TRUE(emp->IsEmpty());

    database.StartTransaction();
    AddBoth("E2");
    database.Commit();
    EXPECT_EQ(Count("EMP_MASTER"), 1);
    EXPECT_EQ(Count("DLY_HOUR"), 1);

    // A row appended first and posted inside the transaction that follows (a dialog's New, then
    // Save or Cancel) goes with the rollback.
    emp->Append();
    database.StartTransaction();
    emp->FieldByName("EmpNo")->SetAsString("E3");
    emp->Post();
    database.Rollback();
    EXPECT_EQ(Count("EMP_MASTER"), 1);

    try {
        database.Commit();
        ADD_FAILURE() << "commit without a transaction";
    } catch (const EBtrieveError& e) {
        EXPECT_EQ(e.Status(), 39);
    }
    database.StartTransaction();
    EXPECT_THROW(database.StartTransaction(), EBtrieveError);
    EXPECT_TRUE(database.InTransaction());
}

// A commit that fails for want of room (a file-size limit stands for the full disk) names the files that the
// transaction wrote, and keeps none of their rows.
TEST_F(TransactionTest, AFailedCommitNamesTheFilesItWrote) {
    AddBoth("E1");
    database.StartTransaction();
    AddBoth("E2");
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous;
    limit.rlim_cur = 1;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    std::string message;
    try {
        database.Commit();
    } catch (const EBtrieveError& e) {
        message = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(database.InTransaction());
    ASSERT_EQ(message.rfind("Btrieve Status ", 0), 0u) << message;
    for (const TtbTable* table : {emp.get(), hours.get()}) {
        const std::string file = table->FilePath().substr(table->FilePath().find_last_of("/\\") + 1);
        EXPECT_NE(message.find("\\" + file + "]"), std::string::npos) << message;
    }
    EXPECT_EQ(message.find('/', message.find(" [")), std::string::npos) << message;  // Windows form
    EXPECT_EQ(Count("EMP_MASTER"), 1);
    EXPECT_EQ(Count("DLY_HOUR"), 1);
}

// The engine's explanation beyond its status follows every status in the error the programs show: a file that
// another program holds in WAL mode is refused (85) with the reason. A failed commit that the engine explained
// (a database server's: the service, the commit or the write, the server's words) names it once, in place of
// each file the transaction wrote.
TEST_F(TransactionTest, TheEnginesReasonFollowsEveryStatusAndNamesAFailedCommitOnce) {
    const std::string file = win::MapPath("C:\\APPS\\HORALIS\\f_prfnam.btr");
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA journal_mode=WAL; SELECT count(*) FROM records", nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::string message;
    try {
        Open("PROFILE_NAME");
    } catch (const EBtrieveError& e) {
        message = e.what();
    }
    sqlite3_close(holder);
    EXPECT_EQ(message.rfind("Btrieve Status 85 - ", 0), 0u) << message;
    EXPECT_NE(message.find("f_prfnam.btr]: "), std::string::npos) << message;
    EXPECT_NE(message.find("WAL journal mode"), std::string::npos) << message;

    const std::string reason =
        "Database server service \"hr\", commit: could not extend file \"base/1/2\": No space left on device";
    btrieve::SetLastErrorText(reason);
    const EBtrieveError commit(18, std::vector<std::string>{"/x/f_acrhis.btr", "/x/f_acremp.btr"});
    EXPECT_EQ(std::string(commit.what()), "Btrieve Status 18 - The disk is full: " + reason);
    btrieve::SetLastErrorText("");
    const EBtrieveError files(18, std::vector<std::string>{"C:\\A\\F1.BTR", "C:\\A\\F2.BTR"});
    EXPECT_EQ(std::string(files.what()), "Btrieve Status 18 - The disk is full [C:\\A\\F1.BTR] [C:\\A\\F2.BTR]");
}

TEST_F(TransactionTest, AnotherClientReadsCommittedRowsAndCannotWriteAJoinedFile) {
    AddBoth("E1");
    database.StartTransaction();
    ASSERT_TRUE(emp->FindKey({"E1"}));
    emp->Edit();  // joins EMP_MASTER and holds its lock
    emp->FieldByName("LstName")->SetAsString("Inside");
    emp->Post();

    auto other = Open("EMP_MASTER");
    ASSERT_TRUE(other->FindKey({"E1"}));
    EXPECT_EQ(other->FieldByName("LstName")->AsString(), "");
    other->Append();
    other->FieldByName("EmpNo")->SetAsString("E9");
    try {
        other->Post();
        ADD_FAILURE() << "write to a file held by another client's transaction";
    } catch (const EBtrieveError& e) {
        EXPECT_EQ(e.Status(), 85);
    }
    EXPECT_EQ(other->State(), TDataSetState::dsInsert);
    other->Cancel();
    database.Commit();
    other->Refresh();
    EXPECT_EQ(other->FieldByName("LstName")->AsString(), "Inside");
}

TEST_F(TransactionTest, EditInsideATransactionReadsTheCommittedRowAgain) {
    AddBoth("E1");
    ASSERT_TRUE(emp->FindKey({"E1"}));
    {
        auto other = Open("EMP_MASTER");
        ASSERT_TRUE(other->FindKey({"E1"}));
        other->Edit();
        other->FieldByName("LstName")->SetAsString("Changed elsewhere");
        other->Post();
    }
    emp->Edit();  // outside a transaction: the row as this component read it
    EXPECT_EQ(emp->FieldByName("LstName")->AsString(), "");
    emp->Cancel();
    database.StartTransaction();
    emp->Edit();
    EXPECT_EQ(emp->FieldByName("LstName")->AsString(), "Changed elsewhere");
    emp->FieldByName("LstName")->SetAsString("Mine");
    emp->Post();
    database.Commit();
    EXPECT_EQ(Open("EMP_MASTER")->FieldByName("LstName")->AsString(), "Mine");
}

// This process holds an Edit in a transaction; the child has read the old row and then waits in its
// own Edit for the lock. When this process commits, the child's Edit reads the committed value, so
// its increment builds on it.
TEST_F(TransactionTest, EditInATransactionWaitsForAnotherProcessAndReadsTheCommittedValue) {
    Add(*emp, {{"EmpNo", "COUNTER"}, {"ActInact", 0}});
    database.StartTransaction();
    ASSERT_TRUE(emp->FindKey({"COUNTER"}));
    emp->Edit();
    emp->FieldByName("ActInact")->SetAsInteger(41);
    emp->Post();

    const std::string marker = root.File("child-has-read");
    win::ProcessError error;
    auto child = win::Process::Create("\"" + std::string(HORALIS_DB_TEST_CHILD) + "\" increment-after-read \"" + marker + "\"", &error);
    ASSERT_TRUE(child) << error.text;
    while (!child->Finished() && !std::filesystem::exists(marker)) {
    }
    ASSERT_FALSE(child->Finished()) << "the child ended before it waited for the lock";
    EXPECT_EQ(root.ReadFile("child-has-read"), "0");  // it read the committed row, not this edit
    database.Commit();
    EXPECT_EQ(child->Wait(), 0);

    auto counter = Open("EMP_MASTER");
    ASSERT_TRUE(counter->FindKey({"COUNTER"}));
    EXPECT_EQ(counter->FieldByName("ActInact")->AsInteger(), 42);
}

}  // namespace
}  // namespace db
