#pragma once

#include <memory>
#include <string>

#include "server/stores/store.h"

namespace backend {

// The store in one SQLite file: write-ahead log, full sync, bound parameters only. Writes go
// through one writer that commits the writes of concurrent requests together; reads use a
// pool of connections of their own. Other processes may open the same file (they wait up to
// the busy timeout for its lock).
class SqliteStore final : public Store {
  public:
    static constexpr int kSchemaVersion = 2;
    static constexpr int kDefaultBusyTimeoutMs = 5000;

    // Opens the file, creating it and its schema when it is new and bringing an older schema
    // of this server up to date. Throws StoreError for a file that cannot be opened, is not
    // this server's database, or has a newer schema: a server's data is never moved aside or
    // replaced.
    explicit SqliteStore(const std::string& path, int busyTimeoutMs = kDefaultBusyTimeoutMs);
    // Finishes the writes under way, then closes every connection.
    ~SqliteStore() override;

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
    std::optional<std::uint64_t> DataVersion() override;
    std::optional<std::uint64_t> DataVersionWithoutWaiting() override;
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
