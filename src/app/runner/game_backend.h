#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/backend/backend_address.h"

namespace engine {
class Engine;
}

namespace app {

// The preference text that points the game at a separate backend server.
inline constexpr const char* kBackendUrlSetting = "backend_url";
// The built-in server's store, in the data directory.
inline constexpr const char* kBackendDbFile = "backend.db";

// Installs the engine's backend client: the server at `address` (--backend) when given, else at
// the "backend_url" setting, else the built-in server over backend.db in `dataDir`, started
// when a scene first calls the backend (see BuiltInBackendClient). When the data directory
// cannot be written, the offline client, after one warning line. Reads the setting from the
// engine's preferences.
void InstallBackend(engine::Engine& engine, const std::optional<engine::BackendAddress>& address,
                    const std::filesystem::path& dataDir, bool dataDirWritable);

// Installs the offline client, as --backend offline asks (and the replay of such a run): logins
// fail and the game plays offline.
void InstallOfflineBackend(engine::Engine& engine);

}  // namespace app
