#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backend_address.h"

namespace engine {

struct HttpTransportSettings {
    // Bounds of each wait on the network; they also bound how long teardown can take.
    std::chrono::milliseconds connectTimeout{3000};
    std::chrono::milliseconds readTimeout{5000};
    // Requests that may be in flight at once, one kept-alive connection each.
    int workers = 4;
};

// What came back for one request: an HTTP status and body, or why there was no answer.
struct HttpReply {
    uint64_t id = 0;
    // 0 when no answer came (`failure` says why).
    int status = 0;
    std::string body;
    std::string failure;
};

// JSON POSTs to one server from a small pool of worker threads. Post() only queues; replies
// are collected in the order they arrive and taken by the thread that posts.
class HttpTransport {
  public:
    HttpTransport(BackendAddress address, HttpTransportSettings settings);
    // Cuts the connections of requests in flight and joins the workers: bounded by the
    // connect timeout at most. Requests not yet sent and replies not yet taken are dropped.
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // `ticket`, when not empty, goes out as the bearer of the request.
    void Post(uint64_t id, std::string path, std::string body, std::string ticket);
    // Every reply that has arrived since the last call, oldest first.
    std::vector<HttpReply> TakeReplies();

  private:
    // The queues, the workers and their connections; the library's types stay in the source.
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
