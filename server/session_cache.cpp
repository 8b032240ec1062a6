/*
 * Answers ticket lookups from a map that Find and Keep touch only under the mutex; Find returns a
 * copy, so no caller holds a reference into it.
 */
#include "server/session_cache.h"

namespace backend {

std::optional<Session> SessionCache::Find(const Digest& ticketHash, std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    const auto found = sessions_.find(ticketHash);
    if (found == sessions_.end()) return std::nullopt;
    if (found->second.expiresAtMs <= nowMs) {
        sessions_.erase(found);
        return std::nullopt;
    }
    return found->second;
}

void SessionCache::Keep(const Digest& ticketHash, const Session& session) {
    std::lock_guard lock(mutex_);
    // With a capacity of 3, the fourth session empties the map and then stands alone.
    if (sessions_.size() >= capacity_) sessions_.clear();
    sessions_.insert_or_assign(ticketHash, session);
}

}  // namespace backend
