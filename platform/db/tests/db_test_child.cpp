// Helper program of the transaction tests, started as a fresh process on the installation root it
// inherits: "increment-after-read <marker>" finds the counter row (ActInact of EMP_MASTER row
// COUNTER), creates the marker file to say it has read it, then in a transaction edits the row, adds
// one to the value Edit shows, posts and commits.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/db/EDatabaseError.h"
#include "platform/db/TtbDatabase.h"
#include "platform/db/TtbTable.h"
#include "platform/db/tests/TestDatabase.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "increment-after-read") {
        std::fprintf(stderr, "usage: db_test_child increment-after-read <marker>\n");
        return 2;
    }
    try {
        db::TtbDatabase database;
        database.SetDatabaseName("TA");
        database.SetAliasName(db::testing::kAlias);
        db::TtbTable table;
        table.SetDatabaseName("TA");
        table.SetTableName("EMP_MASTER");
        table.Open();
        if (!table.FindKey({"COUNTER"})) throw db::EDatabaseError("counter row missing");
        // Written under another name and renamed, so that the marker appears with its content.
        std::string marker = argv[2];
        std::ofstream(marker + ".tmp") << table.FieldByName("ActInact")->AsInteger();
        std::filesystem::rename(marker + ".tmp", marker);
        database.StartTransaction();
        table.Edit();
        table.FieldByName("ActInact")->SetAsInteger(table.FieldByName("ActInact")->AsInteger() + 1);
        table.Post();
        database.Commit();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
