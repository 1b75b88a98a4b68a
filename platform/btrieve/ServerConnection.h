// One libpq connection to a database server, named by a libpq service (see StorageLocation), with the
// engine's statements prepared once per connection and run with bound values only.
//
// Parameters and results travel in binary form (bytea as raw bytes, integers big-endian). Identifiers built
// into SQL text (schema and table names, which come from the installation's setting and from data file
// names) always go through QuoteIdentifier.
#pragma once

#include <libpq-fe.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/btrieve/Status.h"

namespace btrieve {

// "name" with every double quote doubled, in double quotes.
std::string QuoteIdentifier(const std::string& name);

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// One bound value of a statement.
struct Param {
    enum Type : unsigned { Bytes = 17, Int8 = 20, Int4 = 23, Text = 25, TimestampTz = 1184 };
    Type type;
    std::string value;  // binary form
    bool null = false;
    static Param Bytea(const std::string& bytes) { return Param{Bytes, bytes}; }
    static Param Bytea(const char* bytes, size_t n) { return Param{Bytes, std::string(bytes, n)}; }
    static Param Null() { return Param{Bytes, std::string(), true}; }
    static Param Int64(int64_t v);
    static Param Int32(int32_t v);
    static Param String(const std::string& text) { return Param{Text, text}; }
    // A moment in the server's binary form: microseconds since 2000-01-01 00:00 UTC.
    static Param Moment(int64_t microseconds);
};

int64_t ReadInt64(const PGresult* r, int row, int column);
// A big-endian integer of 4 or 8 bytes (a Param's binary form).
int64_t ReadInt64(const std::string& binary);

// How long the server may take over one statement before it cancels it (statement_timeout): well above the
// longest statement the engine runs (an export or import of a large table). HORALIS_SERVER_TIMEOUT (seconds)
// sets another figure. The engine waits for an answer at most this long plus a margin for the network
// (WaitSeconds); a server that gives none by then is given up (status 20).
int StatementSeconds();
int WaitSeconds();

class ServerConnection {
public:
    explicit ServerConnection(std::string service) : service_(std::move(service)) {}
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    const std::string& Service() const { return service_; }
    // Connects when there is no usable connection (the first use, or after the server dropped it: a drop
    // that happened while the connection was idle is noticed here, before a statement is sent). Returns 0,
    // or 20 with LastErrorText naming the service and `what` (the table the caller wanted).
    int16_t Ensure(const std::string& what);
    // Called after each new connection, before the statement that needed it (session state such as
    // advisory locks is gone and may be taken again there).
    void OnConnect(std::function<void(const std::string& what)> hook) { onConnect_ = std::move(hook); }
    // Counts the connections made: session state (advisory locks) belongs to one of them.
    uint64_t Generation() const { return generation_; }
    bool Broken() const { return !conn_ || givenUp_ || PQstatus(conn_) != CONNECTION_OK; }
    // Inside a server transaction, in it or in a failed one.
    bool InTransaction() const { return conn_ && PQtransactionStatus(conn_) != PQTRANS_IDLE; }
    bool TransactionFailed() const { return conn_ && PQtransactionStatus(conn_) == PQTRANS_INERROR; }

    // Runs `sql` as a prepared statement (prepared at its first use on this connection). Returns 0 and the
    // result, or the status of the failure (Status) with LastErrorText set for `what`. Outside a server
    // transaction, a statement that may run twice (a read, a lock, the start of a transaction) and failed
    // because the connection dropped is run once more on a new connection before 20 is answered; a write
    // is not (it may have been done). Every wait for the server ends after WaitSeconds.
    // `ready`, when given, is asked on the connection the statement is about to go to (it may be a new one):
    // a status other than 0 is answered instead of running the statement.
    // A running read snapshot ends first (see BeginSnapshot).
    int16_t Run(const std::string& sql, const std::vector<Param>& params, Result& out, const std::string& what,
                const std::function<int16_t()>& ready = {});
    // As Run, for a statement that only reads: it runs inside the read snapshot when one is running. A read
    // that failed because the connection dropped is run once more on a new connection also then (the
    // snapshot is gone with the old connection, and the read is as new as any after it).
    int16_t Read(const std::string& sql, const std::vector<Param>& params, Result& out, const std::string& what,
                 const std::function<int16_t()>& ready = {});
    // Runs statements without values (transaction control, locks, definitions), in one round trip. A running
    // read snapshot ends first.
    int16_t Exec(const std::string& sql, const std::string& what);
    int16_t Exec(const std::string& sql, Result& out, const std::string& what);
    // Runs `sql`, a COPY ... FROM STDIN, sending the data that `next` appends to its (emptied) argument, call
    // after call, until it returns false. Never runs twice (the caller is inside a server transaction). Returns
    // 0, or the status of the failure with LastErrorText set for `what`; every wait ends after WaitSeconds.
    int16_t CopyIn(const std::string& sql, const std::function<bool(std::string& chunk)>& next,
                   const std::string& what);
    // While a server transaction runs, a dropped connection must not be replaced under it: its statements
    // would run outside the transaction. Ensure then answers 20 until Close.
    void AllowReconnect(bool allow) { allowReconnect_ = allow; }
    // Runs `sql`, statements that begin a server transaction that is there to write (a table's creation or
    // replacement, a bulk load, an insert with its autoincrement value), as Exec, and in the same round trip
    // notes the server's number of the transaction (txid_current): Commit resolves a lost answer by it.
    int16_t BeginWriting(const std::string& sql, const std::string& what);
    // Begins a server transaction with `sql`, a write whose column `column` answers the transaction's number
    // (txid_current_if_assigned(), see NoteWrite): BEGIN and the statement go in one round trip (libpq's pipeline
    // mode), and the number is noted from the answer, before any COMMIT is sent. Answers as Run, never on a new
    // connection after a drop (the write may have run); the transaction stays open for Commit (or a rollback).
    int16_t BeginWith(const std::string& sql, const std::vector<Param>& params, Result& out, const std::string& what,
                      int column);
    // After a write statement that answered `r` inside the server transaction: notes the transaction's number
    // from column `column` of its first row (txid_current_if_assigned() in the statement, NULL or no row when
    // it wrote nothing) unless it is noted already. A transaction gets its number with its first write: one
    // that only locks and reads has none, and no commit of its own on the server.
    void NoteWrite(const PGresult* r, int column);
    // Ends the server transaction with COMMIT (the deferred writes go first; when they fail, the status is
    // theirs and nothing is committed). `out` is the COMMIT's result. A connection that dropped before the
    // COMMIT answers as Failure (nothing of the transaction is stored). When the COMMIT's answer is lost (the
    // bound passed, or the connection dropped after it was sent) the server may commit all the same: the
    // outcome of the transaction's number is asked on a new connection (txid_status) until the server knows
    // it, for at most WaitSeconds: committed answers 0, rolled back 20 with the reason; an outcome still
    // unknown then, or one the server no longer keeps, answers 38 with a text that says the server may have
    // stored the transaction. A transaction without a number wrote nothing: a lost answer then answers 0, for
    // there was nothing to store.
    int16_t Commit(Result& out, const std::string& what);
    // The start of the connection's server session (pg_stat_activity.backend_start) in the server's binary
    // form (Param::Moment), never as text, whose form follows the session's DateStyle and TimeZone and may not
    // read back as the same moment: with its process id it names the session, for a process id the server may
    // give again to a later session.
    int16_t SessionStart(int64_t& start, const std::string& what);
    // Ends the server session with process `pid` that started at `start` (SessionStart), only when it is a
    // session of this process (ApplicationName): the check and the end are one statement, so no other
    // session that took the process id meanwhile is ended. `ended` says whether it was.
    int16_t EndOwnSession(int pid, int64_t start, bool& ended, const std::string& what);
    // The server process of the connection (0 when there is none).
    int BackendPid() const { return conn_ ? PQbackendPID(conn_) : 0; }
    // The name each connection of this process gives the server ("horalis <host>:<process id>"): the
    // server's activity list shows which sessions belong to this process.
    static std::string ApplicationName();
    // Drops the connection (a server transaction in it rolls back).
    void Close();
    // Whether the connection can take a statement without connecting anew: a drop that happened while it was
    // idle is noticed here, and a connection to a server that left another statement unanswered is given up.
    bool Usable();
    // Why a connection whose transaction cannot go on (Broken while reconnecting is not allowed, or a server
    // transaction that failed) fails, with LastErrorText set: after a failed statement of deferred writes (see
    // DeferDelete) its text, and its status `atEnd` (the transaction's end) or for a dropped connection, 36
    // otherwise; after a dropped connection 20 and the server's farewell or libpq's reason; after no answer in
    // time 20; in a server transaction that a refused statement failed, 36 and that statement's text.
    int16_t Failure(const std::string& what, bool atEnd);

    // A read snapshot: a READ ONLY REPEATABLE READ server transaction, so that every Read until its end answers
    // as of one moment (its first read), whatever other clients commit meanwhile. Rows a walk read ahead in
    // it are exactly what later reads in it would answer. Any statement other than a Read ends it first, so a
    // write, a lock or the start of a transaction never runs inside it; so does a failed read (the server
    // transaction cannot go on) and a new connection. Begin answers 0 or the status of the failure.
    // The server ends the connection when it stays idle in the snapshot for `idleLimit` (a process stopped,
    // or busy without reads): the snapshot keeps no other client's lock waiting longer.
    int16_t BeginSnapshot(const std::string& what, std::chrono::milliseconds idleLimit);
    void EndSnapshot();
    bool InSnapshot() const { return snapshot_ && !Broken() && InTransaction(); }
    // Tells one snapshot from every other of the process (0 when none runs).
    uint64_t SnapshotNumber() const { return InSnapshot() ? snapshotNumber_ : 0; }
    // A number never handed out before in this process: snapshots, transaction views and bulk loads each
    // take one, so that rows read in one of them are never taken for rows of another.
    static uint64_t NextReadEpoch();
    std::chrono::steady_clock::time_point SnapshotStart() const { return snapshotStart_; }

    // Writes whose answer is known before the server is asked, in a table (quoted schema and table) that this
    // connection's transaction holds locked against every other writer. They are sent before the connection's
    // next statement, in the order made, each run of them of one kind and table in one statement; that
    // statement, when it fails or finds a row missing, answers for the statement that sent it (the call that
    // sent them, or the transaction's end), with LastErrorText naming the writes (insert or delete, positions,
    // table) and the server's reason, and the connection is given up: its transaction is lost, as when the
    // connection drops, and its later statements and its end answer with the same text (Failure).
    // DeferDelete: row `id`, read unchanged in the transaction since. DeferInsert: a row of a table without a
    // unique key, `values` its columns (id from ReservePosition, data, key columns) as `columns` names them.
    void DeferDelete(const std::string& table, int64_t id, const std::string& what);
    void DeferInsert(const std::string& table, const std::string& columns, std::vector<Param> values,
                     const std::string& what);
    // The next position for a new row of `table`, from the table's sequence, drawn a few at a time for the
    // transaction's deferred inserts. The transaction's end forgets the ones left (ForgetPositions): other
    // clients' rows go on after them.
    int16_t ReservePosition(const std::string& table, int64_t& id, const std::string& what);
    void ForgetPositions() { positions_.clear(); }

    // How many statements the process's connections sent to servers, each one round trip.
    static uint64_t RoundTrips();

    // The engine status of a failed result: 5 duplicate, 85 lock not granted, 12 missing table, 36 a failed
    // transaction, 18 disk full, 46 no right, 20 connection lost, 2 otherwise.
    int16_t Status(const PGresult* r) const;

private:
    int16_t Check(Result& r, const std::string& what);
    // libpq's notice processor: keeps the notice for the statement that received it (see Check).
    static void Notice(void* self, const char* message);
    // Waits for the answer of the statement just sent, within the bound (see answerLost_).
    int16_t Answer(Result& out, const std::string& what);
    // The name of `sql` prepared on this connection, prepared now (one round trip) at its first use.
    int16_t Prepare(const std::string& sql, const std::vector<Param>& params, Result& out, const std::string& what,
                    const std::string*& name);
    // Sends one statement (prepared or not) and waits for its answer within the bound.
    int16_t Once(const std::string& sql, const std::vector<Param>* params, Result& out, const std::string& what);
    // The bound of the statement about to be sent (WaitSeconds from now), for every wait of it.
    void StartWait();
    // Waits for the last statement's results (the last one, or the first error); false when the bound passed.
    bool Await(Result& out);
    // Waits until a result can be read without blocking; false when the bound passed.
    bool AwaitReady();
    // Whether the connection is ready for a statement (within the bound); false when the bound passed.
    bool Flush();
    int16_t GiveUp(const std::string& what);
    // Sends the deferred writes (DeferDelete, DeferInsert); 0, or the status the statement that needed them
    // answers.
    int16_t SendDeferred();
    // Once for a statement sent with its values but not prepared (its text varies with the count of rows).
    int16_t OnceUnprepared(const std::string& sql, const std::vector<Param>& params, Result& out,
                           const std::string& what);
    int16_t Connect(const std::string& what);
    // The outcome of the transaction whose COMMIT was sent and not answered (see Commit).
    int16_t ResolveCommit(const std::string& what);
    // Why the connection dropped, in the server's words where it said goodbye; takes the notices kept.
    std::string LostReason();

    std::string service_;
    PGconn* conn_ = nullptr;
    pid_t pid_ = 0;            // the process that connected
    int64_t xid_ = 0;          // the server's number of the running transaction (0: not noted)
    // The last statement was sent and its answer lost: no answer within the bound, or the connection ended while
    // it ran. The server may have done it.
    bool answerLost_ = false;
    bool givenUp_ = false;     // the server gave no answer within the bound: the connection is not used again
    std::chrono::steady_clock::time_point deadline_;  // of the statement being sent
    bool allowReconnect_ = true;
    bool connecting_ = false;  // inside OnConnect's hook
    bool snapshot_ = false;    // a read snapshot runs
    uint64_t snapshotNumber_ = 0;
    std::chrono::steady_clock::time_point snapshotStart_;
    uint64_t generation_ = 0;
    std::function<void(const std::string&)> onConnect_;
    std::unordered_map<std::string, std::string> prepared_;  // SQL text -> statement name
    std::string notices_;                                    // the notices received during the current statement
    struct Deferred {
        bool insert = false;
        std::string table, columns, what;
        std::vector<int64_t> ids;   // deletes
        std::vector<Param> values;  // inserts: each row's columns in turn
        size_t rows = 0;
    };
    std::vector<Deferred> deferred_;  // in the order made
    std::string failure_;             // the text of deferred writes that failed (Failure)
    std::string refusal_;             // the text of the statement that failed the server transaction (Failure)
    int16_t failureStatus_ = kStatusSuccess;
    std::string lostReason_;  // why the connection dropped (Failure)
    struct Positions {
        int64_t next = 0, end = 0, block = 0;
    };
    std::unordered_map<std::string, Positions> positions_;  // by table
};

}  // namespace btrieve
