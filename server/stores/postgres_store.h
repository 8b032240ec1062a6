#pragma once

#include <memory>
#include <string>

#include "server/stores/store.h"

namespace backend {

// The store in a PostgreSQL database, shared by any number of server processes: bound
// parameters only, a transaction for every write of more than one row, and every order that
// must hold across processes (first logins, statistic raises, login attempts) kept by the
// database itself. Each call takes a connection of its own from a pool.
class PostgresStore final : public Store {
  public:
    static constexpr int kSchemaVersion = 1;

    // Connects to `url` (postgres:// or postgresql://) and creates the schema in a database
    // that has none, or brings an older one of this server up to date. Throws StoreError for a
    // database that cannot be reached, holds tables of something else, or has a newer schema.
    // No message holds the URL's password.
    explicit PostgresStore(const std::string& url);
    ~PostgresStore() override;

    LoginOutcome Login(const LoginIdentity& identity, bool createAccount,
                       const std::string& newPlayerId, const NewSession& session) override;
    std::optional<Session> FindSession(const Digest& ticketHash, std::int64_t nowMs) override;
    void SetDisplayName(const std::string& playerId, const std::string& displayName) override;
    bool UpdateUserData(const std::string& playerId, const KeyValues& entries,
                        std::uint64_t quotaBytes) override;
    KeyValues GetUserData(const std::string& playerId,
                          const std::optional<std::vector<std::string>>& keys) override;
    void UpdateStatistics(const std::string& playerId, const std::string& titleId,
                          const std::vector<StatisticValue>& values) override;
    // None: other processes write without telling this one, so nothing read is kept.
    std::optional<std::uint64_t> DataVersion() override;
    std::vector<LeaderboardRow> GetLeaderboard(const std::string& titleId,
                                               const std::string& statistic, std::int64_t start,
                                               int count) override;
    std::int64_t CountLoginAttempt(const std::vector<AttemptLimit>& limits, std::int64_t windowMs,
                                   std::int64_t nowMs) override;
    bool TitleHasAccounts(const std::string& titleId) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace backend
