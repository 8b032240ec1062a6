// The preference store against bare SQLite doing the same work with the same settings (write-
// ahead log, full sync, busy timeout, one prepared statement reused). Write figures are
// mostly the disk's sync time: run on the file system the game will use, chosen with
// ORBIT_BENCH_DIR (default: the temp dir).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_dir.h"
#include "platform/prefs/sqlite_prefs_store.h"

namespace fs = std::filesystem;

namespace {

// A bare connection set up as the store sets up its own.
class BareDatabase {
  public:
    // The directory must not hold a bare.db yet: the CREATE TABLE below has no IF NOT EXISTS, so a
    // second run on the same file would leave ok_ false.
    explicit BareDatabase(const fs::path& dir) {
        const std::string file = (dir / "bare.db").string();
        ok_ = sqlite3_open_v2(file.c_str(), &db_,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                              nullptr) == SQLITE_OK;
        // Taken from the store's own constant, so a change there carries over to this side of the
        // comparison.
        sqlite3_busy_timeout(db_, engine::SqlitePrefsStore::kDefaultBusyTimeoutMs);
        // Skipped when the open failed. The value column has no declared type, so SQLite stores
        // the bound text as it is, without converting it.
        ok_ =
            ok_ && sqlite3_exec(db_,
                                "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                                "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)",
                                nullptr, nullptr, nullptr) == SQLITE_OK;
        // Preparing compiles the SQL against the schema, so the table has to exist first. The
        // conflict clause overwrites the one row of a key, which keeps the table the same size
        // however long the benchmark runs.
        ok_ = ok_ && Prepare(
                         "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                         &upsert_);
        ok_ = ok_ && Prepare("SELECT value FROM prefs WHERE key = ?1", &select_);
    }
    ~BareDatabase() {
        // Statements go before the connection, because sqlite3_close refuses to close while any
        // are left. Finalizing or closing a null handle does nothing, so a half-finished setup
        // ends here as well.
        sqlite3_finalize(upsert_);
        sqlite3_finalize(select_);
        sqlite3_close(db_);
    }
    bool Ok() const { return ok_; }

    bool Upsert(const std::string& key, const std::string& value) {
        // SQLITE_STATIC makes no copy: the caller's strings must stay alive and unchanged until
        // the step is over, which the references ensure here.
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        // With no open transaction the step also commits, so the sync to disk falls inside this
        // call.
        const bool done = sqlite3_step(upsert_) == SQLITE_DONE;
        // A statement must be reset before it can be bound and stepped again.
        sqlite3_reset(upsert_);
        return done;
    }
    std::string Select(const std::string& key) {
        sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        std::string value;
        // The column's memory belongs to the statement and ends at the reset, so the text is
        // copied out first. A missing key gives an empty string, the same as a stored empty value.
        if (sqlite3_step(select_) == SQLITE_ROW)
            value.assign(reinterpret_cast<const char*>(sqlite3_column_text(select_, 0)),
                         static_cast<size_t>(sqlite3_column_bytes(select_, 0)));
        sqlite3_reset(select_);
        return value;
    }

  private:
    bool Prepare(const char* sql, sqlite3_stmt** statement) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) ==
               SQLITE_OK;
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    bool ok_ = false;
};

const std::string kWriteKey = "sounds_settings_key";
// Two values in turn, so that each write changes the row instead of storing what is already there.
const std::string kWriteValues[2] = {"True", "False"};
const std::string kReadKey = "GameData";
const std::string kReadValue =
    R"({"LevelCompleted":12,"LevelMode2":7,"TotalScores":48210,"Coins":930,"Cash":45,)"
    R"("PlayerName":"Ann","SetPlayerName":true})";

// Some neighbours, so the lookup walks a real index.
template <class Set>
void FillNeighbours(Set set) {
    // Makes key0 to key31, each with 40 copies of one letter: key0 gets a's, key25 z's, and key26
    // starts again at a.
    for (int i = 0; i < 32; ++i) set("key" + std::to_string(i), std::string(40, 'a' + i % 26));
}

void StoreSetString(benchmark::State& state) {
    // Declared before the store and so destroyed after it, when the store no longer uses the
    // directory.
    bench::BenchDir dir("prefs-bench");
    engine::SqlitePrefsStore store(dir.Path());
    if (!store.IsPersistent()) return state.SkipWithError("no store file");
    // Incremented before use: the first write takes index 1, "False", the second index 0, "True".
    // Wrapping round is harmless, as only the lowest bit counts.
    unsigned i = 0;
    for (auto _ : state)
        if (!store.SetString(kWriteKey, kWriteValues[++i & 1]))
            return state.SkipWithError("write failed");
}

void BareUpsert(benchmark::State& state) {
    bench::BenchDir dir("prefs-bench");
    BareDatabase bare(dir.Path());
    if (!bare.Ok()) return state.SkipWithError("no database");
    unsigned i = 0;
    for (auto _ : state)
        if (!bare.Upsert(kWriteKey, kWriteValues[++i & 1]))
            return state.SkipWithError("write failed");
}

void StoreGetString(benchmark::State& state) {
    bench::BenchDir dir("prefs-bench");
    engine::SqlitePrefsStore store(dir.Path());
    FillNeighbours([&](const std::string& k, const std::string& v) { store.SetString(k, v); });
    store.SetString(kReadKey, kReadValue);
    for (auto _ : state) {
        std::string value = store.GetString(kReadKey);
        benchmark::DoNotOptimize(value);
    }
    // Checked once, after the timed loop, so a wrong value fails the run without adding to the
    // measured time.
    if (store.GetString(kReadKey) != kReadValue) state.SkipWithError("read back wrong");
}

void BareSelect(benchmark::State& state) {
    bench::BenchDir dir("prefs-bench");
    BareDatabase bare(dir.Path());
    if (!bare.Ok()) return state.SkipWithError("no database");
    FillNeighbours([&](const std::string& k, const std::string& v) { bare.Upsert(k, v); });
    bare.Upsert(kReadKey, kReadValue);
    for (auto _ : state) {
        std::string value = bare.Select(kReadKey);
        benchmark::DoNotOptimize(value);
    }
    if (bare.Select(kReadKey) != kReadValue) state.SkipWithError("read back wrong");
}

}  // namespace

// Pairs run side by side so both see the same disk and cache.
BENCHMARK(BareUpsert)->Unit(benchmark::kMicrosecond)->UseRealTime();
// Real time, because a thread waiting for a disk sync uses hardly any processor time.
BENCHMARK(StoreSetString)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BareSelect)->Unit(benchmark::kNanosecond);
BENCHMARK(StoreGetString)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
