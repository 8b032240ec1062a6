#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "server/http/http_exchange.h"
#include "server/http/http_limits.h"

namespace backend {

class RequestLog;

// HTTP/1.1 on a few I/O threads that never wait on the store: each connection is a state
// machine with deadlines and limits, and requests are answered on a bounded pool of workers
// (503 with Retry-After at once when its queue is full).
class HttpServer {
  public:
    struct Settings {
        HttpLimits limits;
        int ioThreads = 1;
        int workers = 4;
        size_t queueLimit = 256;
    };
    // Every request read whole within the limits goes to `answerFromMemory` on its I/O
    // thread (which must never wait), and, when that gives none, to `answer` on a worker.
    HttpServer(Settings settings, std::function<HttpAnswer(const HttpRequest&)> answer,
               std::function<std::optional<HttpAnswer>(const HttpRequest&)> answerFromMemory,
               RequestLog& log);
    // Stops, as Stop() does.
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds `host`:`port` (0: a free port) and serves; false with the reason in `error`.
    bool Listen(const std::string& host, int port, std::string* error);
    // The port it listens on; 0 before a successful Listen.
    int Port() const;
    // Stops accepting, closes idle and slow connections at once, lets the requests being
    // answered finish for at most `grace`, then closes the rest and joins every thread; no
    // worker runs after it returns. Idempotent.
    void Stop(std::chrono::milliseconds grace);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace backend
