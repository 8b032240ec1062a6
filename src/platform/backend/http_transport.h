#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backend_address.h"
#include "platform/backend/backend_transport.h"

namespace engine {

// JSON POSTs to one server from a small pool of worker threads. Post() only queues; replies
// are read and parsed on the workers, collected in the order they arrive and taken by the
// thread that posts.
class HttpTransport final : public BackendTransport {
  public:
    HttpTransport(BackendAddress address, HttpTransportSettings settings);
    // Cuts the connections of requests in flight and joins the workers: bounded by the
    // connect timeout at most. Requests not yet sent and replies not yet taken are dropped.
    ~HttpTransport() override;
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // `prepare` reads the reply on the worker.
    void Post(uint64_t id, std::string path, std::string body, std::string ticket,
              HttpPrepare prepare) override;
    std::vector<HttpReply> TakeReplies() override;
    bool WaitForReply(std::chrono::milliseconds most) override;

  private:
    // The queues, the workers and their connections; the library's types stay in the source.
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
