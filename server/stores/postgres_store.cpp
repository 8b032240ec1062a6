#include "server/stores/postgres_store.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "server/secrets.h"
#include "server/stores/connection_pool.h"
#include "server/stores/pg_connection.h"
#include "server/stores/schema_migration.h"

namespace backend {

namespace {

// A write that would pass the player's quota, unwinding its transaction.
struct OverQuota {};

// The row that marks a database as this server's, and the schema version it is at.
constexpr const char* kApplication = "orbit-backend";

// Texts that are compared or ordered (keys, player ids) sort by their bytes, as on SQLite,
// whatever the database's locale. User data values are bytes: a text column cannot hold the
// U+0000 that a JSON string may carry. Statistic raises take numbers from one sequence: the
// leaderboard's "who reached it first", the same for every process.
constexpr const char* kSchemaVersion1 = R"sql(
CREATE SEQUENCE statistic_raise;
CREATE TABLE accounts(
  player_id TEXT COLLATE "C" PRIMARY KEY,
  title_id TEXT COLLATE "C" NOT NULL,
  origination TEXT COLLATE "C" NOT NULL,
  login_hash BYTEA NOT NULL,
  display_name TEXT NOT NULL DEFAULT '',
  UNIQUE(title_id, origination, login_hash));
CREATE TABLE sessions(
  ticket_hash BYTEA PRIMARY KEY,
  player_id TEXT COLLATE "C" NOT NULL REFERENCES accounts(player_id),
  title_id TEXT COLLATE "C" NOT NULL,
  expires_at_ms BIGINT NOT NULL);
CREATE INDEX sessions_by_expiry ON sessions(expires_at_ms);
CREATE TABLE user_data(
  player_id TEXT COLLATE "C" NOT NULL REFERENCES accounts(player_id),
  key TEXT COLLATE "C" NOT NULL,
  value BYTEA NOT NULL,
  PRIMARY KEY(player_id, key));
CREATE TABLE statistics(
  player_id TEXT COLLATE "C" NOT NULL REFERENCES accounts(player_id),
  name TEXT COLLATE "C" NOT NULL,
  title_id TEXT COLLATE "C" NOT NULL,
  value INTEGER NOT NULL,
  raise_number BIGINT NOT NULL,
  PRIMARY KEY(player_id, name));
CREATE INDEX statistics_by_rank ON statistics(title_id, name, value DESC, raise_number, player_id);
CREATE TABLE login_attempts(limit_key BYTEA NOT NULL, at_ms BIGINT NOT NULL);
CREATE INDEX login_attempts_by_key ON login_attempts(limit_key, at_ms);
CREATE INDEX login_attempts_by_time ON login_attempts(at_ms);
)sql";

constexpr SchemaMigration kMigrations[] = {
    {1, kSchemaVersion1},
};
static_assert(kMigrations[std::size(kMigrations) - 1].version == PostgresStore::kSchemaVersion);

// Expired sessions and login attempts are swept a few at a time, so no request pays for many.
constexpr int kSweptPerLogin = 8;

void CreateOrMigrateSchema(PgConnection& db) {
    InPgTransaction(db, [&] {
        // Two servers that start together on a new database: one creates, the other then checks.
        // The lock's key is the server's mark, "OrBk".
        db.Exec("SELECT pg_advisory_xact_lock(1332888171, 1)");
        const PgRows found = db.Run(
            "SELECT to_regclass('backend_schema') IS NOT NULL, "
            "(SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p', 'v', 'm', 'S', 'f'))");
        int version = 0;
        if (found.Text(0, 0) == "t") {
            const PgRows marker = db.Run("SELECT application, version FROM backend_schema");
            if (marker.Count() != 1 || marker.Text(0, 0) != kApplication)
                throw StoreError("it is not a database of this server");
            version = static_cast<int>(marker.Int(0, 1));
        } else if (found.Int(0, 1) > 0) {
            throw StoreError("it is not a database of this server: it holds other tables");
        } else {
            db.Exec(
                "CREATE TABLE backend_schema(application TEXT NOT NULL, version INTEGER NOT NULL)");
            db.Run("INSERT INTO backend_schema(application, version) VALUES($1, 0)",
                   PgParams().Text(kApplication));
        }
        Migrate(kMigrations, version, [&](const char* sql) { db.Exec(sql); });
        db.Run("UPDATE backend_schema SET version = $1",
               PgParams().Int(PostgresStore::kSchemaVersion));
    });
}

// The key of an advisory lock that stands for `key`: the first 64 bits of its hash.
std::int64_t LockId(std::string_view key) {
    const Digest digest = Sha256(key);
    std::int64_t id = 0;
    std::memcpy(&id, digest.data(), sizeof id);
    return id;
}

// An array literal of texts, bound as one parameter: every element quoted, its quotes and
// backslashes escaped.
std::string TextArray(const std::vector<std::string>& texts) {
    std::string literal = "{";
    for (const std::string& text : texts) {
        if (literal.size() > 1) literal += ',';
        literal += '"';
        for (char c : text) {
            if (c == '"' || c == '\\') literal += '\\';
            literal += c;
        }
        literal += '"';
    }
    return literal + "}";
}

}  // namespace

struct PostgresStore::Impl {
    std::string url;
    // A connection lost during a call is not handed back; the next call opens a new one.
    ConnectionPool<PgConnection> connections{
        [this] { return std::make_unique<PgConnection>(url); },
        [](const PgConnection& connection) { return !connection.Broken(); }};
};

using Lease = ConnectionPool<PgConnection>::Lease;

PostgresStore::PostgresStore(const std::string& url) : impl_(std::make_unique<Impl>()) {
    impl_->url = url;
    Lease db(impl_->connections);
    CreateOrMigrateSchema(*db);
}

PostgresStore::~PostgresStore() = default;

LoginOutcome PostgresStore::Login(const LoginIdentity& identity, bool createAccount,
                                  const std::string& newPlayerId, const NewSession& session) {
    constexpr const char* kFind =
        "SELECT player_id FROM accounts "
        "WHERE title_id = $1 AND origination = $2 AND login_hash = $3";
    const PgParams who =
        PgParams().Text(identity.titleId).Text(identity.origination).Bytes(identity.idHash);
    LoginOutcome outcome;
    Lease db(impl_->connections);
    InPgTransaction(*db, [&] {
        outcome = {};
        if (const PgRows found = db->Run(kFind, who); found.Count() == 1) {
            outcome = {true, false, found.Text(0, 0)};
        } else if (createAccount) {
            // A login of the same identity in another transaction, or another process, may make
            // the account first: this insert then waits for it and makes nothing, and the
            // second look finds the account that it made.
            const PgRows made = db->Run(
                "INSERT INTO accounts(player_id, title_id, origination, login_hash) "
                "VALUES($1, $2, $3, $4) "
                "ON CONFLICT (title_id, origination, login_hash) DO NOTHING RETURNING player_id",
                PgParams()
                    .Text(newPlayerId)
                    .Text(identity.titleId)
                    .Text(identity.origination)
                    .Bytes(identity.idHash));
            if (made.Count() == 1) {
                outcome = {true, true, newPlayerId};
            } else if (const PgRows again = db->Run(kFind, who); again.Count() == 1) {
                outcome = {true, false, again.Text(0, 0)};
            }
        }
        if (!outcome.found) return;
        db->Run(
            "INSERT INTO sessions(ticket_hash, player_id, title_id, expires_at_ms) "
            "VALUES($1, $2, $3, $4)",
            PgParams()
                .Bytes(session.ticketHash)
                .Text(outcome.playerId)
                .Text(identity.titleId)
                .Int(session.expiresAtMs));
        db->Run(
            "DELETE FROM sessions WHERE ticket_hash IN (SELECT ticket_hash FROM sessions "
            "WHERE expires_at_ms <= $1 LIMIT $2 FOR UPDATE SKIP LOCKED)",
            PgParams().Int(session.nowMs).Int(kSweptPerLogin));
    });
    return outcome;
}

std::optional<Session> PostgresStore::FindSession(const Digest& ticketHash, std::int64_t nowMs) {
    Lease db(impl_->connections);
    const PgRows found = db->Run(
        "SELECT player_id, title_id, expires_at_ms FROM sessions "
        "WHERE ticket_hash = $1 AND expires_at_ms > $2",
        PgParams().Bytes(ticketHash).Int(nowMs));
    if (found.Count() != 1) return std::nullopt;
    return Session{found.Text(0, 0), found.Text(0, 1), found.Int(0, 2)};
}

void PostgresStore::SetDisplayName(const std::string& playerId, const std::string& displayName) {
    Lease db(impl_->connections);
    db->Run("UPDATE accounts SET display_name = $2 WHERE player_id = $1",
            PgParams().Text(playerId).Text(displayName));
}

bool PostgresStore::UpdateUserData(const std::string& playerId, const KeyValues& entries,
                                   std::uint64_t quotaBytes) {
    if (entries.empty()) return true;
    // In key order, so two requests of one player lock their rows in the same order.
    KeyValues sorted = entries;
    std::sort(sorted.begin(), sorted.end());
    Lease db(impl_->connections);
    auto storedBytes = [&] {
        return static_cast<std::uint64_t>(
            db->Run("SELECT COALESCE(SUM(octet_length(key) + octet_length(value)), 0) "
                    "FROM user_data WHERE player_id = $1",
                    PgParams().Text(playerId))
                .Int(0, 0));
    };
    try {
        InPgTransaction(*db, [&] {
            // The account's row, locked: two writes of one player at once are counted one
            // after the other, so neither can pass the quota unseen.
            db->Run("SELECT 1 FROM accounts WHERE player_id = $1 FOR UPDATE",
                    PgParams().Text(playerId));
            const std::uint64_t before = storedBytes();
            for (const auto& [key, value] : sorted)
                db->Run(
                    "INSERT INTO user_data(player_id, key, value) VALUES($1, $2, $3) "
                    "ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value",
                    PgParams().Text(playerId).Text(key).Bytes(value));
            const std::uint64_t after = storedBytes();
            // Thrown out of the transaction, which rolls it back whole.
            if (after > quotaBytes && after > before) throw OverQuota();
        });
    } catch (const OverQuota&) {
        return false;
    }
    return true;
}

KeyValues PostgresStore::GetUserData(const std::string& playerId,
                                     const std::optional<std::vector<std::string>>& keys) {
    Lease db(impl_->connections);
    // One statement: one snapshot, so a write between two keys is seen whole or not at all.
    const PgRows rows =
        keys
            ? db->Run(
                  "SELECT key, value FROM user_data WHERE player_id = $1 AND key = ANY($2::text[]) "
                  "ORDER BY key",
                  PgParams().Text(playerId).Text(TextArray(*keys)))
            : db->Run("SELECT key, value FROM user_data WHERE player_id = $1 ORDER BY key",
                      PgParams().Text(playerId));
    KeyValues entries;
    for (int row = 0; row < rows.Count(); ++row)
        entries.emplace_back(rows.Text(row, 0), rows.Bytes(row, 1));
    return entries;
}

void PostgresStore::UpdateStatistics(const std::string& playerId, const std::string& titleId,
                                     const std::vector<StatisticValue>& values) {
    if (values.empty()) return;
    std::vector<StatisticValue> sorted = values;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.name < b.name; });
    Lease db(impl_->connections);
    InPgTransaction(*db, [&] {
        // The update locks the row and tests the stored value as committed by then, so a lower
        // value from another process never replaces a higher one.
        for (const StatisticValue& statistic : sorted)
            db->Run(
                "INSERT INTO statistics(player_id, name, title_id, value, raise_number) "
                "VALUES($1, $2, $3, $4, nextval('statistic_raise')) "
                "ON CONFLICT (player_id, name) DO UPDATE "
                "SET value = excluded.value, raise_number = excluded.raise_number "
                "WHERE excluded.value > statistics.value",
                PgParams().Text(playerId).Text(statistic.name).Text(titleId).Int(statistic.value));
    });
}

std::optional<std::uint64_t> PostgresStore::DataVersion() {
    return std::nullopt;
}

std::vector<LeaderboardRow> PostgresStore::GetLeaderboard(const std::string& titleId,
                                                          const std::string& statistic,
                                                          std::int64_t start, int count) {
    Lease db(impl_->connections);
    const PgRows rows = db->Run(
        "SELECT s.player_id, a.display_name, s.value, a.origination "
        "FROM statistics s JOIN accounts a ON a.player_id = s.player_id "
        "WHERE s.title_id = $1 AND s.name = $2 "
        "ORDER BY s.value DESC, s.raise_number, s.player_id LIMIT $3 OFFSET $4",
        PgParams().Text(titleId).Text(statistic).Int(count).Int(start));
    std::vector<LeaderboardRow> board;
    for (int row = 0; row < rows.Count(); ++row)
        board.push_back({rows.Text(row, 0), rows.Text(row, 1),
                         static_cast<std::int32_t>(rows.Int(row, 2)), rows.Text(row, 3)});
    return board;
}

bool PostgresStore::TitleHasAccounts(const std::string& titleId) {
    Lease db(impl_->connections);
    return db->Run("SELECT 1 FROM accounts WHERE title_id = $1 LIMIT 1", PgParams().Text(titleId))
               .Count() > 0;
}

std::int64_t PostgresStore::CountLoginAttempt(const std::vector<AttemptLimit>& limits,
                                              std::int64_t windowMs, std::int64_t nowMs) {
    // Each key's attempts are counted under a lock of its own, taken in one order by every
    // process, so two attempts at once cannot both take a key's last place.
    std::vector<std::pair<std::int64_t, const AttemptLimit*>> locked;
    for (const AttemptLimit& limit : limits) locked.emplace_back(LockId(limit.key), &limit);
    std::sort(locked.begin(), locked.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::int64_t wait = 0;
    Lease db(impl_->connections);
    InPgTransaction(*db, [&] {
        wait = 0;
        for (const auto& [id, limit] : locked)
            db->Run("SELECT pg_advisory_xact_lock($1::bigint)", PgParams().Int(id));
        for (const auto& [id, limit] : locked) {
            const PgRows full = db->Run(
                "SELECT at_ms FROM login_attempts WHERE limit_key = $1 AND at_ms > $2 "
                "ORDER BY at_ms DESC LIMIT 1 OFFSET $3",
                PgParams()
                    .Bytes(limit->key)
                    .Int(nowMs - windowMs)
                    .Int(std::max(limit->most - 1, 0)));
            if (full.Count() == 1) wait = std::max(wait, full.Int(0, 0) + windowMs - nowMs);
        }
        if (wait == 0)
            for (const auto& [id, limit] : locked)
                db->Run("INSERT INTO login_attempts(limit_key, at_ms) VALUES($1, $2)",
                        PgParams().Bytes(limit->key).Int(nowMs));
        db->Run(
            "DELETE FROM login_attempts WHERE ctid IN (SELECT ctid FROM login_attempts "
            "WHERE at_ms <= $1 LIMIT $2 FOR UPDATE SKIP LOCKED)",
            PgParams().Int(nowMs - windowMs).Int(kSweptPerLogin));
    });
    return wait;
}

}  // namespace backend
