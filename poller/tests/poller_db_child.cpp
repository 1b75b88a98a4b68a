// Another program on the same installation for the data-module tests: "hold-relay-schedules <ready> <release>"
// starts a transaction, writes a row into BIO_RELAY_SCHED (so that it holds the file's write lock), writes
// one byte to the FIFO <ready>, waits for one byte from the FIFO <release>, rolls back and ends with 0.
// "read-location <id>" prints the location's name; "rename-location <id> <name>" writes a new name into the
// location's row and prints "renamed", or the error's text and ends with 1.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/db/TtbDatabase.h"
#include "platform/db/TtbTable.h"

namespace {

int LocationCommand(const std::string& command, int locId, const std::string& name) {
    try {
        db::TtbTable table;
        table.SetDatabaseName("Time & Attendance");
        table.SetTableName("BIO_SYS_CONFIG");
        table.SetIndexName(" 0 - LOC_ID");
        table.Open();
        if (!table.FindKey({locId})) {
            std::printf("missing\n");
            return 1;
        }
        if (command == "read-location") {
            std::printf("%s\n", table.FieldByName("LOCATION")->AsString().c_str());
            return 0;
        }
        table.Edit();
        table.FieldByName("LOCATION")->SetAsString(name);
        table.Post();
        std::printf("renamed\n");
        return 0;
    } catch (const std::exception& e) {
        std::printf("%s\n", e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "read-location") return LocationCommand(argv[1], std::atoi(argv[2]), "");
    if (argc == 4 && std::string(argv[1]) == "rename-location")
        return LocationCommand(argv[1], std::atoi(argv[2]), argv[3]);
    if (argc != 4 || std::string(argv[1]) != "hold-relay-schedules") {
        std::fprintf(stderr, "usage: poller_db_child hold-relay-schedules <ready> <release>\n");
        return 2;
    }
    try {
        db::TtbDatabase database;
        database.SetDatabaseName("HOLDER");
        database.SetAliasName("Time & Attendance");
        db::TtbTable table;
        table.SetDatabaseName("HOLDER");
        table.SetTableName("BIO_RELAY_SCHED");
        table.Open();
        database.StartTransaction();
        table.Append();
        table.FieldByName("SCHED_NAME")->SetAsString("Held");
        table.Post();
        const char byte = 1;
        const int ready = ::open(argv[2], O_WRONLY);
        if (ready < 0 || ::write(ready, &byte, 1) != 1) return 3;
        ::close(ready);
        char answer = 0;
        const int release = ::open(argv[3], O_RDONLY);
        if (release < 0 || ::read(release, &answer, 1) != 1) return 4;
        ::close(release);
        database.Rollback();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
