/*
 * Keeps answers for a single data version at a time, under one mutex. Find() gives nothing for
 * another version, and Keep() is what moves the cache to a new one.
 */
#include "server/leaderboard_cache.h"

namespace backend {

LeaderboardCache::Answer LeaderboardCache::Find(const std::string& key, std::uint64_t version) {
    std::lock_guard lock(mutex_);
    if (version != version_) return nullptr;
    const auto found = answers_.find(key);
    if (found == answers_.end()) return nullptr;
    return found->second;
}

void LeaderboardCache::Keep(const std::string& key, std::uint64_t version, Answer answer) {
    std::lock_guard lock(mutex_);
    // A full cache is emptied whole rather than entry by entry, even when `key` is already in it.
    if (version != version_ || answers_.size() >= capacity_) {
        answers_.clear();
        version_ = version;
    }
    answers_[key] = std::move(answer);
}

}  // namespace backend
