#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include "server/stores/store.h"

namespace backend {

// Decides whether a login may go ahead, counting attempts per caller address and per login
// identity. The counts live in the store, so every server process on one database shares
// them: at most `perAddress` and `perIdentity` attempts in any `window`.
class LoginLimiter {
  public:
    LoginLimiter(Store& store, int perAddress, int perIdentity, std::chrono::seconds window);

    // Counts an attempt from `address` for `identity` (a hash, never the id) at `nowMs` of
    // the wall clock (the clock the processes share) and returns 0 when it may go ahead, else
    // the whole seconds after which the caller may try again. A refused attempt is not
    // counted. Any thread; throws StoreError when the store fails.
    int Admit(std::string_view address, std::string_view identity, std::int64_t nowMs);

  private:
    Store& store_;
    const int perAddress_;
    const int perIdentity_;
    const std::chrono::seconds window_;
};

}  // namespace backend
