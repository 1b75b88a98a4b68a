// What the server says beside an answer (a warning of its own, or one a trigger raises) reaches standard
// error as one line that names the service and the table, never as libpq's raw text.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <filesystem>

#include "platform/btrieve/Engine.h"
#include "platform/btrieve/tests/EngineFixture.h"

using namespace btrieve;
using namespace btrievetest;

namespace {

constexpr uint16_t kLength = 16;

// Runs `sql` on a connection of its own to the test server; true when it worked.
bool RunOnServer(const std::string& sql) {
    const char* keywords[] = {"service", nullptr};
    const char* values[] = {"horalis_test", nullptr};
    PGconn* conn = PQconnectdbParams(keywords, values, 0);
    PGresult* r = PQexec(conn, sql.c_str());
    const bool done = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!done) ADD_FAILURE() << PQerrorMessage(conn);
    PQclear(r);
    PQfinish(conn);
    return done;
}

TEST_F(BtrieveTest, AServerWarningReachesStandardErrorAsOneLineNamingTheServiceAndTable) {
    if (!OnServer()) GTEST_SKIP() << "a server's notices";
    ASSERT_EQ(Create("C:\\N.BTR", SpecBuffer(kLength, 1, {{1, 4, 0, kTypeInteger}})), 0);
    const std::string schema = "\"" + ServerSchemaOf(root.Path()) + "\"";
    ASSERT_TRUE(RunOnServer("CREATE FUNCTION " + schema +
                            ".warn() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE WARNING 'the disk is nearly "
                            "full'; RETURN NEW; END$$; CREATE TRIGGER warn BEFORE INSERT ON " +
                            schema + ".\"n.btr\" FOR EACH ROW EXECUTE FUNCTION " + schema + ".warn()"));
    EngineFile file(kLength);
    ASSERT_EQ(file.Open("C:\\N.BTR"), 0);
    ::testing::internal::CaptureStderr();
    const int16_t inserted = file.Insert(Record(kLength, ' ').Int(0, 4, 1).bytes);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(inserted, 0);
    EXPECT_EQ(errors, "Database server service \"horalis_test\", table " + schema +
                          ".\"n.btr\": WARNING: the disk is nearly full\n");
}

}  // namespace
