// Test helpers for the engine: creation buffers, records with typed fields, and an open file driven
// through BTRCALL.
#pragma once

#include <libpq-fe.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/btrieve/btrieve.h"
#include "platform/testing/ServerClient.h"
#include "platform/testing/TempRoot.h"

namespace btrievetest {

struct Segment {
    uint16_t position;  // from 1
    uint16_t length;
    uint16_t flags;  // the extended-type flag is added
    uint8_t type;
    uint8_t nullValue = 0;
};

// A create buffer: file specification, then one key specification per segment.
std::string SpecBuffer(uint16_t recordLength, uint16_t indexes, const std::vector<Segment>& segments,
                       uint16_t pageSize = 1024);

// A record of fixed length with typed setters (little-endian, as the suite stores them).
class Record {
public:
    explicit Record(size_t length, char fill = '\0') : bytes(length, fill) {}
    Record& Str(size_t offset, const std::string& text);
    Record& Int(size_t offset, int size, int64_t value);
    Record& Float(size_t offset, int size, double value);
    Record& Date(size_t offset, int day, int month, int year);
    Record& Time(size_t offset, int hours, int minutes, int seconds, int hundredths);
    Record& Bytes(size_t offset, const std::string& raw);
    std::string bytes;
};

// A client id for BTRCALLID whose bytes are all `n` (0 is BTRCALL's client).
using ClientBytes = std::array<uint8_t, 16>;
inline ClientBytes Client(uint8_t n) {
    ClientBytes c;
    c.fill(n);
    return c;
}

// An operation without a file (begin, end, abort, stop, reset) for a client.
int16_t ClientCall(uint16_t operation, const ClientBytes& client = ClientBytes{});

// One open file: its position block and buffers, used by one client (BTRCALL's unless given).
class EngineFile {
public:
    explicit EngineFile(uint16_t recordLength, const ClientBytes& client = ClientBytes{})
        : record(recordLength, '\0'), client_(client) {}
    ~EngineFile();

    int16_t Open(const std::string& path, int8_t mode = btrieve::kOpenNormal);
    int16_t Close();
    // Insert / update with `data` as the record; the key buffer gets the key of `keyNumber`.
    int16_t Insert(const std::string& data, int8_t keyNumber = 0);
    int16_t Update(const std::string& data, int8_t keyNumber = 0);
    int16_t Delete();
    // A get with `keyValue` copied into the key buffer (zero-filled first); the record lands in `record`.
    int16_t Get(uint16_t operation, int8_t keyNumber, const std::string& keyValue = std::string());
    // Any operation on the current buffers.
    int16_t Call(uint16_t operation, int8_t keyNumber);
    // Any operation on another data buffer.
    int16_t CallWith(uint16_t operation, void* dataBuffer, uint32_t& length, int8_t keyNumber);
    // Walks key `keyNumber` from its first record (or last, backwards); returns the records' bytes from
    // [offset, offset + size).
    std::vector<std::string> Walk(int8_t keyNumber, size_t offset, size_t size, bool backwards = false);
    std::vector<std::string> StepWalk(size_t offset, size_t size, bool backwards = false);

    uint8_t positionBlock[128] = {};
    uint8_t key[255] = {};
    std::string record;
    uint32_t dataLength = 0;

private:
    ClientBytes client_;
};

int16_t Create(const std::string& path, const std::string& spec, int8_t keyNumber = btrieve::kCreateNoReplace);
// Stat of an open file: the returned buffer (sized by the returned length).
std::string Stat(EngineFile& file, int16_t* status = nullptr);

// Whether the tests run on the database server back-end: ctest runs the engine's tests once on files and
// once with HORALIS_TEST_SERVER naming the folder of a private server (scripts/test-server).
bool OnServer();
// On the server back-end: makes the installation's folder `linuxFolder` a folder of tables of the test
// server, in a schema of its own named after the installation root (so tests beside each other never meet).
void UseServerFor(const std::string& linuxFolder, const std::string& rootPath);
// The schema UseServerFor names for the installation root at `rootPath`.
std::string ServerSchemaOf(const std::string& rootPath);

// Whether a writer outside this process could commit to the data file at the Linux path `path` now: it
// takes the file's exclusive lock (SQLite) or a lock on the table that keeps out every other writer (server)
// without waiting, and lets go at once.
bool OutsideWriterCommits(const std::string& path);

// On the server back-end: a connection of the test's own to the test server (another client than the
// engine).
using testsupport::ServerClient;
// Ends this process's connections to the test server, as a server restart, a network fault or an idle cut
// would, and waits until they are gone; `inTransaction`: only those inside a transaction. Returns how many.
int DropServerConnections(bool inTransaction);
// The condition "a session of the server is one of this process's connections" (pg_stat_activity's columns).
std::string OwnConnections();
// The condition "a connection of this process waits for a lock" for ServerClient::WaitUntil.
std::string EngineWaitsForALock();

// Fixture: a temporary installation root whose drive C folder holds the data files (on the server back-end:
// is a folder of the test server), and every file of the default client closed afterwards.
class BtrieveTest : public testsupport::RootTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The Linux path of a Windows path below the root's drive C.
    std::string Linux(const std::string& relative) const { return root.File("drive_c/" + relative); }
};

}  // namespace btrievetest
