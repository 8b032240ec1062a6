#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backend_address.h"

namespace engine {

struct HttpTransportSettings {
    // Connecting within the first; the whole request, from sending it (connecting included)
    // to the last byte of its answer, within the second.
    std::chrono::milliseconds connectTimeout{3000};
    std::chrono::milliseconds readTimeout{5000};
    // Requests that may be in flight at once, one kept-alive connection each.
    int workers = 4;
    // An answer's header block, and the whole answer with it; nothing is read past either.
    size_t mostHeaderBytes = 16 * 1024;
    size_t mostAnswerBytes = 1024 * 1024;
};

// What came back for one request: an HTTP status and body, or why there was no answer.
struct HttpReply {
    uint64_t id = 0;
    // 0 when no answer came (`failure` says why).
    int status = 0;
    std::string body;
    std::string failure;
    // An answer came that breaks HTTP or the caps (too large): `failure` says how.
    bool badAnswer = false;
    // Made on the transport's thread by the request's `prepare` (the answer read and parsed
    // there); called on the thread that takes the replies, with whether its owner lives.
    std::function<void(bool ownerLives)> deliver;
};

// Reads a reply into what the taking thread then delivers; runs on a transport thread.
using HttpPrepare = std::function<std::function<void(bool ownerLives)>(const HttpReply&)>;

// JSON POSTs to one server from a small pool of worker threads. Post() only queues; replies
// are read and parsed on the workers, collected in the order they arrive and taken by the
// thread that posts.
class HttpTransport {
  public:
    HttpTransport(BackendAddress address, HttpTransportSettings settings);
    // Cuts the connections of requests in flight and joins the workers: bounded by the
    // connect timeout at most. Requests not yet sent and replies not yet taken are dropped.
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // `ticket`, when not empty, goes out as the bearer of the request; `prepare` reads its
    // reply on the worker.
    void Post(uint64_t id, std::string path, std::string body, std::string ticket,
              HttpPrepare prepare);
    // Every reply that has arrived since the last call, oldest first.
    std::vector<HttpReply> TakeReplies();
    // Blocks until a reply waits to be taken or `most` has gone by; true when one waits. For
    // a caller with nothing else to do meanwhile.
    bool WaitForReply(std::chrono::milliseconds most);

  private:
    // The queues, the workers and their connections; the library's types stay in the source.
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
