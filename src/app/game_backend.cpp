#include "app/game_backend.h"

#include <optional>
#include <utility>

#include "app/printable_text.h"
#include "platform/backend/backend_address.h"
#include "platform/backend/http_backend_client.h"
#include "platform/backend/offline_backend_client.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "server/backend_server.h"

namespace app {

namespace {

constexpr int kEmbeddedLoginsPerMinute = 100000;

void Connect(engine::Engine& engine, const engine::BackendAddress& address,
             const std::string& how) {
    engine.SetService<engine::BackendClient>(
        std::make_unique<engine::HttpBackendClient>(engine, address));
    engine::Log::Info("game backend: " + address.Url() + " (" + how + ")");
}

void PlayOffline(engine::Engine& engine, const std::string& why) {
    engine.SetService<engine::BackendClient>(
        std::make_unique<engine::OfflineBackendClient>(engine));
    engine::Log::Warning("game backend: " + why + "; playing offline");
}

// A server on loopback over the data directory's store, at a port of its own choosing.
EmbeddedBackend StartEmbedded(engine::Engine& engine, const std::filesystem::path& dataDir) {
    backend::ServerOptions options;
    options.dbPath = (dataDir / kBackendDbFile).string();
    options.host = "127.0.0.1";
    options.port = 0;
    // One worker for each connection the client keeps open.
    options.workers = engine::HttpTransportSettings{}.workers;
    // Only this player reaches it, over loopback, and every scene with a backend manager logs in
    // afresh: limits meant for strangers would only turn a quick player away.
    options.loginsPerMinutePerId = kEmbeddedLoginsPerMinute;
    options.loginsPerMinutePerAddress = kEmbeddedLoginsPerMinute;
    // Its lines come from its own threads, where the game's log may not be written; every
    // failure also reaches the game through the client's error callbacks.
    options.log = [](const std::string&) {};
    auto server = std::make_unique<backend::BackendServer>(std::move(options));
    std::string error;
    if (!server->Start(&error)) {
        PlayOffline(engine, "the built-in server did not start (" + Printable(error, 200) + ")");
        return nullptr;
    }
    Connect(engine, {"127.0.0.1", server->Port()}, "the built-in server");
    return server;
}

}  // namespace

EmbeddedBackend InstallBackend(engine::Engine& engine,
                               const std::optional<engine::BackendAddress>& address,
                               const std::filesystem::path& dataDir, bool dataDirWritable) {
    if (address) {
        Connect(engine, *address, "--backend");
        return nullptr;
    }
    std::string error;
    const auto* prefs = engine.FindService<engine::PrefsStore>();
    const std::string setting = prefs ? prefs->GetString(kBackendUrlSetting) : std::string();
    if (!setting.empty()) {
        if (std::optional<engine::BackendAddress> set = engine::ParseBackendUrl(setting, error)) {
            Connect(engine, *set, std::string("the ") + kBackendUrlSetting + " setting");
            return nullptr;
        }
        engine::Log::Warning(std::string("game backend: the ") + kBackendUrlSetting + " setting '" +
                             Printable(setting, 200) + "' is no address (" + error +
                             "); using the built-in server");
    }
    if (!dataDirWritable) {
        PlayOffline(engine,
                    "the data directory cannot be written, so the built-in server "
                    "has nowhere to keep accounts");
        return nullptr;
    }
    return StartEmbedded(engine, dataDir);
}

void InstallOfflineBackend(engine::Engine& engine) {
    engine.SetService<engine::BackendClient>(
        std::make_unique<engine::OfflineBackendClient>(engine));
    engine::Log::Info("game backend: none (offline)");
}

}  // namespace app
