#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "server/http/http_exchange.h"
#include "server/http/http_limits.h"
#include "server/http/http_request_reading.h"
#include "server/http/request_log.h"

namespace backend {

class ConnectionRegistry;
class WorkerPool;

// What every connection shares: the limits, where requests are answered, the log.
struct ConnectionContext {
    const HttpLimits& limits;
    WorkerPool& workers;
    // Runs on a worker: the answer to one request.
    std::function<HttpAnswer(const HttpRequest&)> answer;
    // Runs on the connection's thread first, never waiting: the answer when memory alone
    // gives it, so that the request needs no worker; nullopt otherwise.
    std::function<std::optional<HttpAnswer>(const HttpRequest&)> answerFromMemory;
    RequestLog& log;
    ConnectionRegistry& registry;
};

// One client connection as a small state machine on its own strand: waiting for a request,
// reading its header, reading its body, waiting for a worker's answer (unless memory gives
// it at once), writing it. Every wait
// has its deadline; no state holds a thread.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
  public:
    // `socket` runs on a strand of its own; `id` is the registry's.
    HttpConnection(boost::asio::ip::tcp::socket socket, std::string address, std::uint64_t id,
                   ConnectionContext& context);
    // Leaves the registry.
    ~HttpConnection();

    // Begins waiting for the first request.
    void Start();
    // For the server's stop: closes the connection at once unless a request of it is being
    // answered, in which case it closes once that answer is written. Any thread.
    void Shutdown();
    // Closes the connection whatever it is doing. Any thread.
    void Close();

  private:
    enum class Phase { Idle, Header, Body, Answering, Writing, Closed };
    using Clock = std::chrono::steady_clock;

    void AwaitRequest();
    void BeginRequest();
    void OnHeader(boost::beast::error_code error);
    void ReadBody();
    void OnBody(boost::beast::error_code error, size_t bytes);
    void Dispatch();
    // Answers the read failure `error` (a limit, a malformed request, or the peer gone).
    void Fail(boost::beast::error_code error);
    void Refuse(const ReadRefusal& refusal);
    void Write(HttpAnswer answer, bool logged);
    void CloseNow();
    // Ends a connection whose answer has been written, without resetting it.
    void Linger();
    // Reads and drops what the peer still sends until it closes.
    void Drain();

    // Runs TimedOut() at `deadline` unless disarmed (or armed again) first.
    void Arm(Clock::time_point deadline);
    void Disarm();
    void TimedOut();

    boost::asio::ip::tcp::socket socket_;
    boost::asio::steady_timer timer_;
    std::uint64_t timerGeneration_ = 0;
    const std::string address_;
    const std::uint64_t id_;
    ConnectionContext& context_;

    Phase phase_ = Phase::Idle;
    bool timedOut_ = false;
    bool stopping_ = false;
    bool keepAlive_ = true;
    boost::beast::flat_buffer buffer_;
    std::optional<RequestParser> parser_;
    Clock::time_point started_;
    Clock::time_point bodyStarted_;
    size_t bodyBytes_ = 0;
    size_t drained_ = 0;
    std::string method_;
    std::string path_;
    bool head_ = false;
    std::shared_ptr<void> response_;
};

}  // namespace backend
