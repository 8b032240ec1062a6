#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// libpq's own types, kept out of every file that includes this one.
struct pg_conn;
struct pg_result;

namespace backend {

// The parameters of one statement, bound by position ($1, $2...) and sent apart from its SQL.
class PgParams {
  public:
    PgParams& Text(std::string_view text);
    PgParams& Int(std::int64_t value);
    PgParams& Bytes(std::string_view bytes);

  private:
    friend class PgConnection;
    std::vector<std::string> values_;
    std::vector<int> binary_;
};

// The rows a statement answered, read as text.
class PgRows {
  public:
    explicit PgRows(pg_result* result);
    int Count() const;
    std::string Text(int row, int column) const;
    std::int64_t Int(int row, int column) const;
    // A BYTEA column's bytes.
    std::string Bytes(int row, int column) const;

  private:
    struct Clear {
        void operator()(pg_result* result) const;
    };
    std::unique_ptr<pg_result, Clear> result_;
};

// One PostgreSQL connection of the store, UTF-8, statements prepared once. One thread at a
// time.
class PgConnection {
  public:
    // Connects to `url`; throws StoreError, whose message never holds the URL's password.
    explicit PgConnection(const std::string& url);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Runs SQL without parameters (set-up, transactions, several statements); throws StoreError.
    void Exec(const char* sql);
    // Runs the statement of `sql` (a literal: its address is the cache key) with `params`;
    // throws StoreError.
    PgRows Run(const char* sql, const PgParams& params = {});
    // True once the connection to the server is lost: it is not to be used again.
    bool Broken() const;

  private:
    pg_conn* db_ = nullptr;
    std::unordered_map<const char*, std::string> prepared_;
};

// Runs `work` in a transaction of `db`: committed when it returns, undone when it throws.
template <class Work>
void InPgTransaction(PgConnection& db, Work&& work) {
    db.Exec("BEGIN");
    try {
        work();
        db.Exec("COMMIT");
    } catch (...) {
        try {
            db.Exec("ROLLBACK");
        } catch (...) {
            // The first failure is the one worth reporting.
        }
        throw;
    }
}

}  // namespace backend
