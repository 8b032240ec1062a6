#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace backend {

class Query;

// One SQLite connection of the store, set up the same way for the writer and the readers:
// full sync, a busy timeout for other processes on the same file, statements prepared once.
// One thread at a time.
class SqliteConnection {
  public:
    // Opens (creating when `create`) the file; throws StoreError.
    SqliteConnection(const std::string& path, bool create, int busyTimeoutMs);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs SQL without parameters (set-up, transactions); throws StoreError.
    void Exec(const char* sql);
    // The statement of `sql` (a literal: its address is the cache key), prepared on first use.
    Query Prepare(const char* sql);
    // The first column of the first row of a query without parameters (0 or "" for none).
    std::int64_t QueryInt(const char* sql);
    std::string QueryText(const char* sql);
    // False once SQLite has ended a transaction on its own (a full disk, an I/O error).
    bool InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }
    // Throws StoreError with SQLite's message unless `code` is `accepted`.
    void Check(int code, int accepted = SQLITE_OK) const;

  private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    };
    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, std::unique_ptr<sqlite3_stmt, Finalizer>> statements_;
};

// One use of a prepared statement: parameters bound by position (texts by length, so an empty
// text stays a text), rows stepped, and the statement reset when the use ends, so no read
// snapshot outlives it.
class Query {
  public:
    Query(SqliteConnection& db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& Text(int index, std::string_view text);
    Query& Blob(int index, std::string_view bytes);
    Query& Int(int index, std::int64_t value);
    // True for a row, false when done; throws StoreError otherwise.
    bool Step();
    // Steps a statement that returns no rows.
    void Run();
    std::string ColumnText(int column) const;
    std::int64_t ColumnInt(int column) const;

  private:
    SqliteConnection& db_;
    sqlite3_stmt* statement_;
};

}  // namespace backend
