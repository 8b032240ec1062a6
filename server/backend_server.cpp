/*
 * Runs the HTTP side of the backend: it opens the store, binds the port and passes POSTs under
 * /v1/ to Operations on a pool of worker threads. Start builds store, limiter and operations in
 * that order, as the later ones are given references to the earlier, and Stop ends the serving
 * thread before taking them apart in reverse. For a request, a hook notes the time, Answer fills
 * in the reply and the logger writes one line. These steps share thread-local variables, which
 * works because a request stays on one worker.
 */
#include "server/backend_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

#include "server/database_url.h"
#include "server/login_limiter.h"
#include "server/open_store.h"
#include "server/operations.h"
#include "server/validation.h"

namespace backend {

namespace {

// Connections that arrive together wait here until the accepting thread takes them.
constexpr int kListenBacklog = 128;
// Used for writing too, so a client that stops sending or receiving can't hold a worker for long.
constexpr time_t kReadTimeoutSeconds = 5;

using Clock = std::chrono::steady_clock;

// What the log line of the request on this worker needs from before the answer was written.
thread_local std::optional<Clock::time_point> requestStarted;
// Set by Answer, then read and cleared by LogRequest, so the next request on this worker doesn't
// inherit it.
thread_local std::string requestFault;

// A path as the log shows it: short, one line, nothing a terminal would act on.
std::string Printable(std::string_view path) {
    constexpr size_t kShown = 128;
    std::string text;
    for (char c : path.substr(0, kShown)) text += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (path.size() > kShown) text += "...";
    return text;
}

struct ErrorCode {
    const char* code;
    const char* message;
};

// The answers httplib gives by itself, before an operation runs.
ErrorCode OwnError(int status) {
    switch (status) {
        case 404:
            return {"NotFound", "no such operation"};
        case 413:
            // The limit itself is kMaxBodyBytes, set in Configure; this text has to change with
            // it.
            return {"BodyTooLarge", "bodies are at most 64 KiB"};
        default:
            return {"MalformedRequest", "the request is not HTTP this server reads"};
    }
}

// httplib's server with the listening socket's backlog raised: its own is 5, and a burst
// of connections beyond that waits a whole second for the client's retry.
class Listener : public httplib::Server {
  public:
    // Port 0 lets the system choose, and *bound receives the real port, or a negative number on
    // failure. The bind calls already make the socket listen; calling listen again only replaces
    // the backlog.
    bool Bind(const std::string& host, int port, int* bound) {
        *bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
        if (*bound < 0) return false;
        ::listen(svr_sock_, kListenBacklog);
        return true;
    }
};

}  // namespace

// Members are destroyed from the last to the first, so the listener goes before the operations it
// calls, and those before the limiter and the store they use.
struct BackendServer::Impl {
    ServerOptions options;
    std::mutex logMutex;
    std::unique_ptr<Store> store;
    std::unique_ptr<LoginLimiter> limiter;
    std::unique_ptr<Operations> operations;
    std::unique_ptr<Listener> http;
    std::thread serving;
    // Set by the serving thread when listening ends for whatever reason, so that Stop doesn't wait
    // for a server that will never run.
    std::atomic<bool> servingEnded{false};
    int port = 0;

    // A log callback gets no locking from here: it must cope by itself with calls from several
    // workers.
    void Log(const std::string& line) {
        if (options.log) {
            options.log(line);
            return;
        }
        // The newline is joined on first, so that one write under the lock puts out a whole line.
        const std::string text = line + "\n";
        std::lock_guard lock(logMutex);
        std::fwrite(text.data(), 1, text.size(), stderr);
    }

    void Answer(const httplib::Request& request, httplib::Response& response) {
        const Reply reply =
            operations->Answer({request.path, request.body,
                                request.get_header_value("Authorization"), request.remote_addr});
        response.status = reply.status;
        response.set_content(reply.body, "application/json");
        if (reply.retryAfterSeconds > 0)
            response.set_header("Retry-After", std::to_string(reply.retryAfterSeconds));
        // The fault goes to the log line only; the client sees just the status and body.
        requestFault = reply.fault;
    }

    void LogRequest(const httplib::Request& request, const httplib::Response& response) {
        // A request refused before the pre-routing hook has no start time and is logged as taking
        // about zero.
        const auto took = Clock::now() - requestStarted.value_or(Clock::now());
        char duration[32];
        std::snprintf(duration, sizeof duration, "%.3f ms",
                      std::chrono::duration<double, std::milli>(took).count());
        // Gives a line such as "POST /v1/x 200 1.250 ms", with the fault after a colon if there is
        // one. The method comes from the client as well, so it is filtered like the path.
        std::string line = Printable(request.method) + " " + Printable(request.path) + " " +
                           std::to_string(response.status) + " " + duration;
        if (!requestFault.empty()) line += ": " + requestFault;
        // Cleared so that a later request refused before the hook isn't timed from this one's
        // start.
        requestStarted.reset();
        requestFault.clear();
        Log(line);
    }

    // Has to run before Bind, because the socket options are applied when the listening socket is
    // created.
    void Configure() {
        // Zero or less becomes one worker; a negative number cast to size_t would otherwise ask
        // for a huge pool.
        const size_t workers = static_cast<size_t>(std::max(1, options.workers));
        // httplib takes ownership of the returned pool and deletes it when listening ends.
        http->new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
        // Without it every answer waits for the client's delayed acknowledgement (~40 ms).
        http->set_tcp_nodelay(true);
        // httplib's own options add SO_REUSEPORT, which lets a second server bind the same
        // port and take half of its connections; only a quick restart is wanted.
        http->set_socket_options([](socket_t sock) {
            const int on = 1;
            // Allows binding while connections of the previous run still linger in TIME_WAIT.
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        });
        http->set_payload_max_length(kMaxBodyBytes);
        // A kept connection occupies its worker even when idle, so this timeout also decides how
        // soon the worker is free for others.
        http->set_keep_alive_timeout(std::max(1, options.keepAliveSeconds));
        http->set_keep_alive_max_count(1000);
        http->set_read_timeout(kReadTimeoutSeconds);
        http->set_write_timeout(kReadTimeoutSeconds);
        http->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
            requestStarted = Clock::now();
            // Unhandled lets the normal routing go on; the hook is only there to note the time.
            return httplib::Server::HandlerResponse::Unhandled;
        });
        // Other methods and paths, "/v1/" alone included, match no route and end as 404 in the
        // error handler.
        http->Post(R"(/v1/.+)", [this](const httplib::Request& request,
                                       httplib::Response& response) { Answer(request, response); });
        http->set_error_handler(httplib::Server::HandlerWithResponse(
            [](const httplib::Request&, httplib::Response& response) {
                // Error replies from Answer already have their JSON body and must be kept; only
                // httplib's bare errors get one here.
                if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
                const ErrorCode error = OwnError(response.status);
                response.set_content(Operations::ErrorBody(error.code, error.message),
                                     "application/json");
                return httplib::Server::HandlerResponse::Handled;
            }));
        http->set_logger(
            [this](const httplib::Request& request, const httplib::Response& response) {
                LogRequest(request, response);
            });
    }
};

BackendServer::BackendServer(ServerOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
}

BackendServer::~BackendServer() {
    // A thread still joinable when destroyed would end the program, so the server is stopped
    // first.
    Stop();
}

bool BackendServer::Start(std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error) *error = reason;
        impl_->operations.reset();
        impl_->limiter.reset();
        impl_->store.reset();
        impl_->http.reset();
        return false;
    };
    if (impl_->http) return fail("the server is already started");
    const ServerOptions& options = impl_->options;
    if (options.dbPath.empty()) return fail("no database given");
    try {
        // OpenStore reports failure by throwing; callers of Start get it as false and a reason
        // instead.
        impl_->store = OpenStore(options.dbPath);
    } catch (const std::exception& failure) {
        return fail("cannot use the database " + ShownLocation(options.dbPath) + ": " +
                    failure.what());
    }
    impl_->limiter =
        std::make_unique<LoginLimiter>(*impl_->store, options.loginsPerMinutePerAddress,
                                       options.loginsPerMinutePerId, std::chrono::minutes(1));
    impl_->operations = std::make_unique<Operations>(
        *impl_->store, *impl_->limiter, std::chrono::seconds(options.ticketLifetimeSeconds));
    impl_->http = std::make_unique<Listener>();
    impl_->Configure();
    int bound = 0;
    if (!impl_->http->Bind(options.host, options.port, &bound))
        return fail("cannot listen on " + options.host + ":" + std::to_string(options.port));
    impl_->port = bound;
    // Reset before the thread starts, or a restart after Stop would see the flag of the previous
    // run.
    impl_->servingEnded = false;
    impl_->serving = std::thread([this] {
        impl_->http->listen_after_bind();
        impl_->servingEnded = true;
    });
    // The socket is already listening, so clients may connect now; they wait in the backlog until
    // the thread accepts them.
    return true;
}

int BackendServer::Port() const {
    return impl_->serving.joinable() ? impl_->port : 0;
}

void BackendServer::Stop() {
    // Nothing to do before a start or after an earlier Stop, so calling it twice does no harm.
    if (!impl_->http) return;
    // listen_after_bind may not have begun yet: stop() only acts on a running server.
    while (impl_->serving.joinable() && !impl_->http->is_running() && !impl_->servingEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    impl_->http->stop();
    // listen_after_bind returns only once its workers have finished, so after the join no Answer
    // can still be using the operations or the store.
    if (impl_->serving.joinable()) impl_->serving.join();
    impl_->http.reset();
    impl_->operations.reset();
    impl_->limiter.reset();
    impl_->store.reset();
    impl_->port = 0;
}

}  // namespace backend
