#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "server/secrets.h"

namespace backend {

// A failure of the storage itself (not of the request): the server answers 500.
class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// How an account was first logged in; also its origination on the leaderboard.
struct LoginIdentity {
    std::string titleId;
    std::string origination;  // "CustomId", "AndroidDevice", "GameCenter" or "GooglePlay"
    Digest idHash;            // of the login id: the store never holds the id itself
};

struct NewSession {
    Digest ticketHash;
    std::int64_t nowMs = 0;
    std::int64_t expiresAtMs = 0;
};

struct LoginOutcome {
    bool found = false;  // false: no account and none was to be made
    bool newlyCreated = false;
    std::string playerId;
};

struct Session {
    std::string playerId;
    std::string titleId;
    std::int64_t expiresAtMs = 0;
};

using KeyValues = std::vector<std::pair<std::string, std::string>>;

struct StatisticValue {
    std::string name;
    std::int32_t value = 0;
};

// At most `most` login attempts under `key` in any window.
struct AttemptLimit {
    std::string key;
    int most = 0;
};

struct LeaderboardRow {
    std::string playerId;
    std::string displayName;
    std::int32_t value = 0;
    std::string origination;
};

// Where accounts, sessions, user data and statistics live. Every write operation is one
// transaction: it happens whole or not at all, and is durable once it returns. Every
// operation may be called from many threads at once; all throw StoreError when the storage
// fails.
class Store {
  public:
    virtual ~Store() = default;

    // Finds the account of `identity` (creating it when `createAccount` and there is none,
    // with `newPlayerId`) and, when there is one, opens `session` for it. Two logins of one
    // identity at once find or make the same account.
    virtual LoginOutcome Login(const LoginIdentity& identity, bool createAccount,
                               const std::string& newPlayerId, const NewSession& session) = 0;
    // The session of a ticket's hash, unless it has expired by `nowMs`. A session is never
    // ended nor changed before it expires, so one found may be kept until then.
    virtual std::optional<Session> FindSession(const Digest& ticketHash, std::int64_t nowMs) = 0;
    virtual void SetDisplayName(const std::string& playerId, const std::string& displayName) = 0;
    // Writes the entries, unless the player's user data (keys and values, in bytes) would then
    // pass `quotaBytes` and grow: then it writes nothing and answers false.
    virtual bool UpdateUserData(const std::string& playerId, const KeyValues& entries,
                                std::uint64_t quotaBytes) = 0;
    // The player's entries in key order: those of `keys`, or all when none is given.
    virtual KeyValues GetUserData(const std::string& playerId,
                                  const std::optional<std::vector<std::string>>& keys) = 0;
    // Keeps the higher of each stored and reported value; a raise counts as reached now.
    virtual void UpdateStatistics(const std::string& playerId, const std::string& titleId,
                                  const std::vector<StatisticValue>& values) = 0;
    // A number that differs once any write to the store has committed, from this process or
    // another; none when the store cannot tell, and then nothing read may be cached.
    virtual std::optional<std::uint64_t> DataVersion() = 0;
    // As DataVersion(), for a thread that must not wait: none at once whenever telling would
    // wait on the store (another thread asking, the file locked) or fail.
    virtual std::optional<std::uint64_t> DataVersionWithoutWaiting() { return std::nullopt; }
    // Counts one login attempt at `nowMs` under the key of every limit, unless one of them
    // already holds its most attempts within the `windowMs` before: then it counts nothing and
    // answers the milliseconds until that key has room. 0 when counted. The count is the
    // store's, so it holds for every process that shares it.
    virtual std::int64_t CountLoginAttempt(const std::vector<AttemptLimit>& limits,
                                           std::int64_t windowMs, std::int64_t nowMs) = 0;
    // Highest value first, then who reached it first, then player id.
    virtual std::vector<LeaderboardRow> GetLeaderboard(const std::string& titleId,
                                                       const std::string& statistic,
                                                       std::int64_t start, int count) = 0;
    // Whether any account has logged in to the title: a title exists once it is used.
    virtual bool TitleHasAccounts(const std::string& titleId) = 0;
};

}  // namespace backend
