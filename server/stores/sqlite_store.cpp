/*
 * Keeps accounts, sessions, user data, statistics and login attempts in one SQLite file. Changes
 * go as lambdas to a write queue that owns the sole writing connection and runs them in
 * transactions; lookups lease a query-only connection from a pool. A third kind of connection, the
 * watcher, does nothing but report whether the file has changed. The constructor must finish the
 * schema on the writer before the watcher or a reader uses the file. Results leave a write through
 * variables captured by reference, which are read after Run returns.
 */
#include "server/stores/sqlite_store.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "server/stores/connection_pool.h"
#include "server/stores/schema_migration.h"
#include "server/stores/sqlite_db.h"
#include "server/stores/sqlite_file.h"
#include "server/stores/sqlite_write_queue.h"

namespace backend {

namespace {

// A write that would pass the player's quota, unwinding its transaction.
struct OverQuota {};

// Marks the file as this server's database ("OrBk").
constexpr std::int64_t kApplicationId = 0x4F72426B;

// Statistic raises are numbered in commit order: the leaderboard's "who reached it first".
constexpr const char* kSchemaVersion1 = R"sql(
CREATE TABLE counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;
INSERT INTO counters(name, value) VALUES('statistic_raise', 0);
CREATE TABLE accounts(
  player_id TEXT PRIMARY KEY,
  title_id TEXT NOT NULL,
  origination TEXT NOT NULL,
  login_hash BLOB NOT NULL,
  display_name TEXT NOT NULL DEFAULT '',
  UNIQUE(title_id, origination, login_hash)) WITHOUT ROWID;
CREATE TABLE sessions(
  ticket_hash BLOB PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES accounts(player_id),
  title_id TEXT NOT NULL,
  expires_at_ms INTEGER NOT NULL);
CREATE INDEX sessions_by_expiry ON sessions(expires_at_ms);
CREATE TABLE user_data(
  player_id TEXT NOT NULL REFERENCES accounts(player_id),
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  PRIMARY KEY(player_id, key)) WITHOUT ROWID;
CREATE TABLE statistics(
  player_id TEXT NOT NULL REFERENCES accounts(player_id),
  name TEXT NOT NULL,
  title_id TEXT NOT NULL,
  value INTEGER NOT NULL,
  raise_number INTEGER NOT NULL,
  PRIMARY KEY(player_id, name)) WITHOUT ROWID;
CREATE INDEX statistics_by_rank ON statistics(title_id, name, value DESC, raise_number, player_id);
)sql";

// Login attempts live in the file, so that the limits hold for every process that opens it.
constexpr const char* kSchemaVersion2 = R"sql(
CREATE TABLE login_attempts(limit_key BLOB NOT NULL, at_ms INTEGER NOT NULL);
CREATE INDEX login_attempts_by_key ON login_attempts(limit_key, at_ms);
CREATE INDEX login_attempts_by_time ON login_attempts(at_ms);
)sql";

// Steps stand in ascending order, because Migrate takes the last one as the newest known version
// and runs them as listed. A file at version 1 gets only the second step; a new one, at version 0,
// gets both. A step that databases already have must stay as it is, since it will not run on them
// again.
constexpr SchemaMigration kMigrations[] = {
    {1, kSchemaVersion1},
    {2, kSchemaVersion2},
};
static_assert(kMigrations[std::size(kMigrations) - 1].version == SqliteStore::kSchemaVersion);

// Expired sessions are swept a few at a time by each login, so no request pays for many.
constexpr int kSweptPerLogin = 8;

// Undoes an open transaction while another failure is already on its way up.
void RollBackQuietly(SqliteConnection& db) {
    // ROLLBACK itself fails when SQLite has already ended the transaction, for instance after a
    // full disk.
    try {
        db.Exec("ROLLBACK");
    } catch (const StoreError&) {
        // The first failure is the one worth reporting.
    }
}

void CreateOrCheckSchema(SqliteConnection& db) {
    // IMMEDIATE takes the write lock before the version is read. When two processes open a new
    // file together, the second waits up to its busy timeout and then finds the finished schema
    // instead of creating it again.
    db.Exec("BEGIN IMMEDIATE");
    try {
        const std::int64_t applicationId = db.QueryInt("PRAGMA application_id");
        const std::int64_t version = db.QueryInt("PRAGMA user_version");
        const std::int64_t objects = db.QueryInt("SELECT count(*) FROM sqlite_schema");
        // An empty file, as CreatePrivateFile leaves it, reads as zero for all three and is
        // claimed by writing the id. A file with tables or a version but another id is refused
        // before any change to it.
        if (applicationId == 0 && version == 0 && objects == 0) {
            db.Exec(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
        } else if (applicationId != kApplicationId) {
            throw StoreError("it is not a database of this server");
        }
        Migrate(kMigrations, static_cast<int>(version), [&](const char* sql) { db.Exec(sql); });
        db.Exec(("PRAGMA user_version=" + std::to_string(SqliteStore::kSchemaVersion)).c_str());
        db.Exec("COMMIT");
    } catch (...) {
        RollBackQuietly(db);
        throw;
    }
    if (db.QueryText("PRAGMA journal_mode=WAL") != "wal")
        throw StoreError("it cannot keep a write-ahead log");
}

}  // namespace

// The pool's factory captures `this`, so an Impl must stay at one address; the store holds it by
// pointer.
struct SqliteStore::Impl {
    std::string path;
    int busyTimeoutMs;
    std::unique_ptr<SqliteWriteQueue> writes;
    ConnectionPool<SqliteConnection> readers{[this] {
        auto reader = std::make_unique<SqliteConnection>(path, false, busyTimeoutMs);
        reader->Exec("PRAGMA query_only=ON");
        return reader;
    }};
    // SQLite's data version moves on commits of every other connection, so one connection
    // that never writes sees every commit: the writer's and other processes'.
    std::mutex watcherMutex;
    std::unique_ptr<SqliteConnection> watcher;
};

using Reader = ConnectionPool<SqliteConnection>::Lease;

SqliteStore::SqliteStore(const std::string& path, int busyTimeoutMs)
    : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    impl_->busyTimeoutMs = busyTimeoutMs;
    // The check precedes everything that could write to the file. Creating the file before SQLite
    // opens it settles its mode, which SQLite would otherwise choose itself.
    CheckIntact(path);
    CreatePrivateFile(path);
    auto writer = std::make_unique<SqliteConnection>(path, true, busyTimeoutMs);
    CreateOrCheckSchema(*writer);
    // SQLite does not enforce REFERENCES by default, the setting belongs to one connection, and it
    // has no effect inside a transaction. It is therefore set here, after the schema's commit, and
    // on the writer alone, since readers change nothing.
    writer->Exec("PRAGMA foreign_keys=ON");
    impl_->writes = std::make_unique<SqliteWriteQueue>(std::move(writer));
    impl_->watcher = std::make_unique<SqliteConnection>(path, false, busyTimeoutMs);
}

SqliteStore::~SqliteStore() {
    // The queue goes first so that writes under way finish while the other members still exist.
    // Left to the members' own destruction, which runs in reverse order, the watcher and the
    // readers would go before it.
    impl_->writes.reset();
    impl_->readers.Clear();
    impl_->watcher.reset();
}

// Finds or creates the account and adds the session in one write, so a failure leaves neither a
// new account without its session nor the reverse. Two first logins of the same identity are
// serialized by the write lock: the later one finds the earlier one's account and leaves its own
// `newPlayerId` unused.
LoginOutcome SqliteStore::Login(const LoginIdentity& identity, bool createAccount,
                                const std::string& newPlayerId, const NewSession& session) {
    LoginOutcome outcome;
    impl_->writes->Run([&](SqliteConnection& db) {
        // Cleared inside the lambda, so each run starts blank whatever an earlier run left behind.
        outcome = {};
        {
            Query find = db.Prepare(
                "SELECT player_id FROM accounts "
                "WHERE title_id = ?1 AND origination = ?2 AND login_hash = ?3");
            find.Text(1, identity.titleId).Text(2, identity.origination).Blob(3, identity.idHash);
            if (find.Step()) {
                outcome.found = true;
                outcome.playerId = find.ColumnText(0);
            }
        }
        if (!outcome.found) {
            // An unknown identity without permission to create ends here with `found` false: no
            // session is stored and nothing is swept.
            if (!createAccount) return;
            db.Prepare(
                  "INSERT INTO accounts(player_id, title_id, origination, login_hash) "
                  "VALUES(?1, ?2, ?3, ?4)")
                .Text(1, newPlayerId)
                .Text(2, identity.titleId)
                .Text(3, identity.origination)
                .Blob(4, identity.idHash)
                .Run();
            outcome = {true, true, newPlayerId};
        }
        // The session must follow the account's insert, because its player_id references that row.
        db.Prepare(
              "INSERT INTO sessions(ticket_hash, player_id, title_id, expires_at_ms) "
              "VALUES(?1, ?2, ?3, ?4)")
            .Blob(1, session.ticketHash)
            .Text(2, outcome.playerId)
            .Text(3, identity.titleId)
            .Int(4, session.expiresAtMs)
            .Run();
        // The subquery picks the rows because a plain DELETE takes no LIMIT in SQLite's default
        // build. With 20 expired sessions, three logins remove 8, 8 and 4. The `<=` matches
        // FindSession, so a session that is still valid is not removed.
        db.Prepare(
              "DELETE FROM sessions WHERE rowid IN "
              "(SELECT rowid FROM sessions WHERE expires_at_ms <= ?1 LIMIT ?2)")
            .Int(1, session.nowMs)
            .Int(2, kSweptPerLogin)
            .Run();
    });
    return outcome;
}

std::optional<Session> SqliteStore::FindSession(const Digest& ticketHash, std::int64_t nowMs) {
    // The lease is declared before the Query, so the Query is destroyed first and its statement is
    // reset before the connection returns to the pool. The other readers keep the same order.
    Reader reader(impl_->readers);
    Query find = (*reader).Prepare(
        "SELECT ticket_hash, player_id, title_id, expires_at_ms FROM sessions "
        "WHERE ticket_hash = ?1");
    find.Blob(1, ticketHash);
    // The stored digest is read back and compared once more with the one asked for; a mismatch is
    // answered like an unknown ticket.
    if (!find.Step() || !SameDigest(find.ColumnText(0), ticketHash)) return std::nullopt;
    Session session{find.ColumnText(1), find.ColumnText(2), find.ColumnInt(3)};
    // Expired rows can linger until a login sweeps them, so the time is checked here. A session
    // with expiry 5000 is valid at 4999 and gone at 5000.
    if (session.expiresAtMs <= nowMs) return std::nullopt;
    return session;
}

// An unknown player matches no row, and the call returns normally without saying so.
void SqliteStore::SetDisplayName(const std::string& playerId, const std::string& displayName) {
    impl_->writes->Run([&](SqliteConnection& db) {
        db.Prepare("UPDATE accounts SET display_name = ?2 WHERE player_id = ?1")
            .Text(1, playerId)
            .Text(2, displayName)
            .Run();
    });
}

// Writes the entries first and measures afterwards, giving up the whole batch if the quota is
// passed. False means that nothing was stored; database failures still leave as StoreError.
bool SqliteStore::UpdateUserData(const std::string& playerId, const KeyValues& entries,
                                 std::uint64_t quotaBytes) {
    if (entries.empty()) return true;
    try {
        impl_->writes->Run([&](SqliteConnection& db) {
            // The casts make length() count bytes instead of characters, so "é" in UTF-8 counts as
            // 2. SUM over no rows is NULL, which COALESCE turns into 0.
            auto storedBytes = [&] {
                Query sum = db.Prepare(
                    "SELECT COALESCE(SUM(length(CAST(key AS BLOB)) + length(CAST(value AS BLOB))), "
                    "0) "
                    "FROM user_data WHERE player_id = ?1");
                sum.Text(1, playerId);
                return sum.Step() ? static_cast<std::uint64_t>(sum.ColumnInt(0)) : 0;
            };
            const std::uint64_t before = storedBytes();
            for (const auto& [key, value] : entries) {
                // An existing key has its value replaced, so a key that appears twice in `entries`
                // ends with the later value.
                db.Prepare(
                      "INSERT INTO user_data(player_id, key, value) VALUES(?1, ?2, ?3) "
                      "ON CONFLICT(player_id, key) DO UPDATE SET value = excluded.value")
                    .Text(1, playerId)
                    .Text(2, key)
                    .Text(3, value)
                    .Run();
            }
            // Measured once after the whole batch, so a shrinking entry can make room for a
            // growing one in any order. A player already over the quota may still shrink: with a
            // quota of 100, going from 120 to 110 passes, while 90 to 105 is refused.
            const std::uint64_t after = storedBytes();
            // Thrown out of the transaction, which rolls it back whole.
            if (after > quotaBytes && after > before) throw OverQuota();
        });
    } catch (const OverQuota&) {
        return false;
    }
    return true;
}

// Without `keys` it returns everything the player has; with them, just those that exist, so
// missing keys are left out and an empty list gives an empty result. Both ways return entries in
// key order.
KeyValues SqliteStore::GetUserData(const std::string& playerId,
                                   const std::optional<std::vector<std::string>>& keys) {
    Reader reader(impl_->readers);
    SqliteConnection& db = *reader;
    KeyValues entries;
    if (!keys) {
        Query all =
            db.Prepare("SELECT key, value FROM user_data WHERE player_id = ?1 ORDER BY key");
        all.Text(1, playerId);
        while (all.Step()) entries.emplace_back(all.ColumnText(0), all.ColumnText(1));
        return entries;
    }
    std::vector<std::string> wanted = *keys;
    // std::string and SQLite's default collation both compare bytes, so this gives the same order
    // as ORDER BY key above. Removing duplicates keeps a key asked for twice from appearing twice.
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    // One snapshot for all the keys, so a write between two of them is seen whole or not at all.
    db.Exec("BEGIN");
    try {
        for (const std::string& key : wanted) {
            Query one = db.Prepare("SELECT value FROM user_data WHERE player_id = ?1 AND key = ?2");
            one.Text(1, playerId).Text(2, key);
            if (one.Step()) entries.emplace_back(key, one.ColumnText(0));
        }
        // Nothing was written; this ends the read transaction so that the connection goes back to
        // the pool without one. The rollback below does the same after a failure.
        db.Exec("COMMIT");
    } catch (...) {
        RollBackQuietly(db);
        throw;
    }
    return entries;
}

// Stores each value only if it beats the player's current one, all in a single write.
void SqliteStore::UpdateStatistics(const std::string& playerId, const std::string& titleId,
                                   const std::vector<StatisticValue>& values) {
    if (values.empty()) return;
    impl_->writes->Run([&](SqliteConnection& db) {
        for (const StatisticValue& statistic : values) {
            std::int64_t raise = 0;
            {
                // The counter rises in the same transaction as the statistic, so a rollback undoes
                // both. A number is used up even when the value turns out to be no raise; gaps do
                // no harm, as only the order of the numbers matters.
                Query next = db.Prepare(
                    "UPDATE counters SET value = value + 1 WHERE name = 'statistic_raise' "
                    "RETURNING value");
                if (next.Step()) raise = next.ColumnInt(0);
            }
            // With 50 stored under raise 7, another 50 changes nothing and keeps its place among
            // equals, while 60 replaces both the value and the raise number. The title is set by
            // the first insert and not updated.
            db.Prepare(
                  "INSERT INTO statistics(player_id, name, title_id, value, raise_number) "
                  "VALUES(?1, ?2, ?3, ?4, ?5) "
                  "ON CONFLICT(player_id, name) DO UPDATE "
                  "SET value = excluded.value, raise_number = excluded.raise_number "
                  "WHERE excluded.value > statistics.value")
                .Text(1, playerId)
                .Text(2, statistic.name)
                .Text(3, titleId)
                .Int(4, statistic.value)
                .Int(5, raise)
                .Run();
        }
    });
}

// Returns 0 when the attempt is admitted and recorded, otherwise the milliseconds until the limits
// would let it through.
std::int64_t SqliteStore::CountLoginAttempt(const std::vector<AttemptLimit>& limits,
                                            std::int64_t windowMs, std::int64_t nowMs) {
    std::int64_t wait = 0;
    // The writer holds the file's write lock from the first look to the commit, so attempts
    // from this process and from others are counted one after another.
    impl_->writes->Run([&](SqliteConnection& db) {
        wait = 0;
        for (const AttemptLimit& limit : limits) {
            // Looks for the attempt that fills the limit: the `most`-th newest inside the window.
            // With most 3, a window of 60000, now 100000 and attempts at 50000, 70000 and 90000,
            // offset 2 finds 50000, and the wait is 50000 + 60000 - 100000 = 10000. A row found is
            // newer than now minus the window, so its wait is at least 1 and cannot be mistaken
            // for admission. The longest wait among the limits wins.
            Query full = db.Prepare(
                "SELECT at_ms FROM login_attempts WHERE limit_key = ?1 AND at_ms > ?2 "
                "ORDER BY at_ms DESC LIMIT 1 OFFSET ?3");
            full.Blob(1, limit.key).Int(2, nowMs - windowMs).Int(3, std::max(limit.most - 1, 0));
            if (full.Step()) wait = std::max(wait, full.ColumnInt(0) + windowMs - nowMs);
        }
        // An attempt is recorded under all its limits or under none. Refused attempts are not
        // recorded, so trying again does not lengthen the wait.
        if (wait == 0)
            for (const AttemptLimit& limit : limits)
                db.Prepare("INSERT INTO login_attempts(limit_key, at_ms) VALUES(?1, ?2)")
                    .Blob(1, limit.key)
                    .Int(2, nowMs)
                    .Run();
        // Removes a few rows at or before the window's start, which the count above no longer
        // includes. This runs for refused attempts too.
        db.Prepare(
              "DELETE FROM login_attempts WHERE rowid IN "
              "(SELECT rowid FROM login_attempts WHERE at_ms <= ?1 LIMIT ?2)")
            .Int(1, nowMs - windowMs)
            .Int(2, kSweptPerLogin)
            .Run();
    });
    return wait;
}

// The number means something only beside an earlier one from the same connection, which is why a
// single watcher serves all callers. The mutex is needed because a connection takes one thread at
// a time.
std::optional<std::uint64_t> SqliteStore::DataVersion() {
    std::lock_guard lock(impl_->watcherMutex);
    return static_cast<std::uint64_t>(impl_->watcher->QueryInt("PRAGMA data_version"));
}

std::optional<std::uint64_t> SqliteStore::DataVersionWithoutWaiting() {
    // Another thread may be holding the watcher in DataVersion; the caller then gets nothing at
    // once instead of queuing behind it.
    std::unique_lock lock(impl_->watcherMutex, std::try_to_lock);
    if (!lock.owns_lock()) return std::nullopt;
    // A write-ahead log's reader looks at shared memory only, and waits just while another
    // process recovers the log: rare enough to be a miss.
    try {
        return static_cast<std::uint64_t>(impl_->watcher->QueryInt("PRAGMA data_version"));
    } catch (const StoreError&) {
        return std::nullopt;
    }
}

// `start` counts from 0: start 10 with count 5 gives the 11th to 15th places, and a start past the
// end gives no rows. Names come from the accounts at the time of reading, so a changed display
// name shows at once.
std::vector<LeaderboardRow> SqliteStore::GetLeaderboard(const std::string& titleId,
                                                        const std::string& statistic,
                                                        std::int64_t start, int count) {
    Reader reader(impl_->readers);
    // Equal values are ordered by the lower raise number, so whoever got there first ranks higher.
    // The ORDER BY follows the columns of statistics_by_rank, so the index can supply the rows
    // already sorted.
    Query rank = (*reader).Prepare(
        "SELECT s.player_id, a.display_name, s.value, a.origination "
        "FROM statistics s JOIN accounts a ON a.player_id = s.player_id "
        "WHERE s.title_id = ?1 AND s.name = ?2 "
        "ORDER BY s.value DESC, s.raise_number, s.player_id LIMIT ?3 OFFSET ?4");
    rank.Text(1, titleId).Text(2, statistic).Int(3, count).Int(4, start);
    std::vector<LeaderboardRow> rows;
    while (rank.Step())
        rows.push_back({rank.ColumnText(0), rank.ColumnText(1),
                        static_cast<std::int32_t>(rank.ColumnInt(2)), rank.ColumnText(3)});
    return rows;
}

bool SqliteStore::TitleHasAccounts(const std::string& titleId) {
    Reader reader(impl_->readers);
    // The accounts' unique (title, origination, login) index answers it without a scan.
    Query any = (*reader).Prepare("SELECT 1 FROM accounts WHERE title_id = ?1 LIMIT 1");
    any.Text(1, titleId);
    // The row's content does not matter; its existence is the answer.
    return any.Step();
}

}  // namespace backend
