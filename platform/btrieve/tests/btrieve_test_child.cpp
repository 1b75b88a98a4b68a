// A small program the engine's tests start as another process: it works on data files through the engine
// and ends with the engine's status as its exit code (0 when every call succeeded).
//
//   commit A B N        begin; insert N records into A and N into B; one more into A; end. Record numbers
//                       are 1000 + i in A and 2000 + i in B (records of 300 bytes, a 4-byte integer key).
//   commit-again A B N  first one transaction inserting 999 into A and 1999 into B, then as commit (its
//                       transaction on the connection the first one kept); the kill points count from the second
//   insert FILE NUMBER  one insert outside a transaction
//   insert-commit FILE NUMBER   begin; insert; end
//   count FILE          exits with the number of records (below 256)
//   hold FILE MODE READY GATE
//                       opens FILE (MODE "exclusive" or "normal"), writes one byte to the FIFO READY, waits for
//                       one byte from the FIFO GATE and exits 0; a failed open exits with 100 + its status
//   commit-loop FILE FIRST COMMITS ROWS READY LOG
//                       COMMITS transactions of ROWS inserts each into FILE, numbered from FIRST; after each
//                       end, appends the number of rows inserted so far as a line to LOG; after the first, writes
//                       one byte to the FIFO READY
//   transactions A B C FIRST COUNT
//                       COUNT transactions, each inserting record FIRST + i into A, B and C; a failed call exits
//                       with 100 + its status
//   claim FILE KEY ME GATE READY [FIRST]
//                       test-and-set of the 4-byte owner at offset 4 of record KEY: waits for one byte from
//                       the FIFO GATE (or not, with "-"); begin; with FIRST, insert record 1000 + ME into FIRST, so
//                       that FILE joins as an attached file; get equal with the no-wait lock bias; when that
//                       answers 84, writes one byte to the FIFO READY (unless "-") and gets again with the wait
//                       bias. An owner of 0 becomes ME (update, end: exit 10); another owner is left (abort:
//                       exit 11). A failed call exits with 100 + its status.
//
// The environment variable HORALIS_ENGINE_KILL_AT makes the process kill itself (SIGKILL) at one point:
//   between-writes                after commit's inserts into A and B, before the last insert into A
//   commit-first-database-write   inside the commit, at the first write to a data file after SQLite created the
//                                 super-journal of a transaction over several files
//   commit-super-journal-delete   inside the commit, just before the super-journal is deleted (every data file
//                                 already holds its new pages)
//   commit-journal-delete         inside the commit, just before the first file's journal is deleted (the
//                                 super-journal is gone)
//   journal-delete                inside the commit of a transaction over one file, just before its journal is
//                                 deleted (the file holds the new pages and its header the new change counter)
// The points inside the commit are found by a VFS over SQLite's own that watches the files it opens, writes
// and deletes; the engine itself knows nothing of them.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/btrieve/btrieve.h"

namespace {

constexpr uint16_t kLength = 300;

// --- the killing VFS ---

std::string killAt;
bool superJournalOpened = false;
bool superJournalDeleted = false;
std::string superJournalName;
sqlite3_vfs* realVfs = nullptr;

void Die() { ::kill(::getpid(), SIGKILL); }

struct ShimFile {
    sqlite3_file base;
    bool mainDb;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

ShimFile* Shim(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }

int ShimClose(sqlite3_file* f) { return Shim(f)->Real()->pMethods->xClose(Shim(f)->Real()); }
int ShimRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
    return Shim(f)->Real()->pMethods->xRead(Shim(f)->Real(), p, n, o);
}
int ShimWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    if (Shim(f)->mainDb && superJournalOpened && killAt == "commit-first-database-write") Die();
    return Shim(f)->Real()->pMethods->xWrite(Shim(f)->Real(), p, n, o);
}
int ShimTruncate(sqlite3_file* f, sqlite3_int64 n) { return Shim(f)->Real()->pMethods->xTruncate(Shim(f)->Real(), n); }
int ShimSync(sqlite3_file* f, int flags) { return Shim(f)->Real()->pMethods->xSync(Shim(f)->Real(), flags); }
int ShimFileSize(sqlite3_file* f, sqlite3_int64* n) { return Shim(f)->Real()->pMethods->xFileSize(Shim(f)->Real(), n); }
int ShimLock(sqlite3_file* f, int l) { return Shim(f)->Real()->pMethods->xLock(Shim(f)->Real(), l); }
int ShimUnlock(sqlite3_file* f, int l) { return Shim(f)->Real()->pMethods->xUnlock(Shim(f)->Real(), l); }
int ShimCheckReserved(sqlite3_file* f, int* r) {
    return Shim(f)->Real()->pMethods->xCheckReservedLock(Shim(f)->Real(), r);
}
int ShimFileControl(sqlite3_file* f, int op, void* arg) {
    return Shim(f)->Real()->pMethods->xFileControl(Shim(f)->Real(), op, arg);
}
int ShimSectorSize(sqlite3_file* f) { return Shim(f)->Real()->pMethods->xSectorSize(Shim(f)->Real()); }
int ShimDeviceCharacteristics(sqlite3_file* f) {
    return Shim(f)->Real()->pMethods->xDeviceCharacteristics(Shim(f)->Real());
}

// Version 1 methods: no shared memory (never WAL) and no memory mapping are used by the engine.
const sqlite3_io_methods kShimMethods = {1,
                                         ShimClose,
                                         ShimRead,
                                         ShimWrite,
                                         ShimTruncate,
                                         ShimSync,
                                         ShimFileSize,
                                         ShimLock,
                                         ShimUnlock,
                                         ShimCheckReserved,
                                         ShimFileControl,
                                         ShimSectorSize,
                                         ShimDeviceCharacteristics,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr};

int ShimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    ShimFile* shim = Shim(f);
    shim->base.pMethods = nullptr;
    shim->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    if (flags & SQLITE_OPEN_SUPER_JOURNAL) {
        superJournalOpened = true;
        superJournalName = name ? name : "";
    }
    const int rc = realVfs->xOpen(realVfs, name, shim->Real(), flags, outFlags);
    if (rc == SQLITE_OK && shim->Real()->pMethods) shim->base.pMethods = &kShimMethods;
    return rc;
}

int ShimDelete(sqlite3_vfs*, const char* name, int syncDir) {
    const std::string n = name;
    if (superJournalOpened && n == superJournalName) {
        if (killAt == "commit-super-journal-delete") Die();
        superJournalDeleted = true;
    } else if (n.size() > 8 && n.compare(n.size() - 8, 8, "-journal") == 0 &&
               ((superJournalDeleted && killAt == "commit-journal-delete") || killAt == "journal-delete")) {
        Die();
    }
    return realVfs->xDelete(realVfs, name, syncDir);
}

void InstallKillingVfs() {
    static sqlite3_vfs shim;
    sqlite3_initialize();
    realVfs = sqlite3_vfs_find(nullptr);
    shim = *realVfs;
    shim.iVersion = realVfs->iVersion;
    shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + realVfs->szOsFile;
    shim.zName = "horalis-kill";
    shim.pNext = nullptr;
    shim.xOpen = ShimOpen;
    shim.xDelete = ShimDelete;
    sqlite3_vfs_register(&shim, 1);
}

// --- engine calls ---

struct File {
    uint8_t pos[128] = {};
    uint8_t key[255] = {};
    std::string record = std::string(kLength, '\0');
    uint32_t length = 0;

    int16_t Open(const std::string& path, int8_t mode = btrieve::kOpenNormal) {
        std::memcpy(key, path.c_str(), std::min<size_t>(path.size() + 1, sizeof key - 1));
        length = 0;
        return BTRCALL(btrieve::kOpOpen, pos, nullptr, &length, key, 255, mode);
    }
    int16_t Call(uint16_t op, int8_t keyNumber = 0) {
        length = kLength;
        return BTRCALL(op, pos, record.data(), &length, key, 255, keyNumber);
    }
    int16_t Insert(int32_t number) {
        record.assign(kLength, ' ');
        std::memcpy(record.data(), &number, 4);
        std::memset(record.data() + 4, 0, 4);
        return Call(btrieve::kOpInsert);
    }
    int16_t GetEqual(uint16_t bias, int32_t number) {
        std::memset(key, 0, sizeof key);
        std::memcpy(key, &number, 4);
        return Call(btrieve::kOpGetEqual + bias);
    }
};

int16_t Plain(uint16_t op) {
    uint8_t pos[128] = {};
    uint32_t length = 0;
    return BTRCALL(op, pos, nullptr, &length, nullptr, 0, 0);
}

void Signal(const char* fifo) {
    if (std::strcmp(fifo, "-") == 0) return;
    const int fd = ::open(fifo, O_WRONLY | O_CLOEXEC);
    const char c = 'r';
    if (fd < 0 || ::write(fd, &c, 1) != 1) std::_Exit(99);
    ::close(fd);
}

void Await(const char* fifo) {
    if (std::strcmp(fifo, "-") == 0) return;
    const int fd = ::open(fifo, O_RDONLY | O_CLOEXEC);
    char c;
    if (fd < 0 || ::read(fd, &c, 1) != 1) std::_Exit(98);
    ::close(fd);
}

#define CHECK(call)                \
    do {                           \
        const int16_t s_ = (call); \
        if (s_ != 0) return s_;    \
    } while (0)

int Commit(const char* a, const char* b, int n, bool again) {
    File fa, fb;
    CHECK(fa.Open(a));
    CHECK(fb.Open(b));
    if (again) {
        const std::string armed = std::exchange(killAt, std::string());
        CHECK(Plain(btrieve::kOpBeginTransaction));
        CHECK(fa.Insert(999));
        CHECK(fb.Insert(1999));
        CHECK(Plain(btrieve::kOpEndTransaction));
        killAt = armed;
        superJournalOpened = superJournalDeleted = false;
    }
    CHECK(Plain(btrieve::kOpBeginTransaction));
    for (int i = 0; i < n; ++i) CHECK(fa.Insert(1000 + i));
    for (int i = 0; i < n; ++i) CHECK(fb.Insert(2000 + i));
    if (killAt == "between-writes") Die();
    CHECK(fa.Insert(1000 + n));
    return Plain(btrieve::kOpEndTransaction);
}

int Claim(const char* path, int32_t key, int32_t me, const char* gate, const char* ready, const char* first) {
    File f, before;
    if (int16_t s = f.Open(path)) return 100 + s;
    if (first)
        if (int16_t s = before.Open(first)) return 100 + s;
    Await(gate);
    if (int16_t s = Plain(btrieve::kOpBeginTransaction)) return 100 + s;
    if (first)
        if (int16_t s = before.Insert(1000 + me)) return 100 + s;
    int16_t s = f.GetEqual(btrieve::kBiasSingleNoWait, key);
    if (s == btrieve::kStatusRecordLocked) {
        Signal(ready);
        s = f.GetEqual(btrieve::kBiasSingleWait, key);
    }
    if (s != 0) return 100 + s;
    int32_t owner;
    std::memcpy(&owner, f.record.data() + 4, 4);
    if (owner != 0) {
        if ((s = Plain(btrieve::kOpAbortTransaction))) return 100 + s;
        return 11;
    }
    std::memcpy(f.record.data() + 4, &me, 4);
    if ((s = f.Call(btrieve::kOpUpdate))) return 100 + s;
    if ((s = Plain(btrieve::kOpEndTransaction))) return 100 + s;
    return 10;
}

int Transactions(const char* a, const char* b, const char* c, int first, int count) {
    File files[3];
    const char* paths[3] = {a, b, c};
    for (int f = 0; f < 3; ++f)
        if (int16_t s = files[f].Open(paths[f])) return 100 + s;
    for (int i = 0; i < count; ++i) {
        if (int16_t s = Plain(btrieve::kOpBeginTransaction)) return 100 + s;
        for (File& f : files)
            if (int16_t s = f.Insert(first + i)) return 100 + s;
        if (int16_t s = Plain(btrieve::kOpEndTransaction)) return 100 + s;
    }
    return 0;
}

int CommitLoop(const char* path, int first, int commits, int rows, const char* ready, const char* log) {
    File f;
    CHECK(f.Open(path));
    for (int c = 0; c < commits; ++c) {
        CHECK(Plain(btrieve::kOpBeginTransaction));
        for (int i = 0; i < rows; ++i) CHECK(f.Insert(first + c * rows + i));
        CHECK(Plain(btrieve::kOpEndTransaction));
        const std::string line = std::to_string((c + 1) * rows) + "\n";
        const int fd = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 96;
        ::close(fd);
        if (c == 0) Signal(ready);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    ::alarm(120);  // never outlive a test that stopped waiting for us
    if (const char* k = std::getenv("HORALIS_ENGINE_KILL_AT")) killAt = k;
    InstallKillingVfs();
    const std::string mode = argc > 1 ? argv[1] : "";
    if ((mode == "commit" || mode == "commit-again") && argc == 5)
        return Commit(argv[2], argv[3], std::atoi(argv[4]), mode == "commit-again");
    if ((mode == "insert" || mode == "insert-commit") && argc == 4) {
        File f;
        CHECK(f.Open(argv[2]));
        if (mode == "insert-commit") CHECK(Plain(btrieve::kOpBeginTransaction));
        CHECK(f.Insert(std::atoi(argv[3])));
        return mode == "insert-commit" ? Plain(btrieve::kOpEndTransaction) : 0;
    }
    if (mode == "hold" && argc == 6) {
        File f;
        const bool exclusive = std::strcmp(argv[3], "exclusive") == 0;
        if (int16_t s = f.Open(argv[2], exclusive ? btrieve::kOpenExclusive : btrieve::kOpenNormal)) return 100 + s;
        Signal(argv[4]);
        Await(argv[5]);
        return 0;
    }
    if (mode == "count" && argc == 3) {
        File f;
        CHECK(f.Open(argv[2]));
        int n = 0;
        for (int16_t s = f.Call(btrieve::kOpStepFirst); s == 0; s = f.Call(btrieve::kOpStepNext)) ++n;
        return n;
    }
    if (mode == "commit-loop" && argc == 8)
        return CommitLoop(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), argv[6], argv[7]);
    if (mode == "transactions" && argc == 7)
        return Transactions(argv[2], argv[3], argv[4], std::atoi(argv[5]), std::atoi(argv[6]));
    if (mode == "claim" && (argc == 7 || argc == 8))
        return Claim(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5], argv[6], argc == 8 ? argv[7] : nullptr);
    return 97;
}
