/*
 * Wraps libpq so that failed calls throw StoreError and results free themselves. Exec sends plain
 * SQL; Run prepares a statement on first use and afterwards executes it by name. Both pass the raw
 * result to Checked, which hands it to an owning PgRows or frees it and throws. Parameters go out
 * with a format flag each, and rows come back as text for the PgRows readers to convert.
 */
#include "server/stores/pg_connection.h"

#include <libpq-fe.h>

#include "server/stores/database_url.h"
#include "server/stores/store.h"

namespace backend {

namespace {

std::string Trimmed(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// A statement's failure as the server's log shows it: the database's own line.
[[noreturn]] void Fail(PGresult* result, PGconn* db) {
    // Copied before PQclear, because the message belongs to the result.
    const std::string message = Trimmed(result ? PQresultErrorMessage(result) : PQerrorMessage(db));
    PQclear(result);
    throw StoreError("database: " + (message.empty() ? Trimmed(PQerrorMessage(db)) : message));
}

// The rows of a statement that went through; throws, the result freed, for one that failed.
PgRows Checked(PGresult* result, PGconn* db) {
    const ExecStatusType status = PQresultStatus(result);
    // A null result means libpq could not even send the command or ran out of memory; the reason
    // is then on the connection.
    if (result && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)) return PgRows(result);
    Fail(result, db);
}

}  // namespace

PgParams& PgParams::Text(std::string_view text) {
    values_.emplace_back(text);
    // 0 marks text and 1 binary. Every value needs its flag, since Run passes both arrays to libpq
    // side by side.
    binary_.push_back(0);
    return *this;
}

PgParams& PgParams::Int(std::int64_t value) {
    return Text(std::to_string(value));
}

PgParams& PgParams::Bytes(std::string_view bytes) {
    values_.emplace_back(bytes);
    binary_.push_back(1);
    return *this;
}

void PgRows::Clear::operator()(pg_result* result) const {
    PQclear(result);
}

PgRows::PgRows(pg_result* result) : result_(result) {}

int PgRows::Count() const {
    return PQntuples(result_.get());
}

std::string PgRows::Text(int row, int column) const {
    // A NULL field reads as empty text, which Int cannot parse, so a query must rule NULL out
    // (with COALESCE, say) for a column read by Int.
    return std::string(PQgetvalue(result_.get(), row, column),
                       static_cast<size_t>(PQgetlength(result_.get(), row, column)));
}

std::int64_t PgRows::Int(int row, int column) const {
    return std::stoll(Text(row, column));
}

std::string PgRows::Bytes(int row, int column) const {
    size_t size = 0;
    // Decodes the text form of BYTEA into a buffer of libpq's own, which PQfreemem must release.
    unsigned char* bytes = PQunescapeBytea(
        reinterpret_cast<const unsigned char*>(PQgetvalue(result_.get(), row, column)), &size);
    if (!bytes) throw StoreError("database: a byte string that cannot be read");
    std::string copy(reinterpret_cast<const char*>(bytes), size);
    PQfreemem(bytes);
    return copy;
}

PgConnection::PgConnection(const std::string& url) {
    db_ = PQconnectdb(url.c_str());
    if (!db_) throw StoreError("out of memory");
    if (PQstatus(db_) != CONNECTION_OK) {
        const std::string message = WithoutPassword(Trimmed(PQerrorMessage(db_)), url);
        // A failed connection still has an object to free, and the destructor does not run when
        // the constructor throws.
        PQfinish(db_);
        throw StoreError(message);
    }
    // The library's notices would go to standard error unasked.
    PQsetNoticeProcessor(
        db_, [](void*, const char*) {}, nullptr);
    if (PQsetClientEncoding(db_, "UTF8") != 0) {
        const std::string message = Trimmed(PQerrorMessage(db_));
        PQfinish(db_);
        throw StoreError(message);
    }
}

PgConnection::~PgConnection() {
    PQfinish(db_);
}

void PgConnection::Exec(const char* sql) {
    Checked(PQexec(db_, sql), db_);
}

PgRows PgConnection::Run(const char* sql, const PgParams& params) {
    // Looked up by pointer, not by content: a buffer refilled with other SQL would run the
    // statement prepared earlier.
    auto found = prepared_.find(sql);
    if (found == prepared_.end()) {
        // Names run "s0", "s1" and so on. The entry is added only after the prepare succeeds, so a
        // failed one leaves its name free for the next.
        const std::string name = "s" + std::to_string(prepared_.size());
        Checked(PQprepare(db_, name.c_str(), sql, 0, nullptr), db_);
        found = prepared_.emplace(sql, name).first;
    }
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const std::string& value : params.values_) {
        // Points into params, which outlives the call. libpq ignores the length of a text value
        // and relies on the closing null that std::string provides.
        values.push_back(value.data());
        lengths.push_back(static_cast<int>(value.size()));
    }
    // The last 0 asks for results in text format, which the PgRows readers depend on.
    PGresult* result = PQexecPrepared(db_, found->second.c_str(), static_cast<int>(values.size()),
                                      values.data(), lengths.data(), params.binary_.data(), 0);
    return Checked(result, db_);
}

bool PgConnection::Broken() const {
    // Reads the state libpq last recorded and sends nothing, so a dropped connection shows only
    // after a call has failed on it.
    return PQstatus(db_) != CONNECTION_OK;
}

}  // namespace backend
