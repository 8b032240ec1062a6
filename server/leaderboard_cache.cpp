/*
 * Holds answers for one data version at a time, under one lock: a lookup at another version
 * misses, and keeping an answer at another version starts the map afresh.
 */
#include "server/leaderboard_cache.h"

namespace backend {

std::optional<std::string> LeaderboardCache::Find(const std::string& key, std::uint64_t version) {
    std::lock_guard lock(mutex_);
    if (version != version_) return std::nullopt;
    const auto found = answers_.find(key);
    if (found == answers_.end()) return std::nullopt;
    return found->second;
}

void LeaderboardCache::Keep(const std::string& key, std::uint64_t version, std::string answer) {
    std::lock_guard lock(mutex_);
    // Reaching the capacity empties the map too, so it starts again with this answer alone.
    if (version != version_ || answers_.size() >= capacity_) {
        answers_.clear();
        version_ = version;
    }
    answers_[key] = std::move(answer);
}

}  // namespace backend
