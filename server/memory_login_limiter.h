#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/login_limiter.h"

namespace backend {

// The limiter of one process: at most `perAddress` and `perIdentity` attempts in any
// `window`, kept as the times of the attempts within it.
class MemoryLoginLimiter final : public LoginLimiter {
  public:
    MemoryLoginLimiter(int perAddress, int perIdentity, std::chrono::seconds window);

    int Admit(std::string_view address, std::string_view identity, Clock::time_point now) override;

  private:
    using Attempts = std::deque<Clock::time_point>;
    using Table = std::unordered_map<std::string, Attempts>;

    // Seconds to wait before `attempts` has room for one more (0: room now).
    int WaitFor(Attempts& attempts, int limit, Clock::time_point now) const;
    // Forgets callers with no attempt left in the window, so the tables stay small.
    void Sweep(Table& table, Clock::time_point now);

    const int perAddress_;
    const int perIdentity_;
    const std::chrono::seconds window_;
    std::mutex mutex_;
    Table byAddress_;
    Table byIdentity_;
    Clock::time_point lastSweep_{};
};

}  // namespace backend
