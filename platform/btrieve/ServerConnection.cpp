#include "platform/btrieve/ServerConnection.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "platform/btrieve/Status.h"

namespace btrieve {
namespace {

// Waits for another client's lock at most 5 s (as the file back-end's busy timeout), then answers 85. A
// workstation that dies (power, cable) is noticed by both ends within about 40 s: keepalives after 20 s of
// silence, every 5 s, 4 unanswered end the connection, and so does data unacknowledged for 30 s; the server
// then ends the session and frees its locks. A client that stops inside a transaction without dying loses
// the transaction after 5 minutes of silence.
constexpr const char* kSessionOptions =
    "-c lock_timeout=5s -c client_min_messages=warning -c idle_in_transaction_session_timeout=300s "
    "-c tcp_keepalives_idle=20 -c tcp_keepalives_interval=5 -c tcp_keepalives_count=4 -c tcp_user_timeout=30000";
constexpr int kDefaultStatementSeconds = 600;

std::string FirstLine(const char* text) {
    std::string s = text ? text : "";
    const size_t nl = s.find('\n');
    if (nl != std::string::npos) s.resize(nl);
    return s;
}

// libpq's text of a failure as one line in the server's own words: its severity prefixes ("FATAL:  ",
// "ERROR:  ") dropped, runs of blanks made one.
std::string Tidy(const char* text) {
    std::string s = FirstLine(text);
    for (const char* severity : {"FATAL:", "ERROR:", "PANIC:"})
        for (size_t at; (at = s.find(severity)) != std::string::npos;) s.erase(at, std::strlen(severity));
    std::string out;
    for (char c : s) {
        if (c == '\t') c = ' ';
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// A failed result's message: the server's primary text, else libpq's.
std::string ServerWords(const PGresult* r, PGconn* conn) {
    const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    std::string message = Tidy(primary ? primary : (r ? PQresultErrorMessage(r) : nullptr));
    if (message.empty() && conn) message = Tidy(PQerrorMessage(conn));
    return message;
}

// The writes of one deferred statement, for its failure's text: "insert of the record at position 7",
// "deletes of the records at positions 3 to 9" (the positions in the order made).
std::string DeferredWrites(bool insert, const std::vector<int64_t>& positions) {
    const char* kind = insert ? "insert" : "delete";
    if (positions.size() == 1) return std::string(kind) + " of the record at position " + std::to_string(positions[0]);
    return std::string(kind) + "s of the records at positions " + std::to_string(positions.front()) + " to " +
           std::to_string(positions.back());
}

// A statement that changes nothing when it runs twice: a read, a lock of a session that is gone anyway, the
// start of a transaction (which cannot have committed), session settings.
bool Repeatable(const std::string& sql) {
    for (const char* start : {"SELECT ", "BEGIN", "SET ", "RESET "})
        if (sql.compare(0, std::strlen(start), start) == 0) return true;
    return false;
}

uint64_t roundTrips = 0;
uint64_t readEpochs = 0;  // numbers the process's read snapshots, transaction views and bulk loads

// Services whose server left a statement of this process unanswered within the bound (its processes stopped,
// or the network between), until a new connection to it is made: meanwhile no statement goes to the
// service's other connections (each would wait the whole bound again: a rollback, a close, the last reads of
// a program that is ending), and a new connection is tried with the shortest connect timeout; when that fails
// too, none is tried for a pause. So the way from a server that stopped answering to the end of a program takes
// one bound, not one per connection and per close. The calls of the pause say what the try before it met.
struct Unanswered {
    std::chrono::steady_clock::time_point quietUntil;  // no connection is tried before
    std::string answer;                                // what the last try met (ConnectAnswer)
};
std::map<std::string, Unanswered>& UnansweredServices() {
    static auto* services = new std::map<std::string, Unanswered>();
    return *services;
}
constexpr int kQuietSeconds = 10;

// What a failed connection try met, for its text: the server's refusal in its own words (full connection
// slots, a server that is shutting down), a try that waited its whole connect timeout without a word from the
// server, else libpq's reason (nothing listens, no such service). libpq counts the timeout in whole seconds
// and may give up up to a second early.
std::string ConnectAnswer(PGconn* conn, std::chrono::steady_clock::duration took, int timeoutSeconds) {
    const std::string message = conn ? PQerrorMessage(conn) : "out of memory";
    for (size_t line = 0; line < message.size();) {
        const size_t end = std::min(message.find('\n', line), message.size());
        for (const char* severity : {"FATAL:", "ERROR:", "PANIC:"})
            if (const size_t at = message.find(severity, line); at < end)
                return "the server refused the connection: " + Tidy(message.substr(at, end - at).c_str());
        line = end + 1;
    }
    if (took >= std::chrono::seconds(timeoutSeconds - 1))
        return "the server gave no answer within " + std::to_string(timeoutSeconds) + " s";
    return Tidy(message.c_str());
}

int MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
}

}  // namespace

std::string QuoteIdentifier(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

Param Param::Int64(int64_t v) {
    std::string b(8, '\0');
    for (int i = 0; i < 8; ++i) b[i] = static_cast<char>(static_cast<uint64_t>(v) >> (56 - 8 * i));
    return Param{Int8, b};
}

Param Param::Int32(int32_t v) {
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>(static_cast<uint32_t>(v) >> (24 - 8 * i));
    return Param{Int4, b};
}

Param Param::Moment(int64_t microseconds) { return Param{TimestampTz, Int64(microseconds).value}; }

int64_t ReadInt64(const std::string& binary) {
    uint64_t v = 0;
    for (char c : binary) v = (v << 8) | static_cast<uint8_t>(c);
    if (binary.size() == 4) return static_cast<int32_t>(v);
    return static_cast<int64_t>(v);
}

int64_t ReadInt64(const PGresult* r, int row, int column) {
    return ReadInt64(std::string(PQgetvalue(r, row, column), static_cast<size_t>(PQgetlength(r, row, column))));
}

int StatementSeconds() {
    const char* figure = std::getenv("HORALIS_SERVER_TIMEOUT");
    const int seconds = figure ? std::atoi(figure) : 0;
    return seconds > 0 ? seconds : kDefaultStatementSeconds;
}

int WaitSeconds() { return StatementSeconds() + std::min(StatementSeconds(), 30); }

ServerConnection::~ServerConnection() { Close(); }

void ServerConnection::Close() {
    if (conn_ && pid_ == ::getpid()) PQfinish(conn_);
    conn_ = nullptr;
    givenUp_ = false;
    xid_ = 0;
    snapshot_ = false;
    prepared_.clear();
    deferred_.clear();  // their transaction is rolled back with the connection
    positions_.clear();
    failure_.clear();
    refusal_.clear();
    failureStatus_ = kStatusSuccess;
    lostReason_.clear();
    notices_.clear();  // the old connection's farewell is no news once the next one answers
}

void ServerConnection::DeferDelete(const std::string& table, int64_t id, const std::string& what) {
    if (deferred_.empty() || deferred_.back().insert || deferred_.back().table != table)
        deferred_.push_back(Deferred{false, table, "", what, {}, {}, 0});
    deferred_.back().ids.push_back(id);
    ++deferred_.back().rows;
}

void ServerConnection::DeferInsert(const std::string& table, const std::string& columns, std::vector<Param> values,
                                   const std::string& what) {
    // A statement's values are at most 65535: a long run goes out in several.
    constexpr size_t kMostRows = 200;
    if (deferred_.empty() || !deferred_.back().insert || deferred_.back().table != table ||
        deferred_.back().rows == kMostRows)
        deferred_.push_back(Deferred{true, table, columns, what, {}, {}, 0});
    Deferred& d = deferred_.back();
    for (Param& p : values) d.values.push_back(std::move(p));
    ++d.rows;
}

int16_t ServerConnection::ReservePosition(const std::string& table, int64_t& id, const std::string& what) {
    // One position at first, then twice as many each time up to 32: a transaction that inserts one row leaves
    // no gap, one that inserts many draws its positions in few statements.
    constexpr int64_t kMostReserved = 32;
    Positions& p = positions_[table];
    if (p.next == p.end) {
        const int64_t count = std::min(kMostReserved, std::max<int64_t>(1, 2 * p.block));
        Result r;
        const std::vector<Param> params{Param::String(table), Param::Int32(static_cast<int32_t>(count))};
        const int16_t status =
            Once("SELECT nextval(pg_get_serial_sequence($1, 'id')) FROM generate_series(1, $2)", &params, r, what);
        if (status != kStatusSuccess) return status;
        const int n = PQntuples(r.get());
        if (n < 1) return kStatusIoError;
        p.next = ReadInt64(r.get(), 0, 0);
        // The values follow one another (nobody else draws from the sequence while the table is locked); were
        // they not, only the first is taken.
        p.end = ReadInt64(r.get(), n - 1, 0) == p.next + n - 1 ? p.next + n : p.next + 1;
        p.block = count;
    }
    id = p.next++;
    return kStatusSuccess;
}

int16_t ServerConnection::SendDeferred() {
    std::vector<Deferred> deferred = std::move(deferred_);
    deferred_.clear();
    for (const Deferred& d : deferred) {
        Result r;
        int16_t status;
        int64_t done = -1;
        // The failure's text names the writes the statement carried, already answered to their callers.
        std::vector<int64_t> positions = d.ids;
        const size_t perRow = d.insert ? d.values.size() / d.rows : 0;
        for (size_t row = 0; d.insert && row < d.rows; ++row)
            positions.push_back(ReadInt64(d.values[row * perRow].value));  // each row's first value is its id
        const std::string what = d.what + ", " + DeferredWrites(d.insert, positions);
        // Each statement answers its count of rows and the transaction's number (NoteWrite).
        if (d.insert) {
            std::string sql = "WITH i AS (INSERT INTO " + d.table + " " + d.columns + " VALUES ";
            for (size_t row = 0, n = 1; row < d.rows; ++row) {
                sql += row ? ", (" : "(";
                for (size_t c = 0; c < perRow; ++c, ++n) sql += (c ? ", $" : "$") + std::to_string(n);
                sql += ")";
            }
            sql += " RETURNING 1) SELECT count(*), txid_current_if_assigned() FROM i";
            status = OnceUnprepared(sql, d.values, r, what);
        } else {
            // The ids as an array's text form: digits and commas only.
            std::string ids = "{";
            for (int64_t id : d.ids) ids += (ids.size() > 1 ? "," : "") + std::to_string(id);
            ids += "}";
            const std::vector<Param> params{Param::String(ids)};
            status = Once("WITH d AS (DELETE FROM " + d.table +
                              " WHERE id = ANY($1::text::bigint[]) RETURNING id) SELECT count(*), "
                              "txid_current_if_assigned() FROM d",
                          &params, r, what);
        }
        if (status == kStatusSuccess) {
            done = ReadInt64(r.get(), 0, 0);
            NoteWrite(r.get(), 1);
        }
        if (status == kStatusSuccess && done != static_cast<int64_t>(d.rows)) {
            SetLastErrorText("Database server " + what + ": rows this transaction wrote could not be written");
            status = kStatusTransactionError;
        }
        if (status != kStatusSuccess) {
            // The transaction is lost: its later calls answer 36 and its end this status, all with this text.
            givenUp_ = true;
            failure_ = LastErrorText();
            failureStatus_ = status;
            return status;
        }
    }
    return kStatusSuccess;
}

uint64_t ServerConnection::NextReadEpoch() {
    return ++readEpochs;
}

uint64_t ServerConnection::RoundTrips() { return roundTrips; }

bool ServerConnection::Usable() {
    if (conn_ && pid_ != ::getpid()) {
        // A forked child must never talk on (or end) its parent's connection: it leaves it to the parent.
        conn_ = nullptr;
        snapshot_ = false;
        prepared_.clear();
        deferred_.clear();
        positions_.clear();
    }
    // A connection the server ended while it was idle (a restart, an idle cut) has its farewell or its end
    // waiting on the socket: read it now, so that the statement goes to a new connection instead.
    if (conn_ && !givenUp_ && PQstatus(conn_) == CONNECTION_OK && !PQisBusy(conn_)) {
        // Read until nothing more waits: the end of the connection shows only on a read after its farewell.
        for (pollfd p{PQsocket(conn_), POLLIN, 0}; ::poll(&p, 1, 0) == 1 && PQconsumeInput(conn_);)
            PQisBusy(conn_);  // parses what was read
    }
    // A statement sent here would wait the bound again.
    if (!Broken() && UnansweredServices().count(service_)) givenUp_ = true;
    return !Broken();
}

int16_t ServerConnection::Ensure(const std::string& what) {
    if (Usable()) return kStatusSuccess;
    if (conn_ && !allowReconnect_) return Failure(what, false);
    return Connect(what);
}

int16_t ServerConnection::Failure(const std::string& what, bool atEnd) {
    if (!failure_.empty()) {
        SetLastErrorText(failure_);
        if (atEnd || failureStatus_ == kStatusRecordManagerInactive) return failureStatus_;
        return kStatusTransactionError;
    }
    if (!Broken() && TransactionFailed()) {
        SetLastErrorText(refusal_.empty()
                             ? "Database server " + what + ": an earlier statement of the transaction failed"
                             : refusal_);
        return kStatusTransactionError;
    }
    // The reason is kept for the transaction's later calls: the farewell is read only once.
    if (lostReason_.empty())
        lostReason_ = givenUp_ ? "no answer within " + std::to_string(WaitSeconds()) + " s" : LostReason();
    SetLastErrorText("Database server " + what + ": connection lost: " + lostReason_);
    return kStatusRecordManagerInactive;
}

std::string ServerConnection::LostReason() {
    // The server's farewell (a notice received while idle) says more than libpq's "server closed the
    // connection unexpectedly".
    std::string reason = Tidy(notices_.c_str());
    notices_.clear();
    if (reason.empty()) reason = Tidy(conn_ ? PQerrorMessage(conn_) : nullptr);
    return reason;
}

int16_t ServerConnection::Connect(const std::string& what) {
    Close();
    const auto now = std::chrono::steady_clock::now();
    auto unanswered = UnansweredServices().find(service_);
    if (unanswered != UnansweredServices().end() && now < unanswered->second.quietUntil) {
        SetLastErrorText("Database server " + what + ": cannot connect: " + unanswered->second.answer);
        return kStatusRecordManagerInactive;
    }
    // Keywords and values apart: the service name is never spliced into a connection string.
    const std::string application = ApplicationName();
    const std::string options = std::string(kSessionOptions) + " -c statement_timeout=" +
                                std::to_string(StatementSeconds()) + "s";
    // Keepalives and the user timeout as the session's server side has them (kSessionOptions).
    const char* keywords[] = {"service",         "application_name",    "connect_timeout",  "options",
                              "keepalives",      "keepalives_idle",     "keepalives_interval",
                              "keepalives_count", "tcp_user_timeout",   nullptr};
    // A connection waits no longer than a statement would; one to a server that gave no answer is tried with
    // libpq's shortest connect timeout.
    const int connectSeconds = unanswered != UnansweredServices().end() ? 2 : std::min(10, WaitSeconds());
    const std::string connectTimeout = std::to_string(connectSeconds);
    const char* values[] = {service_.c_str(), application.c_str(), connectTimeout.c_str(), options.c_str(), "1", "20",
                            "5",              "4",                 "30000",               nullptr};
    conn_ = PQconnectdbParams(keywords, values, 0);
    pid_ = ::getpid();
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        const auto failed = std::chrono::steady_clock::now();
        const std::string answer = ConnectAnswer(conn_, failed - now, connectSeconds);
        SetLastErrorText("Database server " + what + ": cannot connect: " + answer);
        Close();
        // A server that refuses at once (it is restarting, or not running) is tried again at the next call; one
        // that let the try wait (it gives no answer) is not tried again for a pause.
        if (unanswered != UnansweredServices().end() || failed - now >= std::chrono::seconds(1))
            UnansweredServices()[service_] =
                Unanswered{failed + std::chrono::seconds(std::min(kQuietSeconds, WaitSeconds())), answer};
        return kStatusRecordManagerInactive;
    }
    if (unanswered != UnansweredServices().end()) UnansweredServices().erase(unanswered);
    PQsetNoticeProcessor(conn_, &ServerConnection::Notice, this);
    // Statements are sent and awaited without blocking, so that every wait has its bound.
    PQsetnonblocking(conn_, 1);
    ++generation_;
    if (onConnect_ && !connecting_) {
        connecting_ = true;
        onConnect_(what);
        connecting_ = false;
        if (Broken()) {
            SetLastErrorText("Database server " + what + ": connection lost: " + LostReason());
            return kStatusRecordManagerInactive;
        }
    }
    return kStatusSuccess;
}

std::string ServerConnection::ApplicationName() {
    // The server's activity list names the workstation and process behind each connection.
    char host[64] = {};
    ::gethostname(host, sizeof host - 1);
    return ("horalis " + std::string(host)).substr(0, 50) + ":" + std::to_string(::getpid());
}

int16_t ServerConnection::BeginWriting(const std::string& sql, const std::string& what) {
    Result r;
    const int16_t status = Exec(sql + "; SELECT txid_current()", r, what);
    // The number comes in text form: the statements run without values.
    if (status == kStatusSuccess && PQntuples(r.get()) == 1 && InTransaction())
        xid_ = std::strtoll(PQgetvalue(r.get(), 0, 0), nullptr, 10);
    return status;
}

void ServerConnection::NoteWrite(const PGresult* r, int column) {
    if (xid_ != 0 || !r || !InTransaction() || PQntuples(r) < 1 || PQnfields(r) <= column || PQgetisnull(r, 0, column))
        return;
    xid_ = ReadInt64(r, 0, column);
}

int16_t ServerConnection::Commit(Result& out, const std::string& what) {
    out.reset();
    // A connection that dropped before the COMMIT took its transaction along: a new one would commit nothing.
    if (!Usable()) return Failure(what, true);
    if (!deferred_.empty())
        if (int16_t status = SendDeferred()) return status;
    const int16_t status = Once("COMMIT", nullptr, out, what);
    if (status != kStatusRecordManagerInactive || !Broken() || !answerLost_) return status;
    if (xid_ == 0) {
        // Nothing was written: whatever the server made of the COMMIT, it had nothing to store.
        SetLastErrorText("");
        return kStatusSuccess;
    }
    return ResolveCommit(what);
}

int16_t ServerConnection::ResolveCommit(const std::string& what) {
    const std::string lost = LastErrorText();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(WaitSeconds());
    // "in progress" while the old connection's server process has not got to the COMMIT (it stalled, or
    // waits for a lock or a synchronous standby at the commit); a server that cannot be reached is tried
    // again until the bound. NULL: the server no longer keeps the outcome of so old a transaction.
    ServerConnection asking(service_);
    const std::vector<Param> params{Param::Int64(xid_)};
    std::string outcome, unasked;
    bool forgotten = false;
    for (;;) {
        Result r;
        if (asking.Run("SELECT txid_status($1)", params, r, what) == kStatusSuccess) {
            forgotten = PQntuples(r.get()) == 1 && PQgetisnull(r.get(), 0, 0);
            if (PQntuples(r.get()) == 1 && !forgotten)
                outcome.assign(PQgetvalue(r.get(), 0, 0), static_cast<size_t>(PQgetlength(r.get(), 0, 0)));
            unasked.clear();
        } else {
            unasked = LastErrorText();
        }
        if (outcome == "committed" || outcome == "aborted" || forgotten || std::chrono::steady_clock::now() >= deadline)
            break;
        ::poll(nullptr, 0, 100);
    }
    if (outcome == "committed") {
        SetLastErrorText("");
        return kStatusSuccess;
    }
    if (outcome == "aborted") {
        SetLastErrorText(lost + "; the server did not store the transaction");
        return kStatusRecordManagerInactive;
    }
    // The server's own words after the service's name, when it could not be asked.
    const std::string prefix = "Database server " + what + ": ";
    if (unasked.compare(0, prefix.size(), prefix) == 0) unasked.erase(0, prefix.size());
    const std::string why = !unasked.empty() ? "it could not be asked: " + unasked
                            : forgotten      ? "the server no longer knows the outcome of that transaction"
                                             : "it had not ended it " + std::to_string(WaitSeconds()) + " s later";
    SetLastErrorText(lost + "; whether the server stored the transaction is unknown (" + why +
                     "): it may have stored it");
    return kStatusCommitUnknown;
}

int16_t ServerConnection::SessionStart(int64_t& start, const std::string& what) {
    Result r;
    int16_t status = Run("SELECT backend_start FROM pg_stat_activity WHERE pid = pg_backend_pid()", {}, r, what);
    if (status == kStatusSuccess && (PQntuples(r.get()) != 1 || PQgetisnull(r.get(), 0, 0))) {
        SetLastErrorText("Database server " + what + ": the server does not list the connection's session");
        status = kStatusIoError;
    }
    start = status == kStatusSuccess ? ReadInt64(r.get(), 0, 0) : 0;
    return status;
}

int16_t ServerConnection::EndOwnSession(int pid, int64_t start, bool& ended, const std::string& what) {
    Result r;
    const int16_t status =
        Run("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE pid = $1 AND backend_start = $2 "
            "AND application_name = $3",
            {Param::Int32(pid), Param::Moment(start), Param::String(ApplicationName())}, r, what);
    ended = status == kStatusSuccess && PQntuples(r.get()) == 1 && PQgetvalue(r.get(), 0, 0)[0] == 1;
    return status;
}

void ServerConnection::StartWait() {
    deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(WaitSeconds());
}

bool ServerConnection::Flush() {
    const auto deadline = deadline_;
    for (;;) {
        const int pending = PQflush(conn_);
        if (pending <= 0) return true;  // sent, or failed (the result says why)
        const int left = MillisecondsUntil(deadline);
        if (left <= 0) return false;
        pollfd p{PQsocket(conn_), POLLIN | POLLOUT, 0};
        if (::poll(&p, 1, left) == 0) return false;
        if ((p.revents & POLLIN) && !PQconsumeInput(conn_)) return true;
    }
}

bool ServerConnection::AwaitReady() {
    const auto deadline = deadline_;
    while (PQisBusy(conn_)) {
        const int left = MillisecondsUntil(deadline);
        if (left <= 0) return false;
        pollfd p{PQsocket(conn_), POLLIN, 0};
        const int ready = ::poll(&p, 1, left);
        if (ready == 0) return false;
        if (ready < 0 && errno == EINTR) continue;
        if (!PQconsumeInput(conn_)) break;  // the connection failed: PQgetResult says so
    }
    return true;
}

bool ServerConnection::Await(Result& out) {
    if (!AwaitReady()) return false;
    // As PQexec: the last result, but an error stays (the server skips the statements after it).
    out.reset();
    while (PGresult* r = PQgetResult(conn_)) {
        if (out && PQresultStatus(out.get()) == PGRES_FATAL_ERROR)
            PQclear(r);
        else
            out.reset(r);
    }
    return true;
}

int16_t ServerConnection::GiveUp(const std::string& what) {
    givenUp_ = true;
    UnansweredServices().emplace(service_, Unanswered{});
    SetLastErrorText("Database server " + what + ": connection lost: no answer within " +
                     std::to_string(WaitSeconds()) + " s");
    return kStatusRecordManagerInactive;
}

int16_t ServerConnection::Status(const PGresult* r) const {
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK || !r) return kStatusRecordManagerInactive;
    const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    const std::string s = state ? state : "";
    if (s == "23505") return kStatusDuplicateKey;
    if (s == "55P03" || s == "40P01" || s == "40001" || s == "57014") return kStatusFileLocked;
    if (s == "42P01" || s == "3F000") return kStatusFileNotFound;
    if (s == "25P02") return kStatusTransactionError;
    if (s == "53100") return kStatusDiskFull;
    if (s == "42501") return kStatusAccessDenied;
    if (s.compare(0, 2, "08") == 0 || s.compare(0, 3, "57P") == 0) return kStatusRecordManagerInactive;
    return kStatusIoError;
}

void ServerConnection::Notice(void* self, const char* message) {
    // "WARNING:  text\n": one line, the severity's padding dropped.
    std::string line = FirstLine(message);
    if (const size_t padding = line.find(":  "); padding != std::string::npos) line.erase(padding + 1, 1);
    std::string& notices = static_cast<ServerConnection*>(self)->notices_;
    notices += (notices.empty() ? "" : "; ") + line;
}

// A notice the statement received (the server's warning before it ends the connection, say) joins the
// failure's text; after a statement that worked it goes to standard error as one line naming the service.
int16_t ServerConnection::Check(Result& r, const std::string& what) {
    std::string notices;
    notices.swap(notices_);
    const ExecStatusType st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) {
        if (!notices.empty()) std::fprintf(stderr, "Database server %s: %s\n", what.c_str(), notices.c_str());
        return kStatusSuccess;
    }
    const int16_t status = Status(r.get());
    std::string message = ServerWords(r.get(), conn_);
    if (status == kStatusRecordManagerInactive) message = "connection lost: " + message;
    if (!notices.empty()) message += " (" + Tidy(notices.c_str()) + ")";
    SetLastErrorText("Database server " + what + ": " + message);
    // The server transaction cannot go on after this: its later calls say why (Failure).
    if (TransactionFailed()) refusal_ = LastErrorText();
    return status;
}

namespace {

// A statement's parameters as libpq takes them: every value in binary form, a null as no value.
struct BinaryParams {
    explicit BinaryParams(const std::vector<Param>& params) {
        for (const Param& p : params) {
            types.push_back(p.type);
            values.push_back(p.null ? nullptr : p.value.data());
            lengths.push_back(static_cast<int>(p.value.size()));
            formats.push_back(1);
        }
    }
    int Count() const { return static_cast<int>(types.size()); }

    std::vector<Oid> types;
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
};

}  // namespace

int16_t ServerConnection::Once(const std::string& sql, const std::vector<Param>* params, Result& out,
                               const std::string& what) {
    out.reset();
    if (!deferred_.empty())
        if (int16_t status = SendDeferred()) return status;
    ++roundTrips;
    answerLost_ = false;
    if (!InTransaction()) xid_ = 0;  // a statement outside a transaction ends any number noted
    StartWait();                     // one bound for the statement, its preparation included
    if (!params) {
        if (!PQsendQuery(conn_, sql.c_str())) return Check(out, what);
        return Answer(out, what);
    }
    const std::string* name = nullptr;
    if (int16_t status = Prepare(sql, *params, out, what, name)) return status;
    const BinaryParams sent(*params);
    if (!PQsendQueryPrepared(conn_, name->c_str(), sent.Count(), sent.values.data(), sent.lengths.data(),
                             sent.formats.data(), 1))
        return Check(out, what);
    return Answer(out, what);
}

int16_t ServerConnection::Prepare(const std::string& sql, const std::vector<Param>& params, Result& out,
                                  const std::string& what, const std::string*& name) {
    auto it = prepared_.find(sql);
    if (it == prepared_.end()) {
        const std::string made = "h" + std::to_string(prepared_.size() + 1);
        const BinaryParams declared(params);
        if (!PQsendPrepare(conn_, made.c_str(), sql.c_str(), declared.Count(), declared.types.data()))
            return Check(out, what);
        ++roundTrips;
        if (!Flush() || !Await(out)) return GiveUp(what);
        if (int16_t status = Check(out, what)) return status;
        it = prepared_.emplace(sql, made).first;
    }
    name = &it->second;
    return kStatusSuccess;
}

int16_t ServerConnection::BeginWith(const std::string& sql, const std::vector<Param>& params, Result& out,
                                    const std::string& what, int column) {
    if (int16_t status = Ensure(what)) return status;
    EndSnapshot();
    if (InTransaction()) return kStatusTransactionActive;
    out.reset();
    ++roundTrips;
    answerLost_ = false;
    xid_ = 0;
    StartWait();  // one bound for the statement, its preparation included
    const std::string* name = nullptr;
    if (int16_t status = Prepare(sql, params, out, what, name)) return status;
    // BEGIN and the statement go out together, then a sync point: the answers come back together.
    const BinaryParams sent(params);
    if (!PQenterPipelineMode(conn_)) return Check(out, what);
    if (!PQsendQueryParams(conn_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 1) ||
        !PQsendQueryPrepared(conn_, name->c_str(), sent.Count(), sent.values.data(), sent.lengths.data(),
                             sent.formats.data(), 1) ||
        !PQpipelineSync(conn_)) {
        // Nothing was sent (libpq refused the connection's state): the connection is not used again.
        Check(out, what);
        givenUp_ = true;
        return kStatusRecordManagerInactive;
    }
    Result begun;
    if (!Flush() || !Await(begun) || !Await(out) || !AwaitReady()) {
        answerLost_ = true;
        return GiveUp(what);
    }
    Result sync(PQgetResult(conn_));  // the sync point's
    PQexitPipelineMode(conn_);
    // A BEGIN that failed leaves the statement aborted unrun: the BEGIN's failure answers.
    if (PQresultStatus(begun.get()) != PGRES_COMMAND_OK) out = std::move(begun);
    const int16_t status = Check(out, what);
    if (status == kStatusRecordManagerInactive && Broken()) answerLost_ = true;
    if (status == kStatusSuccess) NoteWrite(out.get(), column);
    return status;
}

int16_t ServerConnection::Answer(Result& out, const std::string& what) {
    if (!Flush() || !Await(out)) {
        answerLost_ = true;
        return GiveUp(what);
    }
    const int16_t status = Check(out, what);
    // A connection that ended while the statement ran leaves it open whether the server did it: even its
    // farewell may come after a commit (an immediate shutdown, a crash of another server process).
    if (status == kStatusRecordManagerInactive && Broken()) answerLost_ = true;
    return status;
}

int16_t ServerConnection::OnceUnprepared(const std::string& sql, const std::vector<Param>& params, Result& out,
                                         const std::string& what) {
    out.reset();
    ++roundTrips;
    answerLost_ = false;
    StartWait();
    const BinaryParams sent(params);
    if (!PQsendQueryParams(conn_, sql.c_str(), sent.Count(), sent.types.data(), sent.values.data(), sent.lengths.data(),
                           sent.formats.data(), 1))
        return Check(out, what);
    return Answer(out, what);
}

int16_t ServerConnection::CopyIn(const std::string& sql, const std::function<bool(std::string& chunk)>& next,
                                 const std::string& what) {
    if (int16_t status = Ensure(what)) return status;
    Result out;
    StartWait();
    if (!PQsendQuery(conn_, sql.c_str())) return Check(out, what);
    if (!Flush() || !AwaitReady()) return GiveUp(what);
    out.reset(PQgetResult(conn_));
    if (!out || PQresultStatus(out.get()) != PGRES_COPY_IN) {
        // Refused before any data (no such table, a failed transaction): the error and the end of the results.
        Result rest;
        if (!Await(rest)) return GiveUp(what);
        return Check(out, what);
    }
    // The data go out chunk by chunk, each sent before the next is made, so that no more than one chunk waits
    // in memory. An error the server raises meanwhile ends the copy on its side; libpq then refuses more data,
    // and the error is read below.
    std::string chunk;
    bool more = true;
    bool accepted = true;
    while (more && accepted) {
        chunk.clear();
        more = next(chunk);
        if (chunk.empty()) continue;
        int rc;
        while ((rc = PQputCopyData(conn_, chunk.data(), static_cast<int>(chunk.size()))) == 0)
            if (!Flush()) return GiveUp(what);
        accepted = rc > 0;
        if (accepted && !Flush()) return GiveUp(what);
    }
    // Data refused while the copy still runs on our side ends it as failed, so that no part of it is kept.
    int rc;
    while ((rc = PQputCopyEnd(conn_, accepted ? nullptr : "the data could not be sent")) == 0)
        if (!Flush()) return GiveUp(what);
    if (rc > 0 && !Flush()) return GiveUp(what);
    if (!Await(out)) return GiveUp(what);
    return Check(out, what);
}

int16_t ServerConnection::Run(const std::string& sql, const std::vector<Param>& params, Result& out,
                              const std::string& what, const std::function<int16_t()>& ready) {
    for (int attempt = 0;; ++attempt) {
        if (int16_t status = Ensure(what)) return status;
        if (ready)
            if (int16_t status = ready()) return status;
        EndSnapshot();
        const bool idle = !InTransaction();
        const int16_t status = Once(sql, &params, out, what);
        if (status != kStatusRecordManagerInactive || attempt > 0 || !idle || givenUp_ || !allowReconnect_ ||
            !Repeatable(sql))
            return status;
    }
}

int16_t ServerConnection::Read(const std::string& sql, const std::vector<Param>& params, Result& out,
                               const std::string& what, const std::function<int16_t()>& ready) {
    for (int attempt = 0;; ++attempt) {
        if (int16_t status = Ensure(what)) return status;
        if (ready)
            if (int16_t status = ready()) return status;
        const bool again = !InTransaction() || InSnapshot();
        const int16_t status = Once(sql, &params, out, what);
        // A failed statement leaves the server transaction unusable: the snapshot ends with it.
        if (status != kStatusSuccess && snapshot_ && TransactionFailed()) EndSnapshot();
        if (status != kStatusRecordManagerInactive || attempt > 0 || !again || givenUp_ || !allowReconnect_)
            return status;
    }
}

int16_t ServerConnection::BeginSnapshot(const std::string& what, std::chrono::milliseconds idleLimit) {
    if (int16_t status = Ensure(what)) return status;
    if (InTransaction()) return snapshot_ ? kStatusSuccess : kStatusTransactionActive;
    Result r;
    const int16_t status = Once(
        "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY; SET LOCAL "
        "idle_in_transaction_session_timeout = " +
            std::to_string(idleLimit.count()),
        nullptr, r, what);
    if (status != kStatusSuccess) return status;
    snapshot_ = true;
    snapshotNumber_ = NextReadEpoch();
    snapshotStart_ = std::chrono::steady_clock::now();
    return kStatusSuccess;
}

void ServerConnection::EndSnapshot() {
    if (!std::exchange(snapshot_, false) || Broken() || !InTransaction()) return;
    // A server that left another statement unanswered gets none: the connection's end lets go of it.
    if (UnansweredServices().count(service_)) {
        givenUp_ = true;
        return;
    }
    // Nothing was written in it: the end only lets go of the snapshot. A failure here (a connection that
    // dropped) is the next statement's to tell.
    ++roundTrips;
    StartWait();
    Result r;
    if (PQsendQuery(conn_, "ROLLBACK") && (!Flush() || !Await(r))) givenUp_ = true;
    notices_.clear();
}

int16_t ServerConnection::Exec(const std::string& sql, Result& out, const std::string& what) {
    for (int attempt = 0;; ++attempt) {
        if (int16_t status = Ensure(what)) return status;
        EndSnapshot();
        const bool idle = !InTransaction();
        const int16_t status = Once(sql, nullptr, out, what);
        if (status != kStatusRecordManagerInactive || attempt > 0 || !idle || givenUp_ || !allowReconnect_ ||
            !Repeatable(sql))
            return status;
    }
}

int16_t ServerConnection::Exec(const std::string& sql, const std::string& what) {
    Result r;
    return Exec(sql, r, what);
}

}  // namespace btrieve
