/*
 * Assembles the backend from its parts and takes it apart again. Start checks the options, then
 * builds from the store upward through the limiter, operations and routes, and listens last, when
 * everything a request needs exists. Later parts are handed earlier ones by reference or raw
 * pointer, so Close tears them down from the HTTP server back to the store. A request passes from
 * the HTTP server through a lambda into the routes.
 */
#include "server/backend_server.h"

#include <algorithm>
#include <thread>

#include "server/http/http_server.h"
#include "server/http/request_log.h"
#include "server/http/routes.h"
#include "server/login_limiter.h"
#include "server/operations.h"
#include "server/stores/database_url.h"
#include "server/stores/open_store.h"
#include "server/validation.h"
#include "server/web/web_game_files.h"
#include "server/web/web_leaderboard.h"

namespace backend {

namespace {

// How long a stop waits for the requests being answered.
constexpr std::chrono::seconds kStopGrace{5};
constexpr int kMostIoThreads = 8;

// A positive choice is used as given, even above the cap. Otherwise 16 cores give 8 threads, and
// an unknown core count, reported as 0, gives 1.
int IoThreads(int chosen) {
    if (chosen > 0) return chosen;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, kMostIoThreads);
}

}  // namespace

struct BackendServer::Impl {
    ServerOptions options;
    std::unique_ptr<RequestLog> log;
    std::unique_ptr<Store> store;
    std::unique_ptr<LoginLimiter> limiter;
    std::unique_ptr<Operations> operations;
    std::unique_ptr<WebLeaderboard> web;
    std::optional<WebGameFiles> game;
    std::unique_ptr<Routes> routes;
    std::unique_ptr<HttpServer> http;

    // In the order nothing left can reach what has gone.
    void Close() {
        // Stopping comes first because requests still being answered use the routes and the store
        // through plain pointers.
        if (http) http->Stop(kStopGrace);
        http.reset();
        routes.reset();
        web.reset();
        game.reset();
        operations.reset();
        limiter.reset();
        store.reset();
        log.reset();
    }
};

BackendServer::BackendServer(ServerOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
}

BackendServer::~BackendServer() {
    Stop();
}

bool BackendServer::Start(std::string* error) {
    // Closing here undoes a half-built start; parts not yet made are null, and resetting them does
    // nothing.
    auto fail = [&](const std::string& reason) {
        if (error) *error = reason;
        impl_->Close();
        return false;
    };
    // Returns without `fail`, which would close the server that is already running.
    if (impl_->http) {
        if (error) *error = "the server is already started";
        return false;
    }
    const ServerOptions& options = impl_->options;
    if (options.dbPath.empty()) return fail("no database given");
    // Checked before the store is opened, so a bad title leaves the database untouched.
    try {
        CheckTitleId(options.webTitleId);
    } catch (const std::exception&) {
        return fail("the web page's title \"" + options.webTitleId + "\" is not a title id");
    }
    try {
        impl_->store = OpenStore(options.dbPath);
    } catch (const std::exception& failure) {
        return fail("cannot use the database " + ShownLocation(options.dbPath) + ": " +
                    failure.what());
    }
    impl_->log = std::make_unique<RequestLog>(options.log);
    impl_->limiter =
        std::make_unique<LoginLimiter>(*impl_->store, options.loginsPerMinutePerAddress,
                                       options.loginsPerMinutePerId, std::chrono::minutes(1));
    impl_->operations = std::make_unique<Operations>(
        *impl_->store, *impl_->limiter, std::chrono::seconds(options.ticketLifetimeSeconds),
        options.userDataQuotaBytes, options.clockMs ? options.clockMs : WallClockMs);
    impl_->web = std::make_unique<WebLeaderboard>(*impl_->store, options.webTitleId);
    if (!options.webGameDir.empty()) {
        std::string why;
        impl_->game = WebGameFiles::Load(options.webGameDir, &why);
        if (!impl_->game) return fail(why);
    }
    impl_->routes = std::make_unique<Routes>(*impl_->operations, *impl_->web,
                                             impl_->game ? &*impl_->game : nullptr);
    HttpServer::Settings settings;
    settings.limits = options.limits;
    // Replaces any idle timeout set in `options.limits`; 0 or less becomes one second.
    settings.limits.idleTimeout = std::chrono::seconds(std::max(1, options.keepAliveSeconds));
    settings.ioThreads = IoThreads(options.ioThreads);
    settings.workers = std::max(1, options.workers);
    // Raised to 1 before the cast, since -1 cast directly to size_t would become a huge limit.
    settings.queueLimit = static_cast<size_t>(std::max(1, options.queueLimit));
    impl_->http = std::make_unique<HttpServer>(
        settings,
        [routes = impl_->routes.get()](const HttpRequest& request) {
            return routes->Answer(request);
        },
        [routes = impl_->routes.get()](const HttpRequest& request) {
            return routes->AnswerFromMemory(request);
        },
        *impl_->log);
    std::string why;
    if (!impl_->http->Listen(options.host, options.port, &why)) return fail(why);
    return true;
}

// Reads 0 again after a stop or a failed start, because Close drops the HTTP server.
int BackendServer::Port() const {
    return impl_->http ? impl_->http->Port() : 0;
}

// The options survive, so a later Start builds new parts from the same settings.
void BackendServer::Stop() {
    impl_->Close();
}

}  // namespace backend
