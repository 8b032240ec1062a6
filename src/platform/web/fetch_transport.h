#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/backend_address.h"
#include "platform/backend/backend_transport.h"

namespace engine {

// The backend client's transport in the browser: each POST is one fetch of the page (no
// thread, no socket). Without an address the requests go to the page's own origin
// ("/v1/..."), so no request is cross-origin. A fetch is aborted at the read timeout and as
// soon as its body passes the answer cap; a reply is read when its fetch ends, between
// frames, and taken by the next TakeReplies. Main thread only.
class FetchTransport final : public BackendTransport {
  public:
    explicit FetchTransport(std::optional<BackendAddress> address,
                            HttpTransportSettings settings = {});
    // Aborts the fetches in flight; their replies never come.
    ~FetchTransport() override;
    FetchTransport(const FetchTransport&) = delete;
    FetchTransport& operator=(const FetchTransport&) = delete;

    void Post(uint64_t id, std::string path, std::string body, std::string ticket,
              HttpPrepare prepare) override;
    std::vector<HttpReply> TakeReplies() override;
    // The page cannot block: true only when a reply already waits.
    bool WaitForReply(std::chrono::milliseconds most) override;

    // A fetch of this transport ended (called from the page's script).
    void Arrived(uint64_t id, int end, int status, std::string body);

  private:
    std::string prefix_;
    HttpTransportSettings settings_;
    std::map<uint64_t, HttpPrepare> inFlight_;
    std::vector<HttpReply> replies_;
};

}  // namespace engine
