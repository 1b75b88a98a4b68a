// Another program on the same installation for the poller's tests:
//   hold-relay-schedules <ready> <release>: starts a transaction, writes a row into BIO_RELAY_SCHED (so that it
//       holds the file's write lock), writes one byte to the FIFO <ready>, waits for one byte from the FIFO
//       <release>, rolls back and ends with 0;
//   count <table>: ends with the number of the table's rows (at most 100);
//   append-schdet <schedule> <location> <terminal>: appends that BIO_AUTO_SCHDET row and ends with 0;
//   read-location <id>: prints the location's name;
//   rename-location <id> <name>: writes a new name into the location's row and prints "renamed".
// An error is written to standard error and ends the program with 101; the two location commands print it on
// standard output instead and end with 1.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/db/TtbDatabase.h"
#include "platform/db/TtbTable.h"

namespace {

int HoldRelaySchedules(const std::string& readyPath, const std::string& releasePath) {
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
    const int ready = ::open(readyPath.c_str(), O_WRONLY);
    if (ready < 0 || ::write(ready, &byte, 1) != 1) return 3;
    ::close(ready);
    char answer = 0;
    const int release = ::open(releasePath.c_str(), O_RDONLY);
    if (release < 0 || ::read(release, &answer, 1) != 1) return 4;
    ::close(release);
    database.Rollback();
    return 0;
}

int Count(const std::string& tableName) {
    db::TtbTable table;
    table.SetDatabaseName("Time & Attendance");
    table.SetTableName(tableName);
    table.Open();
    return std::min(table.RecordCount(), 100);
}

int AppendScheduleTerminal(int schedule, int location, int terminal) {
    db::TtbTable table;
    table.SetDatabaseName("Time & Attendance");
    table.SetTableName("BIO_AUTO_SCHDET");
    table.Open();
    table.Append();
    table.FieldByName("Schedule ID")->SetAsInteger(schedule);
    table.FieldByName("Loc ID")->SetAsInteger(location);
    table.FieldByName("TermSeqNo")->SetAsInteger(terminal);
    table.Post();
    return 0;
}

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
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "read-location" && argc == 3) return LocationCommand(mode, std::atoi(argv[2]), "");
    if (mode == "rename-location" && argc == 4) return LocationCommand(mode, std::atoi(argv[2]), argv[3]);
    try {
        if (mode == "hold-relay-schedules" && argc == 4) return HoldRelaySchedules(argv[2], argv[3]);
        if (mode == "count" && argc == 3) return Count(argv[2]);
        if (mode == "append-schdet" && argc == 5)
            return AppendScheduleTerminal(std::stoi(argv[2]), std::stoi(argv[3]), std::stoi(argv[4]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 101;
    }
    std::fprintf(stderr,
                 "usage: poller_db_child hold-relay-schedules <ready> <release> | count <table> | "
                 "append-schdet <schedule> <location> <terminal> | read-location <id> | rename-location <id> <name>\n");
    return 102;
}
