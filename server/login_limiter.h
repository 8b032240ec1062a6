#pragma once

#include <chrono>
#include <string_view>

namespace backend {

// Decides whether a login may go ahead, counting attempts per caller address and per login
// identity. Kept behind this interface so that several server processes can share one.
class LoginLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    virtual ~LoginLimiter() = default;

    // Counts an attempt from `address` for `identity` (a hash, never the id) and returns 0
    // when it may go ahead, else the whole seconds after which the caller may try again.
    // A refused attempt is not counted. Any thread.
    virtual int Admit(std::string_view address, std::string_view identity,
                      Clock::time_point now) = 0;
};

}  // namespace backend
