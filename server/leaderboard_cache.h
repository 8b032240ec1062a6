#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace backend {

// Answers of leaderboard reads, kept for as long as the store's data version stays the same:
// a board is read far more often than any score changes, and its answer is the costliest
// to build. Any thread.
class LeaderboardCache {
  public:
    explicit LeaderboardCache(size_t capacity) : capacity_(capacity) {}

    // The answer kept for `key` at `version`, if any.
    std::optional<std::string> Find(const std::string& key, std::uint64_t version);
    // Keeps `answer`, read at `version`; answers of every other version are dropped.
    void Keep(const std::string& key, std::uint64_t version, std::string answer);

  private:
    const size_t capacity_;
    std::mutex mutex_;
    std::uint64_t version_ = 0;
    std::unordered_map<std::string, std::string> answers_;
};

}  // namespace backend
