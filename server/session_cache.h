#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "server/secrets.h"
#include "server/stores/store.h"

namespace backend {

// Sessions found in the store, by their ticket's hash: a session lasts unchanged until it
// expires, so one found once answers every later request of its ticket without the store.
// At most `capacity` are kept: one more drops them all, to be found in the store again.
// Any thread.
class SessionCache {
  public:
    explicit SessionCache(size_t capacity) : capacity_(capacity) {}

    // The kept session of `ticketHash`, unless it has expired by `nowMs`.
    std::optional<Session> Find(const Digest& ticketHash, std::int64_t nowMs);
    // Keeps `session`, found in the store for `ticketHash`.
    void Keep(const Digest& ticketHash, const Session& session);

  private:
    const size_t capacity_;
    std::mutex mutex_;
    std::unordered_map<Digest, Session> sessions_;
};

}  // namespace backend
