/*
 * Carries queued requests to the server over sockets and hands back the replies. Post queues a
 * Request; a worker thread in Serve takes it, Exchange makes one or two Attempts on that worker's
 * own socket, and the reply is stored until TakeReplies collects it. One mutex guards both queues
 * and the stopping flag, and it is released during network work. Each Attempt runs a coroutine and
 * a timer on the worker's io_context and returns once that context stops running. The destructor
 * must join the workers before State goes, since the threads hold a plain pointer to it.
 */
#include "platform/backend/http_transport.h"

#include <atomic>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "protocol/backend_wire.h"

namespace engine {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using asio::use_awaitable;

// The id is copied into the reply so that the poster can match the two. An empty ticket means no
// authorization header, and an empty prepare leaves the reply's deliver unset.
struct Request {
    uint64_t id = 0;
    std::string path;
    std::string body;
    std::string ticket;
    HttpPrepare prepare;
};

// Why a request got no answer, or a bad one, for a person.
void Explain(const boost::system::error_code& error, bool timedOut, bool connected,
             const HttpTransportSettings& settings, HttpReply& reply) {
    // Tested first because the timer ends an exchange by closing its socket: the error that
    // follows would otherwise read as a lost connection.
    if (timedOut) {
        reply.failure = connected ? "no whole answer within " +
                                        std::to_string(settings.readTimeout.count()) + " ms"
                                  : "connecting timed out";
        return;
    }
    // The limit errors share a category with the malformed-message errors below, so they must be
    // picked out first. The size is a whole-number division: 8192 bytes reads as "8 KiB".
    if (error == http::error::header_limit) {
        reply.badAnswer = true;
        reply.failure =
            "its header block is over " + std::to_string(settings.mostHeaderBytes / 1024) + " KiB";
    } else if (error == http::error::body_limit || error == http::error::buffer_overflow) {
        reply.badAnswer = true;
        reply.failure = "it is over " + std::to_string(settings.mostAnswerBytes / 1024) + " KiB";
    } else if (error.category() ==
                   beast::http::make_error_code(http::error::bad_version).category() &&
               error != http::error::end_of_stream && error != http::error::partial_message) {
        reply.badAnswer = true;
        reply.failure = "it is not HTTP (" + error.message() + ")";
    } else if (!connected) {
        reply.failure = "cannot connect";
    } else {
        reply.failure = "the connection was lost";
    }
}

// A kept-alive connection the server closed while idle fails at once, before any answer.
bool StaleConnection(const boost::system::error_code& error) {
    return error == http::error::end_of_stream || error == asio::error::connection_reset ||
           error == asio::error::broken_pipe || error == asio::error::eof;
}

}  // namespace

// The mutex guards requests, replies and stopping. The address, the settings and the list of
// workers are filled in before the first thread starts and only read afterwards, so they need no
// lock.
struct HttpTransport::State {
    // One thread and one kept-alive connection; only its own thread touches them.
    struct Worker {
        // The 1 tells Asio that one thread will run this context. Calling stop() from the
        // destructor's thread is still allowed.
        asio::io_context io{1};
        std::optional<tcp::socket> socket;
        std::thread thread;
        // Set by the worker as its last act and polled by the destructor without the mutex, hence
        // atomic.
        std::atomic<bool> done{false};
    };

    BackendAddress address;
    HttpTransportSettings settings;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable arrived;
    std::deque<Request> requests;
    std::vector<HttpReply> replies;
    bool stopping = false;
    std::vector<std::unique_ptr<Worker>> workers;

    void Serve(Worker& worker) {
        for (;;) {
            Request request;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !requests.empty(); });
                // Checked before the queue is touched, so requests still waiting at shutdown are
                // dropped instead of sent.
                if (stopping) return;
                request = std::move(requests.front());
                requests.pop_front();
            }
            // Runs without the lock, so Post and TakeReplies don't wait for the network. The
            // prepare call that follows is unlocked too and also sees failed replies.
            HttpReply reply = Exchange(worker, request);
            if (request.prepare) reply.deliver = request.prepare(reply);
            {
                std::lock_guard lock(mutex);
                // Shutdown may have begun during the exchange; a reply cut short by it must not
                // reach the poster.
                if (stopping) return;
                replies.push_back(std::move(reply));
            }
            arrived.notify_all();
        }
    }

    // One request within its one deadline; once more on a fresh connection when a kept-alive
    // one turns out closed before any byte of the answer.
    HttpReply Exchange(Worker& worker, const Request& request) {
        // Taken once, outside the loop, so a second attempt gets only the time the first one left
        // over. With a 10 s limit and 2 s spent, the retry has 8 s.
        const auto deadline = std::chrono::steady_clock::now() + settings.readTimeout;
        for (int attempt = 0;; ++attempt) {
            // Read before the attempt, which may open a new socket and so hide whether this one
            // was reused.
            const bool reused = worker.socket && worker.socket->is_open();
            HttpReply reply;
            reply.id = request.id;
            boost::system::error_code failure;
            bool answered = false;
            Attempt(worker, request, deadline, reply, failure, answered);
            if (!failure) return reply;
            // After a failure the stream may hold half a message, so the socket is dropped and the
            // next attempt or request connects afresh.
            if (worker.socket) {
                boost::system::error_code ignored;
                worker.socket->close(ignored);
                worker.socket.reset();
            }
            if (reused && attempt == 0 && !answered && StaleConnection(failure) &&
                std::chrono::steady_clock::now() < deadline)
                continue;
            return reply;
        }
    }

    void Attempt(Worker& worker, const Request& request,
                 std::chrono::steady_clock::time_point deadline, HttpReply& reply,
                 boost::system::error_code& failure, bool& answered) {
        asio::io_context& io = worker.io;
        // A context that has run out of work stays stopped, and run() would return at once on the
        // worker's next attempt without this.
        io.restart();
        bool timedOut = false;
        bool connected = worker.socket && worker.socket->is_open();
        asio::steady_timer timer(io);
        // Setting a new expiry cancels the wait before it, whose handler then gets an error and
        // returns. That lets the timer be armed for connecting and again for the answer.
        auto arm = [&](std::chrono::steady_clock::time_point until) {
            timer.expires_at(until);
            timer.async_wait([&](boost::system::error_code error) {
                if (error) return;
                timedOut = true;
                boost::system::error_code ignored;
                if (worker.socket) worker.socket->close(ignored);
            });
        };
        // A new connection has the shorter of two limits. With a connect timeout of 3 s and 10 s
        // left it is 3 s; with 1 s left it is 1 s. Once connected, the timer is moved to the full
        // deadline.
        arm(connected
                ? deadline
                : std::min(deadline, std::chrono::steady_clock::now() + settings.connectTimeout));
        auto exchange = [&]() -> asio::awaitable<void> {
            if (!connected) {
                tcp::resolver resolver(io);
                const auto endpoints = co_await resolver.async_resolve(
                    address.host, std::to_string(address.port), use_awaitable);
                worker.socket.emplace(io);
                co_await asio::async_connect(*worker.socket, endpoints, use_awaitable);
                worker.socket->set_option(tcp::no_delay(true));
                connected = true;
                arm(deadline);
            }
            http::request<http::string_body> message{http::verb::post, request.path, 11};
            message.set(http::field::host, address.host);
            message.set(wire::header::kContentType, wire::header::kJson);
            if (!request.ticket.empty())
                message.set(wire::header::kAuthorization, wire::header::kBearer + request.ticket);
            message.keep_alive(true);
            // Copied, not moved, because the same request may be sent a second time.
            message.body() = request.body;
            // Derives the Content-Length header from the body, so it has to come after the body is
            // set.
            message.prepare_payload();
            co_await http::async_write(*worker.socket, message, use_awaitable);
            beast::flat_buffer buffer(settings.mostAnswerBytes);
            http::response_parser<http::string_body> parser;
            parser.header_limit(static_cast<std::uint32_t>(settings.mostHeaderBytes));
            parser.body_limit(settings.mostAnswerBytes);
            const size_t headerBytes =
                co_await http::async_read_header(*worker.socket, buffer, parser, use_awaitable);
            answered = true;
            // What the header used is taken off the body's limit: 1000 bytes allowed and 200 read
            // leave 800. The min stops the unsigned subtraction from wrapping round when the
            // header count is larger.
            parser.body_limit(settings.mostAnswerBytes -
                              std::min(headerBytes, settings.mostAnswerBytes));
            co_await http::async_read(*worker.socket, buffer, parser, use_awaitable);
            reply.status = static_cast<int>(parser.get().result_int());
            reply.body = std::move(parser.get().body());
            // The server will not keep this connection. Closing it makes is_open() false, so the
            // next request connects again.
            if (!parser.get().keep_alive()) {
                boost::system::error_code ignored;
                worker.socket->close(ignored);
            }
        };
        asio::co_spawn(io, exchange, [&](std::exception_ptr thrown) {
            // A pending timer counts as work, and without this cancel run() would go on until the
            // timer expired.
            timer.cancel();
            if (!thrown) return;
            try {
                std::rethrow_exception(thrown);
            } catch (const boost::system::system_error& error) {
                failure = error.code();
            } catch (const std::exception&) {
                failure = asio::error::fault;
            }
        });
        io.run();
        if (timedOut && !failure) failure = asio::error::timed_out;
        // Status and body may already be filled in when the timer fires late, so they are cleared:
        // a failed reply carries status 0, no body and a reason.
        if (failure) {
            reply.status = 0;
            reply.body.clear();
            Explain(failure, timedOut, connected, settings, reply);
        }
    }
};

HttpTransport::HttpTransport(BackendAddress address, HttpTransportSettings settings)
    : state_(std::make_unique<State>()) {
    state_->address = std::move(address);
    state_->settings = settings;
    // Zero or a negative setting still gives one worker; with none, posted requests would wait for
    // ever.
    const int count = settings.workers < 1 ? 1 : settings.workers;
    for (int i = 0; i < count; ++i) state_->workers.push_back(std::make_unique<State::Worker>());
    for (auto& worker : state_->workers)
        worker->thread = std::thread([state = state_.get(), &worker = *worker] {
            state->Serve(worker);
            worker.done = true;
        });
}

HttpTransport::~HttpTransport() {
    {
        std::lock_guard lock(state_->mutex);
        // Changed under the mutex, so a worker cannot test its wait condition, miss the change and
        // then sleep through the notification.
        state_->stopping = true;
    }
    state_->wake.notify_all();
    // Ends the waits of the requests in flight now: each worker's context is stopped (again
    // while an exchange could still begin its next wait), and its thread sees `stopping`
    // once the exchange returns.
    for (auto& worker : state_->workers) {
        // One stop() is not enough, because restart() at the start of an attempt undoes it.
        while (!worker->done) {
            worker->io.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        worker->thread.join();
    }
}

void HttpTransport::Post(uint64_t id, std::string path, std::string body, std::string ticket,
                         HttpPrepare prepare) {
    {
        std::lock_guard lock(state_->mutex);
        state_->requests.push_back(
            {id, std::move(path), std::move(body), std::move(ticket), std::move(prepare)});
    }
    state_->wake.notify_one();
}

std::vector<HttpReply> HttpTransport::TakeReplies() {
    std::lock_guard lock(state_->mutex);
    return std::exchange(state_->replies, {});
}

bool HttpTransport::WaitForReply(std::chrono::milliseconds most) {
    std::unique_lock lock(state_->mutex);
    // Returns true at once when replies are already waiting and false when the time runs out. The
    // replies stay queued for TakeReplies.
    return state_->arrived.wait_for(lock, most, [&] { return !state_->replies.empty(); });
}

}  // namespace engine
