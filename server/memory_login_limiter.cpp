/*
 * Limits logins with a sliding window, keeping the times of admitted attempts per address and per
 * identity. Admit sweeps out stale callers when a window has passed since the last sweep, then
 * takes the longer of the two waits. It records the attempt under both keys only if neither has to
 * wait.
 */
#include "server/memory_login_limiter.h"

#include <algorithm>

namespace backend {

MemoryLoginLimiter::MemoryLoginLimiter(int perAddress, int perIdentity, std::chrono::seconds window)
    : perAddress_(perAddress), perIdentity_(perIdentity), window_(window) {}

int MemoryLoginLimiter::WaitFor(Attempts& attempts, int limit, Clock::time_point now) const {
    while (!attempts.empty() && attempts.front() + window_ <= now) attempts.pop_front();
    // Attempts are in time order, so the front one frees the next place. With a limit of 2, a
    // window of 60 s and attempts at 0 s and 10 s, a call at 30 s waits 0 + 60 - 30 = 30 s.
    if (static_cast<int>(attempts.size()) < limit) return 0;
    const auto wait = attempts.front() + window_ - now;
    // Rounded up: a caller that waits what it is told is let in.
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(wait).count();
    return static_cast<int>(std::max<decltype(seconds)>(seconds, 1));
}

void MemoryLoginLimiter::Sweep(Table& table, Clock::time_point now) {
    for (auto entry = table.begin(); entry != table.end();) {
        // The back is the newest attempt; once it has expired, so have those before it.
        if (entry->second.empty() || entry->second.back() + window_ <= now)
            entry = table.erase(entry);
        else
            ++entry;
    }
}

int MemoryLoginLimiter::Admit(std::string_view address, std::string_view identity,
                              Clock::time_point now) {
    std::lock_guard lock(mutex_);
    // Sweeping comes before the references below are taken, since erasing an entry would leave a
    // reference to it dangling.
    if (now - lastSweep_ >= window_) {
        Sweep(byAddress_, now);
        Sweep(byIdentity_, now);
        lastSweep_ = now;
    }
    Attempts& fromAddress = byAddress_[std::string(address)];
    Attempts& forIdentity = byIdentity_[std::string(identity)];
    const int wait =
        std::max(WaitFor(fromAddress, perAddress_, now), WaitFor(forIdentity, perIdentity_, now));
    // Returning before the pushes keeps refused attempts from lengthening the wait.
    if (wait > 0) return wait;
    fromAddress.push_back(now);
    forIdentity.push_back(now);
    return 0;
}

}  // namespace backend
