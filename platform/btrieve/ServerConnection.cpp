#include "platform/btrieve/ServerConnection.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/btrieve/Status.h"

namespace btrieve {
namespace {

// Waits for another client's lock at most this long (as the file back-end's busy timeout), then answers 85.
constexpr const char* kSessionOptions = "-c lock_timeout=5s -c client_min_messages=warning";

std::string FirstLine(const char* text) {
    std::string s = text ? text : "";
    const size_t nl = s.find('\n');
    if (nl != std::string::npos) s.resize(nl);
    return s;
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

int64_t ReadInt64(const PGresult* r, int row, int column) {
    const auto* p = reinterpret_cast<const uint8_t*>(PQgetvalue(r, row, column));
    const int n = PQgetlength(r, row, column);
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
    if (n == 4) return static_cast<int32_t>(v);
    return static_cast<int64_t>(v);
}

ServerConnection::~ServerConnection() { Close(); }

void ServerConnection::Close() {
    if (conn_ && pid_ == ::getpid()) PQfinish(conn_);
    conn_ = nullptr;
    prepared_.clear();
}

int16_t ServerConnection::Ensure(const std::string& what) {
    reconnected_ = false;
    if (conn_ && pid_ != ::getpid()) {
        // A forked child must never talk on (or end) its parent's connection: it leaves it to the parent.
        conn_ = nullptr;
        prepared_.clear();
    }
    if (conn_ && PQstatus(conn_) == CONNECTION_OK) return kStatusSuccess;
    if (conn_ && !allowReconnect_) {
        SetLastErrorText("Database server " + what + ": connection lost: " + FirstLine(PQerrorMessage(conn_)));
        return kStatusRecordManagerInactive;
    }
    Close();
    // Keywords and values apart: the service name is never spliced into a connection string.
    // The server's activity list names the workstation and process behind each connection.
    char host[64] = {};
    ::gethostname(host, sizeof host - 1);
    const std::string application = ("horalis " + std::string(host)).substr(0, 50) + ":" + std::to_string(::getpid());
    const char* keywords[] = {"service", "application_name", "connect_timeout", "options", nullptr};
    const char* values[] = {service_.c_str(), application.c_str(), "10", kSessionOptions, nullptr};
    conn_ = PQconnectdbParams(keywords, values, 0);
    pid_ = ::getpid();
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        SetLastErrorText("Database server " + what +
                         ": cannot connect: " + FirstLine(conn_ ? PQerrorMessage(conn_) : "out of memory"));
        Close();
        return kStatusRecordManagerInactive;
    }
    PQsetNoticeProcessor(conn_, &ServerConnection::Notice, this);
    reconnected_ = true;
    return kStatusSuccess;
}

void ServerConnection::Notice(void* self, const char* message) {
    // "WARNING:  text\n": one line, the severity's padding dropped.
    std::string line = FirstLine(message);
    if (const size_t padding = line.find(":  "); padding != std::string::npos) line.erase(padding + 1, 1);
    std::string& notices = static_cast<ServerConnection*>(self)->notices_;
    notices += (notices.empty() ? "" : "; ") + line;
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
    std::string message = FirstLine(r ? PQresultErrorMessage(r.get()) : PQerrorMessage(conn_));
    if (message.empty()) message = FirstLine(PQerrorMessage(conn_));
    if (status == kStatusRecordManagerInactive) message = "connection lost: " + message;
    if (!notices.empty()) message += " (" + notices + ")";
    SetLastErrorText("Database server " + what + ": " + message);
    return status;
}

int16_t ServerConnection::Run(const std::string& sql, const std::vector<Param>& params, Result& out,
                              const std::string& what) {
    if (int16_t status = Ensure(what)) return status;
    auto it = prepared_.find(sql);
    if (it == prepared_.end()) {
        const std::string name = "h" + std::to_string(prepared_.size() + 1);
        std::vector<Oid> types;
        for (const Param& p : params) types.push_back(p.type);
        Result r(PQprepare(conn_, name.c_str(), sql.c_str(), static_cast<int>(types.size()), types.data()));
        if (int16_t status = Check(r, what)) return status;
        it = prepared_.emplace(sql, name).first;
    }
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    for (const Param& p : params) {
        values.push_back(p.null ? nullptr : p.value.data());
        lengths.push_back(static_cast<int>(p.value.size()));
        formats.push_back(1);
    }
    out.reset(PQexecPrepared(conn_, it->second.c_str(), static_cast<int>(params.size()), values.data(), lengths.data(),
                             formats.data(), 1));
    return Check(out, what);
}

int16_t ServerConnection::Exec(const std::string& sql, Result& out, const std::string& what) {
    if (int16_t status = Ensure(what)) return status;
    out.reset(PQexec(conn_, sql.c_str()));
    return Check(out, what);
}

int16_t ServerConnection::Exec(const std::string& sql, const std::string& what) {
    Result r;
    return Exec(sql, r, what);
}

}  // namespace btrieve
