/*
 * Runs a backend server inside the game process and forwards every backend call to a client
 * connected to it over loopback. Each call goes through Client(), which on first use starts the
 * server, learns its port and builds the HTTP client, or settles on the offline client when the
 * start fails. From then on client_ is fixed for the life of the object. The client depends on the
 * server, so it is made after it and destroyed before it.
 */
#include "app/runner/game_backend_built_in.h"

#include <utility>

#include "app/runner/game_backend.h"
#include "app/runner/printable_text.h"
#include "platform/backend/http_backend_client.h"
#include "platform/backend/offline_backend_client.h"
#include "platform/core/log.h"
#include "server/backend_server.h"

namespace app {

namespace {

// Used for both login limits below; 100000 a minute is about 1666 a second, in practice no limit
// for one player.
constexpr int kLoginsPerMinute = 100000;
// The game keeps at most a login and a few follow-up calls in flight: one connection each way
// for two of them, and one thread to read and write both.
constexpr int kConnections = 2;
constexpr int kIoThreads = 1;

backend::ServerOptions Options(const std::filesystem::path& dataDir) {
    backend::ServerOptions options;
    options.dbPath = (dataDir / kBackendDbFile).string();
    options.host = "127.0.0.1";
    // Port 0 lets the system pick a free port, so two running games do not collide; Client() asks
    // the server for the real number after Start.
    options.port = 0;
    options.workers = kConnections;
    options.ioThreads = kIoThreads;
    // Only this player reaches it, over loopback, and every scene with a backend manager logs in
    // afresh: limits meant for strangers would only turn a quick player away.
    options.loginsPerMinutePerId = kLoginsPerMinute;
    options.loginsPerMinutePerAddress = kLoginsPerMinute;
    // Its lines come from its own threads, where the game's log may not be written; every
    // failure also reaches the game through the client's error callbacks.
    options.log = [](const std::string&) {};
    return options;
}

}  // namespace

// Opens and starts nothing. `engine` is kept by reference and must outlive this object.
BuiltInBackendClient::BuiltInBackendClient(engine::Engine& engine, std::filesystem::path dataDir)
    : engine_(engine), dataDir_(std::move(dataDir)) {}

// Defined here, where BackendServer is a complete type, as unique_ptr needs to delete it. The
// explicit resets keep the order, client first and server second, even if the members are ever
// reordered.
BuiltInBackendClient::~BuiltInBackendClient() {
    client_.reset();
    server_.reset();
}

// Returns the client that does the work, making it on the first call. client_ doubles as the
// started flag and is set on success and failure alike, so a server that did not start is not
// tried again by this object.
engine::BackendClient& BuiltInBackendClient::Client() {
    if (client_) return *client_;
    auto server = std::make_unique<backend::BackendServer>(Options(dataDir_));
    std::string error;
    // On failure server_ stays null and the local server is destroyed on return.
    if (!server->Start(&error)) {
        client_ = std::make_unique<engine::OfflineBackendClient>(engine_);
        engine::Log::Warning("game backend: the built-in server did not start (" +
                             Printable(error, 200) + "); playing offline");
        return *client_;
    }
    // The member takes the server over before the client is made, since the server has to last as
    // long as the client that talks to it.
    server_ = std::move(server);
    engine::BackendAddress address{"127.0.0.1", server_->Port()};
    engine::HttpTransportSettings settings;
    // Matches the server's options.workers through the shared constant, so a change to
    // kConnections reaches both sides.
    settings.workers = kConnections;
    client_ = std::make_unique<engine::HttpBackendClient>(engine_, address, settings);
    engine::Log::Info("game backend: " + address.Url() + " (the built-in server)");
    return *client_;
}

// Like the calls below, it passes its arguments on unchanged and moves the callbacks, which it
// holds by value, to spare a copy. Whichever of these calls comes first also pays for starting the
// server.
void BuiltInBackendClient::LoginWithCustomId(engine::Component& owner,
                                             const engine::CustomIdLogin& request,
                                             engine::BackendSuccess<engine::LoginResult> done,
                                             engine::BackendFailure failed) {
    Client().LoginWithCustomId(owner, request, std::move(done), std::move(failed));
}

void BuiltInBackendClient::LoginWithAndroidDeviceId(
    engine::Component& owner, const engine::AndroidDeviceLogin& request,
    engine::BackendSuccess<engine::LoginResult> done, engine::BackendFailure failed) {
    Client().LoginWithAndroidDeviceId(owner, request, std::move(done), std::move(failed));
}

void BuiltInBackendClient::LoginWithGameService(engine::Component& owner,
                                                const engine::GameServiceLogin& request,
                                                engine::BackendSuccess<engine::LoginResult> done,
                                                engine::BackendFailure failed) {
    Client().LoginWithGameService(owner, request, std::move(done), std::move(failed));
}

void BuiltInBackendClient::UpdateDisplayName(engine::Component& owner,
                                             const std::string& displayName,
                                             engine::BackendSuccess<std::string> done,
                                             engine::BackendFailure failed) {
    Client().UpdateDisplayName(owner, displayName, std::move(done), std::move(failed));
}

void BuiltInBackendClient::UpdateUserData(engine::Component& owner, const engine::UserData& data,
                                          engine::BackendDone done, engine::BackendFailure failed) {
    Client().UpdateUserData(owner, data, std::move(done), std::move(failed));
}

// A playerId without a value is passed on as it is; nothing is filled in here.
void BuiltInBackendClient::GetUserData(engine::Component& owner,
                                       const std::optional<std::string>& playerId,
                                       engine::BackendSuccess<engine::UserData> done,
                                       engine::BackendFailure failed) {
    Client().GetUserData(owner, playerId, std::move(done), std::move(failed));
}

void BuiltInBackendClient::UpdateStatistics(engine::Component& owner,
                                            const std::vector<engine::StatisticUpdate>& updates,
                                            engine::BackendDone done,
                                            engine::BackendFailure failed) {
    Client().UpdateStatistics(owner, updates, std::move(done), std::move(failed));
}

void BuiltInBackendClient::GetLeaderboard(
    engine::Component& owner, const engine::LeaderboardQuery& query,
    engine::BackendSuccess<std::vector<engine::LeaderboardEntry>> done,
    engine::BackendFailure failed) {
    Client().GetLeaderboard(owner, query, std::move(done), std::move(failed));
}

// Tests client_ rather than calling Client(), which would start the server even in a run that
// never needs it.
void BuiltInBackendClient::SampleInput() {
    if (client_) client_->SampleInput();
}

}  // namespace app
