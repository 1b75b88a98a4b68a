// Another program on the same installation for the data-module tests: "hold-relay-schedules <ready> <release>"
// starts a transaction, writes a row into BIO_RELAY_SCHED (so that it holds the file's write lock), writes
// one byte to the FIFO <ready>, waits for one byte from the FIFO <release>, rolls back and ends with 0.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/db/TtbDatabase.h"
#include "platform/db/TtbTable.h"

int main(int argc, char** argv) {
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
