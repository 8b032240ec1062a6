#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace backend {

// The limits a peer can run into; each refusal is counted, never logged on its own, so an
// attacker cannot grow the log at the rate it opens connections.
enum class Refusal {
    TooManyConnections,            // over the cap of connections in all
    TooManyConnectionsPerAddress,  // over the cap from one address
    SlowHeader,                    // the header not whole within its deadline: 408
    SlowBody,                      // the body below its minimum rate: 408
    HeaderTooLarge,                // 431
    BodyTooLarge,                  // 413
    Busy,                          // the workers' queue full: 503
    Malformed,                     // not HTTP this server reads: 400
};
inline constexpr size_t kRefusalKinds = 8;

// The server's log: one line per answered request, the server's own notices, and a summary
// of the refusals at most once a second. Lines go to `sink` (standard error when empty).
// Thread-safe.
class RequestLog {
  public:
    explicit RequestLog(std::function<void(const std::string& line)> sink);

    // The line of one answered request: address, method, path, status, the time from the
    // request's first byte to its answer, and a 500's reason.
    void Request(std::string_view address, std::string_view method, std::string_view path,
                 int status, std::chrono::steady_clock::duration took, std::string_view fault);
    void Notice(const std::string& line);
    void Count(Refusal refusal);
    // Writes one line with the refusals counted since the last call, when there were any.
    // Called once a second.
    void Summarise();

  private:
    void Write(std::string line);

    std::function<void(const std::string&)> sink_;
    std::mutex mutex_;
    std::array<std::atomic<std::uint64_t>, kRefusalKinds> counts_{};
};

}  // namespace backend
