/*
 * Gives the engine tests their shared helpers. It packs file specifications and records byte by
 * byte, low byte first. An EngineFile keeps a position block, a key buffer and a record, and
 * passes them with its client id to BTRCALLID. Other helpers check whether the tests run against
 * the PostgreSQL test server (HORALIS_TEST_SERVER set) or against local SQLite files. In server
 * mode, SetUp must run before any engine call: it maps the test's drive_c folder to the
 * horalis_test service, in a schema named after the root folder.
 */
#include "platform/btrieve/tests/EngineFixture.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/win/PrivateProfile.h"

namespace btrievetest {

std::string SpecBuffer(uint16_t recordLength, uint16_t indexes, const std::vector<Segment>& segments,
                       uint16_t pageSize) {
    // The header takes 16 bytes, then each segment takes 16 bytes, so two segments give a 48-byte
    // buffer.
    std::string b(16 + 16 * segments.size(), '\0');
    auto put16 = [&b](size_t at, uint16_t v) {
        b[at] = static_cast<char>(v & 0xFF);
        b[at + 1] = static_cast<char>(v >> 8);
    };
    put16(0, recordLength);
    put16(2, pageSize);
    put16(4, indexes);
    for (size_t i = 0; i < segments.size(); ++i) {
        const size_t at = 16 + 16 * i;
        put16(at, segments[i].position);
        put16(at + 2, segments[i].length);
        // Every segment gets the extended-type flag, so that the engine reads the type byte at
        // offset 10.
        put16(at + 4, static_cast<uint16_t>(segments[i].flags | btrieve::kKeyExtendedType));
        b[at + 10] = static_cast<char>(segments[i].type);
        b[at + 11] = static_cast<char>(segments[i].nullValue);
    }
    return b;
}

Record& Record::Str(size_t offset, const std::string& text) {
    std::memcpy(bytes.data() + offset, text.data(), text.size());
    return *this;
}

Record& Record::Int(size_t offset, int size, int64_t value) {
    // Writes the low byte first, so Int(0, 4, 258) stores 02 01 00 00; a negative value keeps only
    // its low `size` bytes of two's complement.
    for (int i = 0; i < size; ++i) bytes[offset + i] = static_cast<char>(static_cast<uint64_t>(value) >> (8 * i));
    return *this;
}

Record& Record::Float(size_t offset, int size, double value) {
    // Any size other than 4 is written as an 8-byte double.
    if (size == 4) {
        float f = static_cast<float>(value);
        std::memcpy(bytes.data() + offset, &f, 4);
    } else {
        std::memcpy(bytes.data() + offset, &value, 8);
    }
    return *this;
}

// Stores the day and month as one byte each, then the year as 2 bytes, low byte first.
Record& Record::Date(size_t offset, int day, int month, int year) {
    bytes[offset] = static_cast<char>(day);
    bytes[offset + 1] = static_cast<char>(month);
    return Int(offset + 2, 2, year);
}

Record& Record::Time(size_t offset, int hours, int minutes, int seconds, int hundredths) {
    // Stores the time in reverse order: hundredths first, hours last.
    bytes[offset] = static_cast<char>(hundredths);
    bytes[offset + 1] = static_cast<char>(seconds);
    bytes[offset + 2] = static_cast<char>(minutes);
    bytes[offset + 3] = static_cast<char>(hours);
    return *this;
}

Record& Record::Bytes(size_t offset, const std::string& raw) { return Str(offset, raw); }

int16_t ClientCall(uint16_t operation, const ClientBytes& client) {
    uint8_t positionBlock[128] = {};
    uint32_t length = 0;
    return BTRCALLID(operation, positionBlock, nullptr, &length, nullptr, 0, 0, client.data());
}

int16_t EngineFile::CallWith(uint16_t operation, void* dataBuffer, uint32_t& length, int8_t keyNumber) {
    return BTRCALLID(operation, positionBlock, dataBuffer, &length, key, 255, keyNumber, client_.data());
}

EngineFile::~EngineFile() {
    // A non-zero first byte of the position block is taken to mean that an open succeeded, so a
    // file that was never opened gets no close.
    if (positionBlock[0]) Close();
}

int16_t EngineFile::Open(const std::string& path, int8_t mode) {
    std::memset(key, 0, sizeof key);
    // Copies at most 254 bytes, so the 255-byte key buffer always ends in a zero after the path.
    std::memcpy(key, path.data(), std::min<size_t>(path.size(), 254));
    dataLength = 0;
    return CallWith(btrieve::kOpOpen, nullptr, dataLength, mode);
}

int16_t EngineFile::Close() {
    dataLength = 0;
    return CallWith(btrieve::kOpClose, nullptr, dataLength, 0);
}

int16_t EngineFile::Insert(const std::string& data, int8_t keyNumber) {
    record = data;
    return Call(btrieve::kOpInsert, keyNumber);
}

int16_t EngineFile::Update(const std::string& data, int8_t keyNumber) {
    record = data;
    return Call(btrieve::kOpUpdate, keyNumber);
}

int16_t EngineFile::Delete() { return Call(btrieve::kOpDelete, 0); }

int16_t EngineFile::Get(uint16_t operation, int8_t keyNumber, const std::string& keyValue) {
    // Clears the key buffer first, so that a shorter key value leaves no bytes of an earlier key
    // behind.
    std::memset(key, 0, sizeof key);
    std::memcpy(key, keyValue.data(), keyValue.size());
    return Call(operation, keyNumber);
}

int16_t EngineFile::Call(uint16_t operation, int8_t keyNumber) {
    // Resets the length to the record's size before each call, because the engine writes the
    // returned length into it.
    dataLength = static_cast<uint32_t>(record.size());
    return CallWith(operation, record.data(), dataLength, keyNumber);
}

// Gathers the bytes [offset, offset+size) of each record in key order. Any status other than end
// of file is added as a last entry "status N", so a test can see where the walk stopped.
std::vector<std::string> EngineFile::Walk(int8_t keyNumber, size_t offset, size_t size, bool backwards) {
    std::vector<std::string> out;
    int16_t status = Get(backwards ? btrieve::kOpGetLast : btrieve::kOpGetFirst, keyNumber);
    while (status == 0) {
        out.push_back(record.substr(offset, size));
        status = Call(backwards ? btrieve::kOpGetPrevious : btrieve::kOpGetNext, keyNumber);
    }
    if (status != btrieve::kStatusEndOfFile) out.push_back("status " + std::to_string(status));
    return out;
}

std::vector<std::string> EngineFile::StepWalk(size_t offset, size_t size, bool backwards) {
    std::vector<std::string> out;
    // Walks in the engine's step order instead of a key path, with the same rule for the last
    // entry.
    int16_t status = Call(backwards ? btrieve::kOpStepLast : btrieve::kOpStepFirst, 0);
    while (status == 0) {
        out.push_back(record.substr(offset, size));
        status = Call(backwards ? btrieve::kOpStepPrevious : btrieve::kOpStepNext, 0);
    }
    if (status != btrieve::kStatusEndOfFile) out.push_back("status " + std::to_string(status));
    return out;
}

int16_t Create(const std::string& path, const std::string& spec, int8_t keyNumber) {
    uint8_t positionBlock[128] = {};
    uint8_t key[255] = {};
    std::memcpy(key, path.data(), std::min<size_t>(path.size(), 254));
    std::string buffer = spec;
    uint32_t length = static_cast<uint32_t>(buffer.size());
    return BTRCALL(btrieve::kOpCreate, positionBlock, buffer.data(), &length, key, 255, keyNumber);
}

std::string Stat(EngineFile& file, int16_t* status) {
    // Calls stat with a large fixed buffer. On success the buffer is cut to the length the engine
    // returned; on failure it comes back empty.
    std::string buffer(33455, '\0');
    uint32_t length = static_cast<uint32_t>(buffer.size());
    const int16_t s = file.CallWith(btrieve::kOpStat, buffer.data(), length, 0);
    if (status) *status = s;
    buffer.resize(s == 0 ? length : 0);
    return buffer;
}

bool OnServer() {
    const char* folder = std::getenv("HORALIS_TEST_SERVER");
    return folder && *folder;
}

namespace {

std::string Quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

}  // namespace

std::string ServerSchemaOf(const std::string& rootPath) {
    // For example, a root of "/tmp/Run-1" gives "t_run_1".
    std::string schema = "t_" + std::filesystem::path(rootPath).filename().string();
    // A schema name is lower-case letters, digits and _ only.
    for (char& c : schema)
        c = std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                                                        : '_';
    return schema;
}

// Reports whether another writer could commit right now, by trying to take an exclusive lock
// without waiting. Locally it runs BEGIN EXCLUSIVE with a zero busy timeout. On the server it runs
// LOCK TABLE NOWAIT on the table named after the file, lower-cased, in the schema that comes from
// HORALIS_ROOT.
bool OutsideWriterCommits(const std::string& path) {
    if (!OnServer()) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db, 0);
        const bool locked = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
        // Rolls back at once, so the check holds no lock afterwards.
        if (locked) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return locked;
    }
    const char* keywords[] = {"service", nullptr};
    const char* values[] = {"horalis_test", nullptr};
    PGconn* conn = PQconnectdbParams(keywords, values, 0);
    std::string table = std::filesystem::path(path).filename().string();
    for (char& c : table) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string sql = "BEGIN; LOCK TABLE " + Quoted(ServerSchemaOf(std::getenv("HORALIS_ROOT"))) + "." +
                            Quoted(table) + " IN EXCLUSIVE MODE NOWAIT";
    PGresult* r = PQexec(conn, sql.c_str());
    const bool locked = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    // Closing the connection ends the transaction that was begun, which releases the lock.
    PQfinish(conn);  // rolls back
    return locked;
}

std::string OwnConnections() {
    // The engine names each connection "horalis <host>:<process id>".
    return "application_name LIKE 'horalis %:" + std::to_string(::getpid()) + "'";
}

int DropServerConnections(bool inTransaction) {
    ServerClient client;
    // Gives each backend 10000 ms to end; the count is the number of connections asked to stop.
    std::string sql = "SELECT count(pg_terminate_backend(pid, 10000)) FROM pg_stat_activity WHERE " + OwnConnections();
    if (inTransaction) sql += " AND state LIKE 'idle in transaction%'";
    const std::string n = client.Run(sql);
    // Returns -1 when the query gives no text or an error text.
    return n.empty() || n.compare(0, 6, "ERROR:") == 0 ? -1 : std::atoi(n.c_str());
}

std::string EngineWaitsForALock() {
    return "SELECT count(*) > 0 FROM pg_stat_activity WHERE " + OwnConnections() + " AND wait_event_type = 'Lock'";
}

void UseServerFor(const std::string& linuxFolder, const std::string& rootPath) {
    if (!OnServer()) return;
    ::setenv("PGSERVICEFILE", (std::string(std::getenv("HORALIS_TEST_SERVER")) + "/pg_service.conf").c_str(), 1);
    // Maps the Linux folder to the service and schema in HORALIS.INI, where the engine's mapping
    // of drives to servers is read.
    win::WritePrivateProfileString("Database Servers", linuxFolder.c_str(),
                                   ("service=horalis_test schema=" + ServerSchemaOf(rootPath)).c_str(), "HORALIS.INI");
}

void BtrieveTest::SetUp() {
    std::filesystem::create_directories(root.File("drive_c"));
    UseServerFor(root.File("drive_c"), root.Path());
}

void BtrieveTest::TearDown() {
    uint8_t positionBlock[128] = {};
    uint32_t length = 0;
    // Stop closes the files this client left open at the end of each test.
    BTRCALL(btrieve::kOpStop, positionBlock, nullptr, &length, nullptr, 0, 0);
}

}  // namespace btrievetest
