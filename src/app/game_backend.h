#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/backend_address.h"

namespace backend {
class BackendServer;
}
namespace engine {
class Engine;
}

namespace app {

// The preference text that points the game at a separate backend server.
inline constexpr const char* kBackendUrlSetting = "backend_url";
// The built-in server's store, in the data directory.
inline constexpr const char* kBackendDbFile = "backend.db";

// The server a run started for itself; it must outlive the engine whose client talks to it.
using EmbeddedBackend = std::unique_ptr<backend::BackendServer>;

// Installs the engine's backend client: the server at `address` (--backend) when given, else at
// the "backend_url" setting, else a server the run starts itself over backend.db in
// `dataDir`. When the data directory cannot be written or that server does not start, the
// offline client, after one warning line. Reads the setting from the engine's preferences.
EmbeddedBackend InstallBackend(engine::Engine& engine,
                               const std::optional<engine::BackendAddress>& address,
                               const std::filesystem::path& dataDir, bool dataDirWritable);

// Installs the offline client, as --backend offline asks (and the replay of such a run): logins
// fail and the game plays offline.
void InstallOfflineBackend(engine::Engine& engine);

}  // namespace app
