/*
 * Keeps keyed texts and integers in one table of an SQLite file, and falls back to an in-memory
 * database when no file can be used. The constructor opens and checks the file, moves it aside if
 * it isn't a store, and otherwise settles on memory. After that, calls share one connection and a
 * set of prepared statements held in Impl: each binds its parameters, steps, and resets on return.
 * A null connection goes with null statements, so calls then give their defaults or false.
 * Failures pass through Report, which keeps the database's message before handing on the line.
 */
#include "platform/prefs/sqlite_prefs_store.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <limits>
#include <string>
#include <system_error>

#include "platform/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Marks our files apart from any other SQLite database ("OrPf").
constexpr std::int64_t kApplicationId = 0x4F725066;
// Kept in the file's user_version. A file with our application id but another number is treated as
// not a store and moved aside, so changing this constant without adding a conversion makes
// existing stores start empty.
constexpr std::int64_t kLayoutVersion = 1;
// Pause between tries at switching on the write-ahead log; the busy timeout bounds the sum of
// these pauses.
constexpr int kLockRetryMs = 5;

// The value column has no declared type, so SQLite keeps a text a text and an integer an
// integer: the stored type is the key's type.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Resets the statement when the call is done with it, so no read snapshot outlives the call.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    // The result is ignored: reset repeats the error of the last step, which the caller has
    // already seen.
    ~StatementUse() { sqlite3_reset(statement_); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

  private:
    sqlite3_stmt* statement_;
};

// SQLITE_STATIC means SQLite does not copy the bytes, so `text` must live until the statement has
// been stepped and reset. A reset keeps the old bindings, whose bytes may be gone by then, so
// every use must bind its parameters again before stepping.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty text must stay an empty text.
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                               SQLITE_STATIC, SQLITE_UTF8);
}

bool MeansNotAStore(int code) {
    // Extended codes carry the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff is
    // 11, SQLITE_CORRUPT.
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// Keys go into log lines; a runaway one is cut.
std::string Quoted(std::string_view key) {
    // A 70-byte key shows its first 64 bytes and "..."; one of exactly 64 bytes is shown whole.
    constexpr size_t kShown = 64;
    std::string text = "\"";
    text += key.substr(0, kShown);
    if (key.size() > kShown) text += "...";
    return text + "\"";
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    // Sixteen characters for a four-digit year, with no colon or slash, so the stamp can be part
    // of a file name.
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

fs::path WithSuffix(fs::path path, std::string_view suffix) {
    // `+=` appends to the name itself, where `/=` would start a new path component: "prefs.db"
    // with "-wal" gives "prefs.db-wal".
    path += std::string(suffix);
    return path;
}

// Moves `file` to a free timestamped name beside it and returns that name. Its journal files
// go with it: a stale write-ahead log must never be replayed into the new store.
fs::path MoveAside(const fs::path& file, std::error_code& error) {
    // Taken once, so the tries differ only in their number: ".bad-" and the stamp first, then the
    // same with "-2", "-3" and so on.
    const std::string stamp = UtcStamp();
    fs::path aside;
    for (int n = 1;; ++n) {
        std::string suffix = ".bad-";
        suffix += stamp;
        if (n > 1) {
            suffix += '-';
            suffix += std::to_string(n);
        }
        aside = WithSuffix(file, suffix);
        if (!fs::exists(aside, error) && !error) break;
        // An unreadable directory also makes exists() return false, so the error is looked at
        // separately; the loop would otherwise not end. Callers must test `error`, as the returned
        // path is empty on failure.
        if (error) return {};
    }
    fs::rename(file, aside, error);
    if (error) return {};
    for (const char* suffix : {"-wal", "-journal"}) {
        const fs::path journal = WithSuffix(file, suffix);
        if (!fs::exists(journal, error)) continue;
        // SQLite finds a journal by the name of its database, so it takes the new name of the main
        // file plus its own suffix. That keeps the set that was moved aside usable together.
        fs::rename(journal, WithSuffix(aside, suffix), error);
        // A journal that cannot follow is deleted instead. A successful remove clears `error`, so
        // the next line gives up only when both ways failed and the journal still lies beside the
        // new store's name.
        if (error) fs::remove(journal, error);
        if (error) return {};
    }
    // The shared-memory file is only an index that SQLite rebuilds from the log, so it isn't kept.
    // Removing a file that is not there is no error.
    fs::remove(WithSuffix(file, "-shm"), error);
    return error ? fs::path() : aside;
}

}  // namespace

// The connection, its statements and the failure state. Open leaves whatever it managed to open in
// place when it fails; the caller has to Close before opening again.
struct SqlitePrefsStore::Impl {
    // Empty: a file with no layout yet, while the layout is only checked.
    enum class Outcome { Ready, Empty, NotAStore, Failed };
    // How an opening step ended. `reason` is text for the log and stays empty for Ready and Empty.
    struct Attempt {
        Outcome outcome;
        std::string reason;
    };

    sqlite3* db = nullptr;
    Statement select, exists, upsert, copy, remove, removeAll;
    std::function<void(const std::string&)> failureSink;
    // Mutable because const reads report failures too. A later success does not clear it.
    mutable std::string lastFailure;
    // Set only once the file has opened as a store; empty means memory, and IsPersistent relies on
    // that.
    fs::path file;
    // Used twice: as SQLite's own busy timeout and as the limit of the retry loop around
    // journal_mode.
    int busyTimeoutMs = kDefaultBusyTimeoutMs;

    ~Impl() { Close(); }

    // Statements go before the connection: sqlite3_close refuses with SQLITE_BUSY while any is
    // left unfinalized. Calling it again does no harm, as everything is null by then.
    void Close() {
        select.reset();
        exists.reset();
        upsert.reset();
        copy.reset();
        remove.reset();
        removeAll.reset();
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    // The message belongs to the latest call on the connection, so it must be read before a
    // ROLLBACK or a Close. Without a connection the only cause is that SQLite could not allocate
    // one.
    std::string Message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    // Sorts an error by what may be done about it: NotAStore lets the constructor move the file
    // aside, while Failed (locked, no permission, disk trouble) must leave it where it is.
    Attempt FromCode(int code) const {
        return {MeansNotAStore(code) ? Outcome::NotAStore : Outcome::Failed, Message()};
    }

    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // Runs a statement and hands its first row to `read`.
    template <class Read>
    int QueryRow(const char* sql, Read read) {
        sqlite3_stmt* raw = nullptr;
        int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
        Statement statement(raw);
        if (code != SQLITE_OK) return code;
        code = sqlite3_step(raw);
        // A query without a row counts as an error, so SQLITE_OK guarantees that `read` has run.
        // `read` must copy what it needs, because the statement is finalized on return.
        if (code != SQLITE_ROW) return code == SQLITE_DONE ? SQLITE_ERROR : code;
        read(raw);
        return SQLITE_OK;
    }
    int QueryText(const char* sql, std::string& text) {
        return QueryRow(sql, [&](sqlite3_stmt* row) {
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
            text = value ? value : "";
        });
    }

    // Opens, checks, creates the layout if needed, prepares the statements and then turns on the
    // log, in that order. `persistent` is false for the memory database, which cannot use a
    // write-ahead log.
    Attempt Open(const std::string& name, bool persistent) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        // SQLite opens lazily: a file that is no database usually passes here and shows up as
        // SQLITE_NOTADB in one of the statements below. A failed open can still leave a handle,
        // which Close releases.
        int code = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
        if (code != SQLITE_OK) return FromCode(code);
        // Codes may be extended from here on, which is why comparisons with a primary code mask
        // with 0xff first.
        sqlite3_extended_result_codes(db, 1);
        // Set ahead of the first statement, so that the checks and BEGIN IMMEDIATE wait for
        // another process too.
        sqlite3_busy_timeout(db, busyTimeoutMs);
        if ((code = Exec("PRAGMA synchronous=FULL")) != SQLITE_OK) return FromCode(code);

        // Read-only checks come first, so a foreign file is moved aside as it was found.
        std::string check;
        // The 1 stops the check at the first problem found; a sound database gives the single row
        // "ok".
        if ((code = QueryText("PRAGMA quick_check(1)", check)) != SQLITE_OK) return FromCode(code);
        if (check != "ok") return {Outcome::NotAStore, "damaged: " + check};

        // A store that has its layout opens without the write lock, so another program
        // holding that lock (readers go on beside it in the write-ahead log) holds up no
        // frame. Only an empty file takes the lock: of two processes creating a new store,
        // one creates and the other waits for that one transaction.
        Attempt layout = CheckOrCreateLayout(false);
        if (layout.outcome == Outcome::Empty) {
            if ((code = Exec("BEGIN IMMEDIATE")) != SQLITE_OK) return FromCode(code);
            // Looks again under the lock. Another process may have created the layout between the
            // first look and BEGIN; then this returns Ready without creating anything, and the
            // commit is an empty one.
            layout = CheckOrCreateLayout(true);
            if (layout.outcome == Outcome::Ready && (code = Exec("COMMIT")) != SQLITE_OK)
                layout = FromCode(code);
            // Also covers a failed COMMIT, which can leave the transaction open. The reason is
            // already copied into `layout`, so the rollback can't overwrite it.
            if (layout.outcome != Outcome::Ready) Exec("ROLLBACK");
        }
        if (layout.outcome != Outcome::Ready) return layout;

        // Before the log is switched on: a layout that fails here leaves the file as found.
        if (Attempt prepared = PrepareStatements(); prepared.outcome != Outcome::Ready)
            return prepared;
        if (persistent) {
            std::string mode;
            // Turning the log on upgrades a read lock, and there SQLite returns busy at once
            // instead of waiting (two processes creating the store meet here).
            for (int waited = 0;; waited += kLockRetryMs) {
                // With 5000 ms and 5 ms pauses this tries up to 1001 times with 1000 sleeps
                // between. Only the sleeps are counted, not the time spent in the query.
                code = QueryText("PRAGMA journal_mode=WAL", mode);
                if ((code & 0xff) != SQLITE_BUSY || waited >= busyTimeoutMs) break;
                sqlite3_sleep(kLockRetryMs);
            }
            if (code != SQLITE_OK) return FromCode(code);
            if (mode != "wal") return {Outcome::Failed, "no write-ahead log here (" + mode + ")"};
        }
        return {Outcome::Ready, {}};
    }

    // Ready for a file with our layout; an empty file gets the layout when `create` is set,
    // and is Empty otherwise.
    Attempt CheckOrCreateLayout(bool create) {
        // One statement, so one snapshot: read one by one, the marks of a file another
        // process is creating could come from before its commit and the table from after,
        // which would look like a database of something else.
        std::int64_t applicationId = 0, version = 0, objects = 0;
        int code = QueryRow(
            "SELECT application_id, user_version, (SELECT count(*) FROM sqlite_schema) "
            "FROM pragma_application_id, pragma_user_version",
            [&](sqlite3_stmt* row) {
                applicationId = sqlite3_column_int64(row, 0);
                version = sqlite3_column_int64(row, 1);
                objects = sqlite3_column_int64(row, 2);
            });
        if (code != SQLITE_OK) return FromCode(code);

        // All three must be zero. A foreign database with tables but no marks, say 0, 0 and 3
        // objects, falls through to the id check and is NotAStore.
        if (applicationId == 0 && version == 0 && objects == 0) {
            if (!create) return {Outcome::Empty, {}};
            const std::string create = std::string(kCreateTable) +
                                       ";PRAGMA application_id=" + std::to_string(kApplicationId) +
                                       ";PRAGMA user_version=" + std::to_string(kLayoutVersion);
            // Runs inside the caller's transaction, so the table and both marks appear to other
            // processes together or not at all.
            if ((code = Exec(create.c_str())) != SQLITE_OK) return FromCode(code);
            return {Outcome::Ready, {}};
        }
        // The id comes before the version, since a version number means nothing in another
        // program's file.
        if (applicationId != kApplicationId)
            return {Outcome::NotAStore, "a database of something else"};
        if (version != kLayoutVersion)
            return {Outcome::NotAStore, "unknown layout version " + std::to_string(version)};
        return {Outcome::Ready, {}};
    }

    // Compiling the statements also proves that the table and its columns exist, which the marks
    // alone do not.
    Attempt PrepareStatements() {
        struct Entry {
            Statement* statement;
            const char* sql;
        };
        // `copy` carries the value from row to row within SQLite, so its type and bytes stay as
        // they are. Its WHERE also keeps the parser from taking ON CONFLICT for a join condition
        // of the SELECT.
        const Entry entries[] = {
            {&select, "SELECT value FROM prefs WHERE key = ?1"},
            {&exists, "SELECT 1 FROM prefs WHERE key = ?1"},
            {&upsert,
             "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
             "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
            {&copy,
             "INSERT INTO prefs(key, value) SELECT ?2, value FROM prefs WHERE key = ?1 "
             "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
            {&remove, "DELETE FROM prefs WHERE key = ?1"},
            {&removeAll, "DELETE FROM prefs"},
        };
        for (const Entry& entry : entries) {
            sqlite3_stmt* raw = nullptr;
            const int code =
                sqlite3_prepare_v3(db, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
            // Stored before the code is checked; on an error `raw` is null and the slot ends up
            // empty.
            entry.statement->reset(raw);
            // A missing table or column: a layout of the right version that is not ours.
            if ((code & 0xff) == SQLITE_ERROR) return {Outcome::NotAStore, Message()};
            if (code != SQLITE_OK) return FromCode(code);
        }
        return {Outcome::Ready, {}};
    }

    // The last resort, after which IsPersistent is false. If even the memory database fails, Close
    // leaves everything null, and reads give fallbacks while writes return false.
    void UseMemory(const std::string& why) {
        Close();
        file.clear();
        Log::Error("prefs: " + why + "; settings are kept for this run only");
        if (Open(":memory:", false).outcome != Outcome::Ready) Close();
    }

    // Takes the message first, before the sink runs code of its own. Call it while the failed call
    // is still the latest one on the connection.
    void Report(const std::string& line) const {
        lastFailure = Message();
        if (failureSink)
            failureSink(line);
        else
            Log::Error(line);
    }

    void ReportFailure(const char* what, std::string_view key) const {
        Report(std::string("prefs: could not ") + what + " " + Quoted(key) + ": " + Message());
    }

    // Runs a prepared write whose parameters are bound; true once committed.
    bool Commit(sqlite3_stmt* statement, int bindCode, const char* what, std::string_view key) {
        // `bindCode` lets callers pass on the result of binding unchecked; a statement with a
        // failed binding is never stepped.
        if (bindCode != SQLITE_OK) {
            ReportFailure(what, key);
            return false;
        }
        // Outside an explicit transaction SQLite commits as the statement finishes, so SQLITE_DONE
        // means the write is durable. Writes inside UpdateText's transaction use Step instead.
        if (sqlite3_step(statement) == SQLITE_DONE) return true;
        ReportFailure(what, key);
        return false;
    }

    // Runs a prepared write on one or two keys; true once stepped to the end.
    bool Step(sqlite3_stmt* statement, std::string_view first, std::string_view second) {
        if (!statement) return false;
        StatementUse use(statement);
        int code = BindText(statement, 1, first);
        if (code == SQLITE_OK) code = BindText(statement, 2, second);
        return code == SQLITE_OK && sqlite3_step(statement) == SQLITE_DONE;
    }

    // A non-null `number` makes the value an integer and `text` is ignored; otherwise `text` is
    // stored, even when empty.
    bool Store(std::string_view key, std::string_view text, const std::int32_t* number) {
        sqlite3_stmt* statement = upsert.get();
        if (!statement) return false;
        StatementUse use(statement);
        int code = BindText(statement, 1, key);
        if (code == SQLITE_OK)
            code = number ? sqlite3_bind_int(statement, 2, *number) : BindText(statement, 2, text);
        return Commit(statement, code, "store", key);
    }
};

namespace {

// Copies a column out before the statement is reset, since SQLite's pointers do not outlive the
// row.
StoredValue ColumnValue(sqlite3_stmt* row, int index) {
    auto bytes = [&](const void* data) {
        // The size is asked for after the caller's column_text or column_blob call, so it is that
        // of the converted form: the integer 42 becomes "42" with size 2.
        const auto size = static_cast<size_t>(sqlite3_column_bytes(row, index));
        return data ? std::string(static_cast<const char*>(data), size) : std::string();
    };
    // The type first: reading the bytes may convert the value.
    switch (sqlite3_column_type(row, index)) {
        case SQLITE_INTEGER:
            return {StoredValue::Type::Integer, bytes(sqlite3_column_text(row, index))};
        case SQLITE_FLOAT:
            return {StoredValue::Type::Real, bytes(sqlite3_column_text(row, index))};
        case SQLITE_BLOB:
            // SQLite gives a null pointer for a blob of length zero; the result is then empty
            // bytes, still of type Blob.
            return {StoredValue::Type::Blob, bytes(sqlite3_column_blob(row, index))};
        case SQLITE_NULL:
            return {StoredValue::Type::Null, {}};
        default:
            return {StoredValue::Type::Text, bytes(sqlite3_column_text(row, index))};
    }
}

}  // namespace

SqlitePrefsStore::SqlitePrefsStore(const fs::path& dataDir, int busyTimeoutMs)
    : impl_(std::make_unique<Impl>()) {
    using Outcome = Impl::Outcome;
    impl_->busyTimeoutMs = busyTimeoutMs;
    const fs::path file = dataDir / kFileName;

    std::error_code error;
    // A directory that already exists is no error.
    if (!dataDir.empty()) fs::create_directories(dataDir, error);
    if (error) {
        impl_->UseMemory("cannot create " + dataDir.string() + ": " + error.message());
        return;
    }

    Impl::Attempt attempt = impl_->Open(file.string(), true);
    if (attempt.outcome == Outcome::NotAStore) {
        // The connection must be gone before the rename, or it would go on using the file under
        // its new name.
        impl_->Close();
        const fs::path aside = MoveAside(file, error);
        if (error) {
            impl_->UseMemory(file.string() + " is not a usable preference store (" +
                             attempt.reason + ") and cannot be moved aside: " + error.message());
            return;
        }
        Log::Warning("prefs: " + file.string() + " is not a usable preference store (" +
                     attempt.reason + "); moved it to " + aside.string() +
                     " and started an empty store");
        // One more try only: if the new file does not open either, whatever the outcome, the store
        // goes to memory.
        attempt = impl_->Open(file.string(), true);
    }
    if (attempt.outcome != Outcome::Ready) {
        impl_->UseMemory("cannot open " + file.string() + ": " + attempt.reason);
        return;
    }
    impl_->file = file;
}

SqlitePrefsStore::~SqlitePrefsStore() = default;

std::string SqlitePrefsStore::GetString(std::string_view key, std::string_view fallback) const {
    sqlite3_stmt* statement = impl_->select.get();
    if (!statement) return std::string(fallback);
    StatementUse use(statement);
    if (BindText(statement, 1, key) != SQLITE_OK) return std::string(fallback);
    const int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        // Checked before the text is asked for, because sqlite3_column_text would turn an integer
        // into its digits.
        if (sqlite3_column_type(statement, 0) != SQLITE_TEXT) return std::string(fallback);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const auto size = static_cast<size_t>(sqlite3_column_bytes(statement, 0));
        // Built with the length, so a NUL inside the text does not end it.
        return text ? std::string(text, size) : std::string();
    }
    // SQLITE_DONE just means there is no such key and is not reported. On a real failure the
    // caller gets the same fallback, plus the reported line.
    if (code != SQLITE_DONE) impl_->ReportFailure("read", key);
    return std::string(fallback);
}

bool SqlitePrefsStore::SetString(std::string_view key, std::string_view value) {
    return impl_->Store(key, value, nullptr);
}

std::int32_t SqlitePrefsStore::GetInt(std::string_view key, std::int32_t fallback) const {
    sqlite3_stmt* statement = impl_->select.get();
    if (!statement) return fallback;
    StatementUse use(statement);
    if (BindText(statement, 1, key) != SQLITE_OK) return fallback;
    const int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        // Without this SQLite would convert: the text "12" would read as 12, and other text as 0.
        if (sqlite3_column_type(statement, 0) != SQLITE_INTEGER) return fallback;
        const sqlite3_int64 number = sqlite3_column_int64(statement, 0);
        // Only another program could have stored a wider number; it is not ours to cut.
        if (number < std::numeric_limits<std::int32_t>::min() ||
            number > std::numeric_limits<std::int32_t>::max())
            return fallback;
        return static_cast<std::int32_t>(number);
    }
    if (code != SQLITE_DONE) impl_->ReportFailure("read", key);
    return fallback;
}

bool SqlitePrefsStore::SetInt(std::string_view key, std::int32_t value) {
    // The address of the parameter is enough, as Store binds the number by value before it
    // returns.
    return impl_->Store(key, {}, &value);
}

// Looks only for the row, so it is also true for a blob or a real, for which GetString and GetInt
// both give their fallbacks.
bool SqlitePrefsStore::HasKey(std::string_view key) const {
    sqlite3_stmt* statement = impl_->exists.get();
    if (!statement) return false;
    StatementUse use(statement);
    if (BindText(statement, 1, key) != SQLITE_OK) return false;
    const int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) return true;
    if (code != SQLITE_DONE) impl_->ReportFailure("read", key);
    return false;
}

bool SqlitePrefsStore::DeleteKey(std::string_view key) {
    sqlite3_stmt* statement = impl_->remove.get();
    if (!statement) return false;
    StatementUse use(statement);
    // Deleting no row still ends in SQLITE_DONE, which is why an absent key gives true.
    return impl_->Commit(statement, BindText(statement, 1, key), "delete", key);
}

bool SqlitePrefsStore::DeleteAll() {
    sqlite3_stmt* statement = impl_->removeAll.get();
    if (!statement) return false;
    StatementUse use(statement);
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    impl_->Report("prefs: could not delete every key: " + impl_->Message());
    return false;
}

bool SqlitePrefsStore::Flush() {
    if (!impl_->db) return false;
    // A passive checkpoint waits for no one: it folds in what it can and leaves the rest in the
    // log, where it is already durable.
    const int code =
        sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // Busy: the other process is folding it right now.
    if (code == SQLITE_OK || (code & 0xff) == SQLITE_BUSY) return true;
    impl_->Report("prefs: could not fold the log into " + impl_->file.string() + ": " +
                  impl_->Message());
    return false;
}

std::vector<PrefsEntry> SqlitePrefsStore::Entries() const {
    std::vector<PrefsEntry> entries;
    if (!impl_->db) return entries;
    sqlite3_stmt* raw = nullptr;
    // Keys compare as bytes (BINARY collation), as the memory store orders them.
    if (sqlite3_prepare_v2(impl_->db, "SELECT key, value FROM prefs ORDER BY key", -1, &raw,
                           nullptr) != SQLITE_OK) {
        Log::Error("prefs: could not list the keys: " + impl_->Message());
        return entries;
    }
    Statement statement(raw);
    auto column = [&](int index) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, index));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(raw, index)))
                    : std::string();
    };
    int code;
    // `code` keeps the reason the loop ended, so a listing cut short by an error is told from a
    // complete one. The entries read until then are returned in both cases.
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        PrefsEntry entry{column(0), {}};
        if (sqlite3_column_type(raw, 1) == SQLITE_INTEGER) {
            const sqlite3_int64 number = sqlite3_column_int64(raw, 1);
            // A wider number is no value of ours (GetInt reads it as missing too).
            if (number < std::numeric_limits<std::int32_t>::min() ||
                number > std::numeric_limits<std::int32_t>::max())
                continue;
            entry.value = static_cast<std::int32_t>(number);
        } else if (sqlite3_column_type(raw, 1) == SQLITE_TEXT) {
            entry.value = column(1);
        } else {
            // Reals, blobs and nulls have no place in PrefsEntry; StoredEntries lists them.
            continue;
        }
        entries.push_back(std::move(entry));
    }
    if (code != SQLITE_DONE) Log::Error("prefs: could not list the keys: " + impl_->Message());
    return entries;
}

// Missing stands for an absent key and for a failed read alike; only the latter is reported.
StoredValue SqlitePrefsStore::GetStored(std::string_view key) const {
    sqlite3_stmt* statement = impl_->select.get();
    if (!statement) return {};
    StatementUse use(statement);
    if (BindText(statement, 1, key) != SQLITE_OK) return {};
    const int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) return ColumnValue(statement, 0);
    if (code != SQLITE_DONE) impl_->ReportFailure("read", key);
    return {};
}

bool SqlitePrefsStore::UpdateText(std::string_view key,
                                  const std::function<TextUpdate(const StoredValue&)>& update) {
    if (!impl_->db) return false;
    // Takes the write lock before the read. A plain BEGIN would take it only at the first write,
    // and another process could change the value in between.
    if (impl_->Exec("BEGIN IMMEDIATE") != SQLITE_OK) {
        impl_->ReportFailure("store", key);
        return false;
    }
    StoredValue found;
    bool done = false;
    {
        // The enclosing block resets `select` before it ends; GetStored needs the same statement
        // further down.
        sqlite3_stmt* statement = impl_->select.get();
        StatementUse use(statement);
        int code = BindText(statement, 1, key);
        if (code == SQLITE_OK) code = sqlite3_step(statement);
        if (code == SQLITE_ROW) found = ColumnValue(statement, 0);
        // No row is a good outcome too: `found` stays Missing and `update` decides what a new key
        // gets.
        done = code == SQLITE_ROW || code == SQLITE_DONE;
    }
    if (done) {
        // Runs at most once per call here, with the write lock held, so a slow `update` keeps
        // other writers waiting.
        const TextUpdate result = update(found);
        if (!result.asideKey.empty() && found.type != StoredValue::Type::Missing) {
            const std::string earlier = EarlierAsideKey(
                result.asideKey, found, [this](const std::string& k) { return GetStored(k); });
            // The order protects the values. With key = B and aside = A, A goes first to
            // "aside.1", then B to aside, and last the new text to key; any other order would
            // overwrite a value not yet copied.
            if (!earlier.empty()) done = impl_->Step(impl_->copy.get(), result.asideKey, earlier);
            if (done) done = impl_->Step(impl_->copy.get(), key, result.asideKey);
        }
        if (done) done = impl_->Step(impl_->upsert.get(), key, result.text);
    }
    if (done) done = impl_->Exec("COMMIT") == SQLITE_OK;
    if (!done) {
        // Reported before the rollback, which would replace the database's message. The rollback
        // undoes any copies already made, so a failure changes no key.
        impl_->ReportFailure("store", key);
        impl_->Exec("ROLLBACK");
    }
    return done;
}

std::vector<std::pair<std::string, StoredValue>> SqlitePrefsStore::StoredEntries() const {
    std::vector<std::pair<std::string, StoredValue>> entries;
    if (!impl_->db) return entries;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(impl_->db, "SELECT key, value FROM prefs ORDER BY key", -1, &raw,
                           nullptr) != SQLITE_OK) {
        impl_->Report("prefs: could not list the keys: " + impl_->Message());
        return entries;
    }
    Statement statement(raw);
    int code;
    // The key's bytes are taken through ColumnValue as well, so NULs in a key survive.
    while ((code = sqlite3_step(raw)) == SQLITE_ROW)
        entries.emplace_back(ColumnValue(raw, 0).bytes, ColumnValue(raw, 1));
    if (code != SQLITE_DONE) impl_->Report("prefs: could not list the keys: " + impl_->Message());
    return entries;
}

void SqlitePrefsStore::ReopenIfReadOnly() {
    // A memory store is never reopened. A null connection with a file name set is left by an
    // earlier failed reopening, and is tried again.
    if (impl_->file.empty() || (impl_->db && sqlite3_db_readonly(impl_->db, "main") != 1)) return;
    impl_->Close();
    // Unlike the constructor, this moves nothing aside and does not fall back to memory.
    if (Impl::Attempt attempt = impl_->Open(impl_->file.string(), true);
        attempt.outcome != Impl::Outcome::Ready) {
        // Uses the reason from the attempt, which also covers failures SQLite has no message for,
        // such as an unknown layout. `file` stays set, so a later call can try again.
        impl_->lastFailure = attempt.reason;
        impl_->Close();
    }
}

std::string SqlitePrefsStore::LastFailureReason() const {
    return impl_->lastFailure;
}

void SqlitePrefsStore::SetFailureSink(std::function<void(const std::string&)> sink) {
    // An empty function brings back the default, the log's error level.
    impl_->failureSink = std::move(sink);
}

bool SqlitePrefsStore::IsPersistent() const {
    return !impl_->file.empty();
}

const fs::path& SqlitePrefsStore::FilePath() const {
    return impl_->file;
}

}  // namespace engine
