#include "platform/btrieve/Engine.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/btrieve/KeyAgreement.h"
#include "platform/btrieve/KeyEncoding.h"
#include "platform/btrieve/Operations.h"
#include "platform/btrieve/Registry.h"
#include "platform/btrieve/ServerSession.h"
#include "platform/btrieve/Status.h"
#include "platform/btrieve/Storage.h"
#include "platform/btrieve/Transaction.h"
#include "platform/btrieve/btrieve.h"
#include "platform/win/Paths.h"

namespace btrieve {

std::mutex& EngineMutex() {
    static std::mutex mutex;
    return mutex;
}

namespace {

// The path in the key buffer: up to the first zero byte, blanks around it removed.
std::string PathFromKey(const void* keyBuffer, uint8_t keyLength) {
    if (!keyBuffer) return std::string();
    const char* p = static_cast<const char*>(keyBuffer);
    size_t n = 0;
    while (n < keyLength && p[n]) ++n;
    std::string path(p, n);
    const size_t first = path.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    const size_t last = path.find_last_not_of(' ');
    return path.substr(first, last - first + 1);
}

uint32_t Read32(const void* p) {
    const auto* b = static_cast<const uint8_t*>(p);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

void Write32(void* p, uint32_t v) {
    auto* b = static_cast<uint8_t*>(p);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
}

int16_t OpOpen(const ClientId& client, void* positionBlock, const void* keyBuffer, uint8_t keyLength, int8_t mode) {
    if (!positionBlock) return kStatusInvalidOperation;
    const std::string path = PathFromKey(keyBuffer, keyLength);
    if (path.empty()) return kStatusInvalidFileName;
    if (mode != kOpenNormal && mode != kOpenAccelerated && mode != kOpenReadOnly && mode != kOpenVerify &&
        mode != kOpenExclusive)
        return kStatusInvalidKeyNumber;
    const std::string mapped = win::MapPath(path);
    StorageLocation location;
    std::shared_ptr<const Storage> storage;
    int16_t status = StorageOf(mapped, location, storage);
    if (status != kStatusSuccess) return status;

    auto open = std::make_unique<OpenFile>();
    open->client = client;
    open->path = mapped;
    open->storage = storage;
    status = storage->Open(mapped, mode == kOpenExclusive, *open);
    if (status != kStatusSuccess) return status;  // ~OpenFile releases what the open took
    open->readOnly = mode == kOpenReadOnly || open->file->ReadOnlyFile();
    PositionBlock::Store(positionBlock, Registry::Instance().Add(std::move(open)));
    return kStatusSuccess;
}

int16_t OpCreate(const void* dataBuffer, const uint32_t* dataLength, const void* keyBuffer, uint8_t keyLength,
                 int8_t keyNumber) {
    const std::string path = PathFromKey(keyBuffer, keyLength);
    if (path.empty()) return kStatusInvalidFileName;
    if (!dataBuffer || !dataLength) return kStatusDataBufferTooShort;
    FileSpec spec;
    int16_t status = FileSpec::Parse(static_cast<const uint8_t*>(dataBuffer), *dataLength, spec);
    if (status != kStatusSuccess) return status;
    return DataFile::Create(win::MapPath(path), spec, keyNumber != kCreateNoReplace);
}

int16_t OpVersion(void* dataBuffer, uint32_t* dataLength) {
    if (!dataBuffer || !dataLength || *dataLength < 5) return kStatusDataBufferTooShort;
    auto* p = static_cast<uint8_t*>(dataBuffer);
    p[0] = 1;  // version 1.0 of this engine, 'L' for Linux
    p[1] = 0;
    p[2] = 0;
    p[3] = 0;
    p[4] = 'L';
    *dataLength = 5;
    return kStatusSuccess;
}

// The clients' running transactions. Never destroyed, like the registry: a process that ends inside a
// transaction leaves its journals, and the next open of each file rolls them back.
std::map<ClientId, std::unique_ptr<Transaction>>& Transactions() {
    static auto* transactions = new std::map<ClientId, std::unique_ptr<Transaction>>();
    return *transactions;
}

// Per client, the connection its last committed transaction kept for the next one (see Transaction).
std::map<ClientId, std::unique_ptr<Transaction>>& KeptConnections() {
    static auto* kept = new std::map<ClientId, std::unique_ptr<Transaction>>();
    return *kept;
}

bool OpenAnywhere(const FileIdentity& identity) {
    for (const auto& [handle, open] : Registry::Instance().All())
        if (!(open->identity < identity) && !(identity < open->identity)) return true;
    return false;
}

// A file being closed leaves no kept connection holding it: its lock descriptor goes with its last open.
void ForgetKeptConnections(const FileIdentity& identity) {
    auto& kept = KeptConnections();
    for (auto it = kept.begin(); it != kept.end();) {
        bool holds = false;
        for (const FileIdentity& attached : it->second->AttachedFiles())
            holds = holds || (!(attached < identity) && !(identity < attached));
        it = holds ? kept.erase(it) : std::next(it);
    }
}

void CloseHandle(uint32_t handle) {
    if (OpenFile* f = Registry::Instance().Find(handle)) ForgetKeptConnections(f->identity);
    Registry::Instance().Remove(handle);
}

Transaction* TransactionOf(const ClientId& client) {
    auto& transactions = Transactions();
    if (transactions.empty()) return nullptr;
    auto it = transactions.find(client);
    return it == transactions.end() ? nullptr : it->second.get();
}

// The read hold: its depth and the open files whose own connection keeps its shared lock.
struct ReadHoldState {
    int depth = 0;
    std::vector<DataFile*> held;
};

ReadHoldState& ReadHold() {
    static auto* state = new ReadHoldState();
    return *state;
}

// A server's reads in a hold share one snapshot per service (ServerSession::HoldSnapshot), which ends with
// every release, also of one file, and whenever this process opens a file, begins a transaction, reads with a
// lock bias (but a file its transaction holds already, which takes no lock) or ends a bulk load: so no read of
// this process that follows one of its own writes, locks or commits is answered from a snapshot taken before
// it.
void ReleaseReads() {
    for (DataFile* d : ReadHold().held) d->ReleaseRead();
    ReadHold().held.clear();
    ServerSession::EndSnapshots();
}

void ReleaseRead(DataFile* d) {
    ServerSession::EndSnapshots();
    auto& held = ReadHold().held;
    auto it = std::find(held.begin(), held.end(), d);
    if (it == held.end()) return;
    d->ReleaseRead();
    held.erase(it);
}

bool InAnyTransaction(const OpenFile& f);

// Before a read through the file's own connection inside a read hold.
void HoldForRead(OpenFile& f, DataFile& d) {
    if (ReadHold().depth == 0 || &d != f.file.get() || d.ReadHeld() || d.InBulk()) return;
    // A SQLite file that a transaction holds keeps no shared lock; a server's snapshot takes no lock.
    if (d.Kind() == Backend::Files && InAnyTransaction(f)) return;
    if (d.HoldRead() == kStatusSuccess && d.ReadHeld()) ReadHold().held.push_back(&d);
}

// Whether another client of this process holds the file in its transaction, or writes it in a bulk
// transaction: this process would wait for itself, so the caller answers at once.
bool HeldElsewhere(const ClientId& client, const OpenFile& f, bool countBulk) {
    for (const auto& [other, transaction] : Transactions())
        if (other != client && transaction->Find(f.identity)) return true;
    if (countBulk)
        for (const auto& [handle, open] : Registry::Instance().All())
            if (open.get() != &f && !(open->identity < f.identity) && !(f.identity < open->identity) &&
                open->file->InBulk())
                return true;
    return false;
}

bool InAnyTransaction(const OpenFile& f) {
    for (const auto& [client, transaction] : Transactions())
        if (transaction->Find(f.identity)) return true;
    return false;
}

// Whether the client's transaction holds the file (it joined it).
bool HeldBy(const ClientId& client, const OpenFile& f) {
    const Transaction* t = TransactionOf(client);
    return t && t->Find(f.identity);
}

// The file as the client sees it: through its transaction once the file joined it, else its own connection.
DataFile& Access(const ClientId& client, OpenFile& f) {
    if (Transaction* t = TransactionOf(client))
        if (DataFile* view = t->Find(f.identity)) return *view;
    return *f.file;
}

// Before a write (lockBias 0) or a get with a lock bias: inside a transaction the file joins it. Outside,
// a write to a file that another client of this process holds answers 85, and a lock bias locks nothing.
int16_t Claim(const ClientId& client, OpenFile& f, uint16_t lockBias) {
    Transaction* t = TransactionOf(client);
    if (!t) return lockBias == 0 && HeldElsewhere(client, f, false) ? kStatusFileLocked : kStatusSuccess;
    if (t->Find(f.identity)) return kStatusSuccess;
    const int16_t locked = lockBias == 0 ? kStatusFileLocked : kStatusRecordLocked;
    if (HeldElsewhere(client, f, true)) return locked;
    const bool wait = lockBias == 0 || lockBias == kBiasSingleWait || lockBias == kBiasMultipleWait;
    // The transaction's commit needs the file's exclusive lock: no connection of this process keeps it shared.
    for (const auto& [handle, open] : Registry::Instance().All())
        if (!(open->identity < f.identity) && !(f.identity < open->identity)) ReleaseRead(open->file.get());
    const int16_t status = t->Join(f, wait);
    return status == kStatusFileLocked ? locked : status;
}

int16_t OpBegin(const ClientId& client) {
    auto& transactions = Transactions();
    if (transactions.count(client)) return kStatusTransactionActive;
    ServerSession::EndSnapshots();
    auto& kept = KeptConnections();
    auto it = kept.find(client);
    if (it != kept.end()) {
        transactions[client] = std::move(it->second);
        kept.erase(it);
    } else {
        transactions[client] = std::make_unique<Transaction>();
    }
    return kStatusSuccess;
}

int16_t OpEnd(const ClientId& client, bool commit) {
    ReleaseReads();
    auto& transactions = Transactions();
    auto it = transactions.find(client);
    if (it == transactions.end()) return kStatusNoTransaction;
    std::unique_ptr<Transaction> t = std::move(it->second);
    transactions.erase(it);
    if (!commit) {
        t->Rollback();
        return kStatusSuccess;
    }
    const int16_t status = t->Commit();
    // The connection is kept only while every file it holds is still open here (a file closed inside the
    // transaction lets go of its lock descriptor now).
    bool keep = t->Connected();
    for (const FileIdentity& identity : t->AttachedFiles()) keep = keep && OpenAnywhere(identity);
    if (keep) KeptConnections()[client] = std::move(t);
    return status;
}

// Stop and reset: the client's transaction is rolled back and its files closed; other clients keep theirs.
void CloseClient(const ClientId& client) {
    OpEnd(client, false);  // also releases every read hold
    KeptConnections().erase(client);
    for (uint32_t handle : Registry::Instance().HandlesOf(client)) CloseHandle(handle);
}

// A row read through key `keyNumber` whose record gives another key than the storage keeps for it (a byte of
// the record changed outside the engine): its place in the key's order is not the record's, so the caller gets
// an error naming the file instead of a position that would make a walk skip, repeat or loop.
int16_t KeyMismatch(const OpenFile& f, int keyNumber, int64_t id) {
    SetLastErrorText(win::UnmapPath(f.path) + " is damaged: " + KeyMismatchText(id, keyNumber));
    return kStatusIoError;
}

// Serves a record found through key `keyNumber` (or physically, -1): positions the cursor and fills the
// caller's buffers. A row read from storage for a key path comes with `storedKey`, the key the storage keeps
// for it there (empty for a null key), which the record must give (see KeyMismatch; nothing is served then);
// a record just written gives its keys itself (null).
int16_t Serve(OpenFile& f, int keyNumber, int64_t id, const uint8_t* record, bool keyOnly, void* dataBuffer,
              uint32_t* dataLength, void* keyBuffer, const std::optional<std::string_view>* storedKey = nullptr) {
    const FileSpec& spec = f.file->Spec();
    const size_t length = spec.RecordLength();
    static std::string keyValue;  // scratch, used under the engine's lock
    keyValue.clear();
    if (keyNumber >= 0) {
        const KeySpec& key = spec.Keys()[keyNumber];
        // A record without a key value (null key) is outside the key's path: position physically only.
        bool keyed = true;
        if (storedKey) {
            const std::string_view* stored = storedKey->has_value() ? &**storedKey : nullptr;
            if (!RecordGivesKey(key, record, stored, keyValue)) return KeyMismatch(f, keyNumber, id);
            keyed = stored != nullptr;
        } else {
            keyed = EncodeRecordKey(key, record, keyValue);
        }
        if (!keyed)
            keyNumber = -1;
        else if (keyBuffer)
            ExtractKey(key, record, static_cast<uint8_t*>(keyBuffer));
    }
    if (!keyOnly) {
        std::memcpy(dataBuffer, record, length);
        *dataLength = static_cast<uint32_t>(length);
    }
    f.cursor.Place(keyNumber, keyValue, id, record, length);
    return kStatusSuccess;
}

// A lock-biased get or step (`locking`) is never answered from rows read ahead: it reads the storage.
int16_t OpGet(OpenFile& f, DataFile& d, uint16_t code, bool keyOnly, bool locking, void* dataBuffer,
              uint32_t* dataLength, void* keyBuffer, uint8_t keyLength, int8_t keyNumber) {
    const FileSpec& spec = f.file->Spec();
    if (keyNumber < 0 || keyNumber >= spec.KeyCount()) return kStatusInvalidKeyNumber;
    const KeySpec& key = spec.Keys()[keyNumber];
    if (!keyBuffer || keyLength < key.length) return kStatusKeyBufferTooShort;
    const size_t length = spec.RecordLength();
    if (!keyOnly && (!dataBuffer || !dataLength || *dataLength < length)) return kStatusDataBufferTooShort;

    Cursor& c = f.cursor;
    Cursor::Read read;
    read.key = keyNumber;
    read.locking = locking;
    switch (code) {
        case kOpGetEqual:
            read.seek = DataFile::Seek::Equal;
            break;
        case kOpGetGreater:
            read.seek = DataFile::Seek::Greater;
            break;
        case kOpGetGreaterOrEqual:
            read.seek = DataFile::Seek::GreaterOrEqual;
            break;
        case kOpGetLess:
            read.seek = DataFile::Seek::Less;
            break;
        case kOpGetLessOrEqual:
            read.seek = DataFile::Seek::LessOrEqual;
            break;
        case kOpGetFirst:
            read.seek = DataFile::Seek::First;
            break;
        case kOpGetLast:
            read.seek = DataFile::Seek::Last;
            break;
        case kOpGetNext:
            read.seek = DataFile::Seek::After;
            break;
        case kOpGetPrevious:
            read.seek = DataFile::Seek::Before;
            break;
    }
    static std::string value;  // scratch, used under the engine's lock
    value.clear();
    if (code == kOpGetNext || code == kOpGetPrevious) {
        if (!c.HasLogical()) return kStatusInvalidPositioning;
        if (c.KeyNumber() != keyNumber) return kStatusDifferentKeyNumber;
        read.value = c.KeyValue();
        read.id = c.Id();
    } else if (code != kOpGetFirst && code != kOpGetLast) {
        EncodeBufferKey(key, static_cast<const uint8_t*>(keyBuffer), value);
        read.value = value;
    }
    int64_t id = 0;
    const uint8_t* record = nullptr;
    std::string_view storedKey;
    const int16_t status = c.Fetch(d, read, id, record, storedKey);
    if (status != kStatusSuccess) return status;
    const std::optional<std::string_view> kept = storedKey;
    return Serve(f, keyNumber, id, record, keyOnly, dataBuffer, dataLength, keyBuffer, &kept);
}

int16_t OpStep(OpenFile& f, DataFile& d, uint16_t code, bool locking, void* dataBuffer, uint32_t* dataLength) {
    const size_t length = f.file->Spec().RecordLength();
    if (!dataBuffer || !dataLength || *dataLength < length) return kStatusDataBufferTooShort;
    Cursor& c = f.cursor;
    Cursor::Read read;
    read.locking = locking;
    switch (code) {
        case kOpStepFirst:
            read.seek = DataFile::Seek::First;
            break;
        case kOpStepLast:
            read.seek = DataFile::Seek::Last;
            break;
        case kOpStepNext:
            read.seek = DataFile::Seek::After;
            break;
        default:
            read.seek = DataFile::Seek::Before;
            break;
    }
    if (code == kOpStepNext || code == kOpStepPrevious) {
        if (!c.HasPhysical()) return kStatusInvalidPositioning;
        read.id = c.Id();
    }
    int64_t id = 0;
    const uint8_t* record = nullptr;
    std::string_view storedKey;
    const int16_t status = c.Fetch(d, read, id, record, storedKey);
    if (status != kStatusSuccess) return status;
    return Serve(f, -1, id, record, false, dataBuffer, dataLength, nullptr);
}

// The key path a write or get direct positions on: a valid key number, or -1 for none (allowed as -1 or for
// a file without keys). Returns false for an invalid key number.
bool PathKey(const FileSpec& spec, int8_t keyNumber, int& pathKey) {
    if (keyNumber >= 0 && keyNumber < spec.KeyCount()) {
        pathKey = keyNumber;
        return true;
    }
    pathKey = -1;
    return keyNumber == -1 || spec.KeyCount() == 0;
}

int16_t CheckRecordBuffer(const FileSpec& spec, const void* dataBuffer, const uint32_t* dataLength) {
    if (!dataBuffer || !dataLength || *dataLength < spec.RecordLength()) return kStatusDataBufferTooShort;
    if (*dataLength > spec.RecordLength()) return kStatusInvalidRecordLength;
    return kStatusSuccess;
}

int16_t OpWrite(OpenFile& f, DataFile& d, uint16_t code, void* dataBuffer, uint32_t* dataLength, void* keyBuffer,
                uint8_t keyLength, int8_t keyNumber) {
    if (f.readOnly) return kStatusAccessDenied;
    const FileSpec& spec = f.file->Spec();
    Cursor& c = f.cursor;
    if (code != kOpInsert && !c.OnRecord()) return kStatusInvalidPositioning;
    if (code == kOpDelete) {
        int16_t status = d.Delete(c.Id(), c.Record());
        c.EndWalk();
        if (status == kStatusSuccess) c.MarkDeleted();
        return status;
    }
    int16_t status = CheckRecordBuffer(spec, dataBuffer, dataLength);
    if (status != kStatusSuccess) return status;
    int pathKey = -1;
    if (code == kOpUpdate && !(keyNumber >= 0 && keyNumber < spec.KeyCount()) && c.HasLogical())
        pathKey = c.KeyNumber();
    else if (!PathKey(spec, keyNumber, pathKey))
        return kStatusInvalidKeyNumber;
    if (pathKey >= 0 && (!keyBuffer || keyLength < spec.Keys()[pathKey].length)) return kStatusKeyBufferTooShort;

    std::string record(static_cast<const char*>(dataBuffer), spec.RecordLength());
    int64_t id = c.Id();
    status = code == kOpInsert ? d.Insert(record, id) : d.Update(id, c.Record(), record);
    c.EndWalk();
    if (status != kStatusSuccess) return status;
    std::memcpy(dataBuffer, record.data(), record.size());  // autoincrement values assigned
    return Serve(f, pathKey, id, reinterpret_cast<const uint8_t*>(record.data()), true, nullptr, nullptr, keyBuffer);
}

int16_t OpStat(OpenFile& f, DataFile& d, void* dataBuffer, uint32_t* dataLength) {
    const FileSpec& spec = f.file->Spec();
    uint32_t count = 0;
    int16_t status = d.Count(count);
    if (status != kStatusSuccess) return status;
    const std::string buffer = spec.StatBuffer(count);
    if (!dataBuffer || !dataLength || *dataLength < buffer.size()) return kStatusDataBufferTooShort;
    std::memcpy(dataBuffer, buffer.data(), buffer.size());
    *dataLength = static_cast<uint32_t>(buffer.size());
    return kStatusSuccess;
}

int16_t OpGetPosition(OpenFile& f, void* dataBuffer, uint32_t* dataLength) {
    if (!f.cursor.OnRecord()) return kStatusInvalidPositioning;
    if (!dataBuffer || !dataLength || *dataLength < 4) return kStatusDataBufferTooShort;
    Write32(dataBuffer, static_cast<uint32_t>(f.cursor.Id()));
    *dataLength = 4;
    return kStatusSuccess;
}

int16_t OpGetDirect(OpenFile& f, DataFile& d, void* dataBuffer, uint32_t* dataLength, void* keyBuffer,
                    uint8_t keyLength, int8_t keyNumber) {
    const FileSpec& spec = f.file->Spec();
    if (!dataBuffer || !dataLength || *dataLength < std::max<uint32_t>(4, spec.RecordLength()))
        return kStatusDataBufferTooShort;
    int pathKey = -1;
    if (!PathKey(spec, keyNumber, pathKey)) return kStatusInvalidKeyNumber;
    if (pathKey >= 0 && (!keyBuffer || keyLength < spec.Keys()[pathKey].length)) return kStatusKeyBufferTooShort;
    const int64_t id = Read32(dataBuffer);
    if (id <= 0) return kStatusInvalidRecordAddress;
    // On a key path the record comes with the key the storage keeps for it, which gives its place in the key's
    // order: a get next from there must read on from that place, so a record that gives another key is damage.
    std::string record;
    std::optional<std::string> storedKey;
    bool found = false;
    int16_t status = d.ReadById(id, pathKey, record, storedKey, found);
    if (status != kStatusSuccess) return status;
    if (!found) return kStatusInvalidRecordAddress;
    f.cursor.EndWalk();
    std::optional<std::string_view> kept;
    if (storedKey) kept = *storedKey;
    return Serve(f, pathKey, id, reinterpret_cast<const uint8_t*>(record.data()), false, dataBuffer, dataLength,
                 keyBuffer, pathKey >= 0 ? &kept : nullptr);
}

OpenFile* Lookup(const void* positionBlock) {
    const uint32_t handle = PositionBlock::Load(positionBlock);
    return handle ? Registry::Instance().Find(handle) : nullptr;
}

}  // namespace

int16_t Call(const ClientId& client, uint16_t operation, void* positionBlock, void* dataBuffer, uint32_t* dataLength,
             void* keyBuffer, uint8_t keyLength, int8_t keyNumber) {
    std::lock_guard<std::mutex> lock(EngineMutex());
    if (!LastErrorText().empty()) SetLastErrorText(std::string());
    // Lock biases (+100 to +400) lock a file inside a transaction (Claim); key-only gets are 55 to 63.
    uint16_t code = operation % 100;
    const uint16_t lockBias = static_cast<uint16_t>(operation - code);
    bool keyOnly = false;
    if (code >= kKeyOnlyBias + kOpGetEqual && code <= kKeyOnlyBias + kOpGetLast) {
        keyOnly = true;
        code = static_cast<uint16_t>(code - kKeyOnlyBias);
    }
    switch (code) {
        case kOpOpen:
            ServerSession::EndSnapshots();
            return OpOpen(client, positionBlock, keyBuffer, keyLength, keyNumber);
        case kOpCreate:
            ReleaseReads();
            return OpCreate(dataBuffer, dataLength, keyBuffer, keyLength, keyNumber);
        case kOpStop:
        case kOpReset:
            CloseClient(client);
            return kStatusSuccess;
        case kOpVersion:
            return OpVersion(dataBuffer, dataLength);
        case kOpBeginTransaction:
            return OpBegin(client);
        case kOpEndTransaction:
            return OpEnd(client, true);
        case kOpAbortTransaction:
            return OpEnd(client, false);
        default:
            break;
    }

    OpenFile* f = Lookup(positionBlock);
    bool read = false;
    switch (code) {
        case kOpGetEqual:
        case kOpGetNext:
        case kOpGetPrevious:
        case kOpGetGreater:
        case kOpGetGreaterOrEqual:
        case kOpGetLess:
        case kOpGetLessOrEqual:
        case kOpGetFirst:
        case kOpGetLast:
        case kOpGetDirect:
        case kOpStepNext:
        case kOpStepFirst:
        case kOpStepLast:
        case kOpStepPrevious:
            read = true;
            [[fallthrough]];
        case kOpClose:
        case kOpInsert:
        case kOpUpdate:
        case kOpDelete:
        case kOpStat:
        case kOpGetPosition:
            if (!f) return kStatusFileNotOpen;
            break;
        default:
            return kStatusInvalidOperation;
    }
    const bool locking = read && lockBias != 0;
    // A lock-biased read sees every commit before it: a read snapshot ends first, unless the read goes to the
    // client's transaction, which holds the file already (no lock is taken, and the snapshot serves no read of
    // that file).
    if (locking && !HeldBy(client, *f)) ServerSession::EndSnapshots();
    if (locking && !f->readOnly) {
        const int16_t status = Claim(client, *f, lockBias);
        if (status != kStatusSuccess) return status;
    }
    switch (code) {
        case kOpClose:
            ReleaseRead(f->file.get());
            CloseHandle(PositionBlock::Load(positionBlock));
            PositionBlock::Clear(positionBlock);
            return kStatusSuccess;
        case kOpInsert:
        case kOpUpdate:
        case kOpDelete: {
            if (f->readOnly) return kStatusAccessDenied;
            const int16_t status = Claim(client, *f, 0);
            if (status != kStatusSuccess) return status;
            DataFile& d = Access(client, *f);
            // A write that commits on its own needs every shared lock of this process on its file gone.
            if (&d == f->file.get()) ReleaseReads();
            return OpWrite(*f, d, code, dataBuffer, dataLength, keyBuffer, keyLength, keyNumber);
        }
        default:
            break;
    }
    DataFile& d = Access(client, *f);
    if (locking) d.DropKeptRows();
    if (code != kOpGetPosition && !locking) HoldForRead(*f, d);
    switch (code) {
        case kOpStat:
            return OpStat(*f, d, dataBuffer, dataLength);
        case kOpGetPosition:
            return OpGetPosition(*f, dataBuffer, dataLength);
        case kOpGetDirect:
            return OpGetDirect(*f, d, dataBuffer, dataLength, keyBuffer, keyLength, keyNumber);
        case kOpStepNext:
        case kOpStepFirst:
        case kOpStepLast:
        case kOpStepPrevious:
            return OpStep(*f, d, code, locking, dataBuffer, dataLength);
        default:
            return OpGet(*f, d, code, keyOnly, locking, dataBuffer, dataLength, keyBuffer, keyLength, keyNumber);
    }
}

int16_t BeginBulk(void* positionBlock) {
    std::lock_guard<std::mutex> lock(EngineMutex());
    OpenFile* f = Lookup(positionBlock);
    if (!f) return kStatusFileNotOpen;
    for (const auto& [client, transaction] : Transactions())
        if (transaction->Find(f->identity)) return kStatusFileLocked;
    ReleaseReads();
    f->cursor.EndWalk();
    return f->file->BeginBulk();
}

int16_t MarkTransaction(const ClientId& client) {
    std::lock_guard<std::mutex> lock(EngineMutex());
    Transaction* t = TransactionOf(client);
    return t ? t->Mark() : kStatusNoTransaction;
}

int16_t UndoToMark(const ClientId& client) {
    std::lock_guard<std::mutex> lock(EngineMutex());
    Transaction* t = TransactionOf(client);
    return t ? t->UndoToMark() : kStatusNoTransaction;
}

void BeginReadHold() {
    std::lock_guard<std::mutex> lock(EngineMutex());
    ++ReadHold().depth;
}

void EndReadSnapshots() {
    std::lock_guard<std::mutex> lock(EngineMutex());
    ServerSession::EndSnapshots();
}

void EndReadHold() {
    std::lock_guard<std::mutex> lock(EngineMutex());
    ReadHoldState& hold = ReadHold();
    if (hold.depth > 0 && --hold.depth == 0) ReleaseReads();
}

int16_t EndBulk(void* positionBlock, bool commit) {
    std::lock_guard<std::mutex> lock(EngineMutex());
    OpenFile* f = Lookup(positionBlock);
    if (!f) return kStatusFileNotOpen;
    ServerSession::EndSnapshots();
    f->cursor.EndWalk();
    return f->file->EndBulk(commit);
}

}  // namespace btrieve

extern "C" int16_t BTRCALL(uint16_t operation, void* positionBlock, void* dataBuffer, uint32_t* dataLength,
                           void* keyBuffer, uint8_t keyLength, int8_t keyNumber) {
    static const btrieve::ClientId kDefaultClient{};
    return btrieve::Call(kDefaultClient, operation, positionBlock, dataBuffer, dataLength, keyBuffer, keyLength,
                         keyNumber);
}

extern "C" int16_t BTRCALLID(uint16_t operation, void* positionBlock, void* dataBuffer, uint32_t* dataLength,
                             void* keyBuffer, uint8_t keyLength, int8_t keyNumber, const uint8_t clientId[16]) {
    btrieve::ClientId client{};
    if (clientId) std::memcpy(client.data(), clientId, client.size());
    return btrieve::Call(client, operation, positionBlock, dataBuffer, dataLength, keyBuffer, keyLength, keyNumber);
}
