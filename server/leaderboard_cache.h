#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace backend {

// Answers of leaderboard reads, kept for as long as the store's data version stays the same:
// a board is read far more often than any score changes, and its answer is the costliest
// to build. A kept answer is shared, never copied, by every request it answers. Any thread.
class LeaderboardCache {
  public:
    using Answer = std::shared_ptr<const std::string>;

    explicit LeaderboardCache(size_t capacity) : capacity_(capacity) {}

    // The answer kept for `key` at `version`; null when none is.
    Answer Find(const std::string& key, std::uint64_t version);
    // Keeps `answer`, read at `version`; answers of every other version are dropped.
    void Keep(const std::string& key, std::uint64_t version, Answer answer);

  private:
    const size_t capacity_;
    std::mutex mutex_;
    std::uint64_t version_ = 0;
    std::unordered_map<std::string, Answer> answers_;
};

}  // namespace backend
