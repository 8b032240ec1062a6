#include "server/login_limiter.h"

#include <string>

namespace backend {

LoginLimiter::LoginLimiter(Store& store, int perAddress, int perIdentity,
                           std::chrono::seconds window)
    : store_(store), perAddress_(perAddress), perIdentity_(perIdentity), window_(window) {}

int LoginLimiter::Admit(std::string_view address, std::string_view identity, std::int64_t nowMs) {
    // One table holds both kinds of key; the first byte keeps an address from ever meeting
    // an identity.
    const std::vector<AttemptLimit> limits = {
        {"a" + std::string(address), perAddress_},
        {"i" + std::string(identity), perIdentity_},
    };
    const std::int64_t windowMs = std::chrono::milliseconds(window_).count();
    const std::int64_t waitMs = store_.CountLoginAttempt(limits, windowMs, nowMs);
    if (waitMs <= 0) return 0;
    // Rounded up: a caller that waits what it is told is let in.
    return static_cast<int>((waitMs + 999) / 1000);
}

}  // namespace backend
