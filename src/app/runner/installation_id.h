#pragma once

#include <filesystem>

namespace engine {
class Engine;
}

namespace app {

// The installation's id, also kept in a small file of its own beside the preference store, so
// that a damaged prefs.db (moved aside, a new one started) keeps the same backend account.
inline constexpr const char* kInstallationIdFile = "installation-id";

// At start, before a script's preference lines: an id in the file goes into the engine's
// preference store, where the device reads it.
void RestoreInstallationId(engine::Engine& engine, const std::filesystem::path& dataDir);
// As the first scene starts: the id the device uses is written to the file (atomically) when
// the file does not hold it. The id never goes to the log; a file that cannot be written gives
// one warning line.
void KeepInstallationId(engine::Engine& engine, const std::filesystem::path& dataDir);

}  // namespace app
