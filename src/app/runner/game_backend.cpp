/*
 * Chooses which BackendClient the engine gets and logs the choice. InstallBackend tries its
 * sources in a fixed order, --backend, the preference, then the built-in server, and the first
 * usable one ends the search. The preference store has to be in the engine before that call, or
 * the setting counts as unset.
 */
#include "app/runner/game_backend.h"

#include <optional>
#include <utility>

#include "app/runner/game_backend_built_in.h"
#include "app/runner/printable_text.h"
#include "platform/backend/backend_address.h"
#include "platform/backend/http_backend_client.h"
#include "platform/backend/offline_backend_client.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"

namespace app {

namespace {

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

}  // namespace

void InstallBackend(engine::Engine& engine, const std::optional<engine::BackendAddress>& address,
                    const std::filesystem::path& dataDir, bool dataDirWritable) {
    // An explicit address wins before the setting or the data directory is looked at, so it also
    // works with a directory that cannot be written.
    if (address) {
        Connect(engine, *address, "--backend");
        return;
    }
    std::string error;
    const auto* prefs = engine.FindService<engine::PrefsStore>();
    const std::string setting = prefs ? prefs->GetString(kBackendUrlSetting) : std::string();
    if (!setting.empty()) {
        // `error` is read only when no address comes back; a bad setting then falls through to the
        // choices below instead of ending the search.
        if (std::optional<engine::BackendAddress> set = engine::ParseBackendUrl(setting, error)) {
            Connect(engine, *set, std::string("the ") + kBackendUrlSetting + " setting");
            return;
        }
        engine::Log::Warning(std::string("game backend: the ") + kBackendUrlSetting + " setting '" +
                             Printable(setting, 200) + "' is no address (" + error +
                             "); using the built-in server");
    }
    // Checked this late because a separate server needs no local store.
    if (!dataDirWritable) {
        PlayOffline(engine,
                    "the data directory cannot be written, so the built-in server "
                    "has nowhere to keep accounts");
        return;
    }
    // The constructor only stores its arguments; the server comes with the first backend call.
    engine.SetService<engine::BackendClient>(
        std::make_unique<BuiltInBackendClient>(engine, dataDir));
    engine::Log::Info("game backend: started when a scene first needs it (the built-in server)");
}

// Installs the same client as PlayOffline, but logs it as information, since here being offline
// was asked for.
void InstallOfflineBackend(engine::Engine& engine) {
    engine.SetService<engine::BackendClient>(
        std::make_unique<engine::OfflineBackendClient>(engine));
    engine::Log::Info("game backend: none (offline)");
}

}  // namespace app
