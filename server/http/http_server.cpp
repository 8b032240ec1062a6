/*
 * Accepts TCP connections and spreads them over several I/O contexts, each run by one thread.
 * Listen() binds the port, queues the accept loop and the log's summary, then starts the threads.
 * The accept loop takes a place in the registry for each peer and hands its socket to an
 * HttpConnection, which runs on a strand of the chosen context. The acceptor, both timers and the
 * choice of the next context belong to the acceptor's strand once the threads run. Stop() ends it
 * all in a fixed order: accepting, connections, workers, threads.
 */
#include "server/http/http_server.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "server/http/connection_registry.h"
#include "server/http/http_connection.h"
#include "server/http/request_log.h"
#include "server/http/worker_pool.h"

namespace backend {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// Connections that arrive together wait here until an I/O thread takes them.
constexpr int kListenBacklog = 1024;
// After the process ran out of descriptors, the pause before it accepts again.
constexpr std::chrono::milliseconds kAcceptPause{50};

}  // namespace

struct HttpServer::Impl {
    // Before the I/O context: connections its handlers still hold leave the registry when
    // the context goes.
    Settings settings;
    RequestLog& log;
    ConnectionRegistry registry{settings.limits.connections, settings.limits.connectionsPerAddress};
    WorkerPool workers{settings.workers, settings.queueLimit};
    // Holds references to the limits, the workers, the log and the registry, so those have to
    // outlive every connection that uses it.
    ConnectionContext context;
    // One context a thread: a handler that queues the next step of its connection (a write's
    // completion, a cancelled timer's) runs it on the same thread, with no other to wake.
    std::vector<std::unique_ptr<asio::io_context>> ios = MakeContexts(settings.ioThreads);
    // Keeps run() from returning while a context has nothing to do; otherwise the thread of a
    // context without connections would end at once.
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> work;
    // Used only from Accept() on the acceptor's strand, so it needs no lock.
    size_t nextContext = 0;
    tcp::acceptor acceptor{asio::make_strand(*ios.front())};
    asio::steady_timer acceptPause{acceptor.get_executor()};
    asio::steady_timer summary{acceptor.get_executor()};
    std::vector<std::thread> threads;
    int port = 0;

    // The parameter has another name than the member so that `settings.limits` below means the
    // member, to which the context keeps a reference.
    Impl(Settings chosen, std::function<HttpAnswer(const HttpRequest&)> answer,
         std::function<std::optional<HttpAnswer>(const HttpRequest&)> answerFromMemory,
         RequestLog& into)
        : settings(std::move(chosen)), log(into), context{settings.limits,
                                                          workers,
                                                          std::move(answer),
                                                          std::move(answerFromMemory),
                                                          log,
                                                          registry} {}

    static std::vector<std::unique_ptr<asio::io_context>> MakeContexts(int count) {
        std::vector<std::unique_ptr<asio::io_context>> made;
        // A count of 0 or less still makes one context, since the acceptor is built on the first.
        for (int i = 0; i < std::max(1, count); ++i)
            made.push_back(std::make_unique<asio::io_context>(1));
        return made;
    }

    // The contexts take new connections in turn.
    asio::io_context& NextContext() {
        asio::io_context& next = *ios[nextContext];
        // Three contexts are taken as 0, 1, 2, 0 and so on.
        nextContext = (nextContext + 1) % ios.size();
        return next;
    }

    // Keeps one accept pending at a time; its handler starts the next one, directly or after the
    // pause.
    void Accept() {
        acceptor.async_accept(
            asio::make_strand(NextContext()),
            [this](boost::system::error_code error, tcp::socket socket) {
                // Stop() closes the acceptor, and returning without another Accept() ends the
                // loop.
                if (!acceptor.is_open()) return;
                if (error) {
                    // Out of descriptors, most likely: accepting again at once would only spin.
                    acceptPause.expires_after(kAcceptPause);
                    // When Stop() cancels the pause, the wait ends with an error and accepting
                    // does not resume.
                    acceptPause.async_wait([this](boost::system::error_code waited) {
                        if (!waited) Accept();
                    });
                    return;
                }
                Admit(std::move(socket));
                Accept();
            });
    }

    void Admit(tcp::socket socket) {
        boost::system::error_code error;
        const tcp::endpoint peer = socket.remote_endpoint(error);
        // The peer is gone already; no place has been taken yet, so there is none to give back.
        if (error) return;
        const std::string address = peer.address().to_string();
        const ConnectionRegistry::Admission admission = registry.Admit(address);
        if (!admission.id) {
            log.Count(admission.refusal);
            socket.close(error);
            return;
        }
        // Without it every answer waits for the client's delayed acknowledgement (~40 ms).
        socket.set_option(tcp::no_delay(true), error);
        // From here on the connection's destructor gives the place back through Leave().
        auto connection =
            std::make_shared<HttpConnection>(std::move(socket), address, *admission.id, context);
        // The registry keeps only a weak pointer. Attaching while the local pointer still holds
        // the connection ensures that Leave() cannot run first and a stale entry remain; after
        // Start() the pending handlers keep it alive.
        registry.Attach(*admission.id, connection);
        connection->Start();
    }

    // Runs about once a second by setting its own timer again, until Stop() cancels that timer.
    void Summarise() {
        summary.expires_after(std::chrono::seconds(1));
        summary.async_wait([this](boost::system::error_code error) {
            if (error) return;
            log.Summarise();
            Summarise();
        });
    }
};

HttpServer::HttpServer(
    Settings settings, std::function<HttpAnswer(const HttpRequest&)> answer,
    std::function<std::optional<HttpAnswer>(const HttpRequest&)> answerFromMemory, RequestLog& log)
    : impl_(std::make_unique<Impl>(std::move(settings), std::move(answer),
                                   std::move(answerFromMemory), log)) {}

HttpServer::~HttpServer() {
    // No grace: connections still open are closed at once. After an earlier Stop() the threads are
    // gone, and only the workers are told to stop again.
    Stop(std::chrono::milliseconds(0));
}

bool HttpServer::Listen(const std::string& host, int port, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + why;
        return false;
    };
    boost::system::error_code failure;
    tcp::resolver resolver(*impl_->ios.front());
    const auto found =
        resolver.resolve(host, std::to_string(port),
                         tcp::resolver::passive | tcp::resolver::numeric_service, failure);
    if (failure || found.empty()) return fail(failure ? failure.message() : "no such host");
    // Only the first address found is bound, even when the host name has several.
    const tcp::endpoint endpoint = *found.begin();
    tcp::acceptor& acceptor = impl_->acceptor;
    // Each following step runs only if those before it succeeded, so `failure` keeps the first
    // error for the message.
    acceptor.open(endpoint.protocol(), failure);
    // Only a quick restart is wanted: no SO_REUSEPORT, which would let a second server take
    // half of the connections.
    if (!failure) acceptor.set_option(tcp::acceptor::reuse_address(true), failure);
    if (!failure) acceptor.bind(endpoint, failure);
    if (!failure) acceptor.listen(kListenBacklog, failure);
    if (failure) {
        boost::system::error_code ignored;
        acceptor.close(ignored);
        return fail(failure.message());
    }
    // Port 0 lets the system pick a free port, so the real number is read back from the socket.
    impl_->port = acceptor.local_endpoint().port();
    for (const auto& io : impl_->ios) impl_->work.push_back(asio::make_work_guard(*io));
    // Queued before any thread exists; it runs as soon as the first context does, already on the
    // acceptor's strand.
    asio::post(acceptor.get_executor(), [impl = impl_.get()] {
        impl->Accept();
        impl->Summarise();
    });
    for (const auto& io : impl_->ios)
        impl_->threads.emplace_back([&context = *io] { context.run(); });
    return true;
}

int HttpServer::Port() const {
    // The threads exist only between a successful Listen() and the end of Stop(), so they tell
    // whether the server runs.
    return impl_->threads.empty() ? 0 : impl_->port;
}

void HttpServer::Stop(std::chrono::milliseconds grace) {
    Impl& impl = *impl_;
    // Either the server never listened or it has been stopped already, so there is nothing to
    // close or join.
    if (impl.threads.empty()) {
        impl.workers.Stop();
        return;
    }
    // Posted rather than done here, because the acceptor and the timers may be in use on their
    // strand.
    asio::post(impl.acceptor.get_executor(), [&impl] {
        boost::system::error_code ignored;
        impl.acceptor.close(ignored);
        impl.acceptPause.cancel();
        impl.summary.cancel();
    });
    // Idle connections close now, while one with an answer under way closes after writing it.
    for (const auto& connection : impl.registry.Live()) connection->Shutdown();
    const auto deadline = std::chrono::steady_clock::now() + grace;
    // The count falls as connections are destroyed, so this wait ends early once the last one is
    // gone.
    while (impl.registry.Count() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Reads the registry anew, which also catches a connection accepted after the first pass.
    for (const auto& connection : impl.registry.Live()) connection->Close();
    // Lets the running jobs finish before the store they use can go; the waiting ones drop.
    impl.workers.Stop();
    impl.work.clear();
    // stop() makes run() return without waiting for queued handlers; those are destroyed with
    // their contexts.
    for (const auto& io : impl.ios) io->stop();
    for (std::thread& thread : impl.threads) thread.join();
    impl.threads.clear();
    // Comes after the joins, when no I/O handler can add to the counts any more.
    impl.log.Summarise();
    impl.port = 0;
}

}  // namespace backend
