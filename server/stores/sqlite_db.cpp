/*
 * Wraps SQLite's C interface so that a failed call surfaces as a StoreError and SQL is compiled
 * once per connection. A connection owns the handle and a cache of compiled statements; Prepare
 * lends one of them to a Query, which binds, steps and reads it and resets it when destroyed. A
 * Query must therefore end before its connection does, and two live Queries from the same literal
 * would share one statement and disturb each other.
 */
#include "server/stores/sqlite_db.h"

#include "server/stores/store.h"

namespace backend {

SqliteConnection::SqliteConnection(const std::string& path, bool create, int busyTimeoutMs) {
    // NOMUTEX switches off SQLite's own lock on the connection, so callers must keep it to one
    // thread at a time.
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    const int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed.
        // The message is copied first, because closing frees it.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError(message);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    try {
        Exec("PRAGMA synchronous=FULL");
    } catch (...) {
        // No destructor runs for an object whose constructor threw.
        sqlite3_close(db_);
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    // sqlite3_close refuses while prepared statements remain, and members are destroyed only after
    // this body, so the cache is emptied by hand.
    statements_.clear();
    sqlite3_close(db_);
}

void SqliteConnection::Check(int code, int accepted) const {
    if (code == accepted) return;
    throw StoreError(std::string("database: ") + sqlite3_errmsg(db_));
}

void SqliteConnection::Exec(const char* sql) {
    Check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr));
}

Query SqliteConnection::Prepare(const char* sql) {
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        sqlite3_stmt* raw = nullptr;
        // A failure throws before anything enters the cache, so a later call compiles the SQL
        // afresh.
        Check(sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr));
        found = statements_.emplace(sql, raw).first;
    }
    return Query(*this, found->second.get());
}

std::int64_t SqliteConnection::QueryInt(const char* sql) {
    Query query = Prepare(sql);
    return query.Step() ? query.ColumnInt(0) : 0;
}

std::string SqliteConnection::QueryText(const char* sql) {
    Query query = Prepare(sql);
    return query.Step() ? query.ColumnText(0) : std::string();
}

Query::~Query() {
    // The result of the reset is ignored: it only repeats a failure that Step has already thrown.
    // A reset keeps the bindings, so they are cleared separately.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

Query& Query::Text(int index, std::string_view text) {
    // A null pointer would bind SQL NULL, so empty text passes "" instead. SQLITE_TRANSIENT makes
    // SQLite copy the bytes, so the caller's buffer need not last until Step.
    db_.Check(sqlite3_bind_text64(statement_, index, text.empty() ? "" : text.data(), text.size(),
                                  SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

Query& Query::Blob(int index, std::string_view bytes) {
    db_.Check(sqlite3_bind_blob64(statement_, index, bytes.empty() ? "" : bytes.data(),
                                  bytes.size(), SQLITE_TRANSIENT));
    return *this;
}

Query& Query::Int(int index, std::int64_t value) {
    db_.Check(sqlite3_bind_int64(statement_, index, value));
    return *this;
}

bool Query::Step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    db_.Check(code, SQLITE_DONE);
    return false;
}

void Query::Run() {
    while (Step()) {
    }
}

std::string Query::ColumnText(int column) const {
    // The text is fetched before its size, since fetching may convert the value and change its
    // length.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    const auto size = static_cast<size_t>(sqlite3_column_bytes(statement_, column));
    return text ? std::string(text, size) : std::string();
}

std::int64_t Query::ColumnInt(int column) const {
    return sqlite3_column_int64(statement_, column);
}

}  // namespace backend
