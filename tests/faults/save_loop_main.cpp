// orbit-save-loop DIR FIRST: saves number FIRST, FIRST + 1... into the preference store in
// DIR, each through the game's own paths (the backend manager's SendGameData, then the
// preference writes of the name), and writes each finished save's number to standard output
// as 4 raw bytes. Runs until it is killed; the crash-point loop kills it, or, with
// ORBIT_KILL_AT_WRITE=N in the environment, it kills itself just before its N-th file write.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "faults/kill_at_write.h"
#include "faults/save_numbers.h"
#include "online/PlayFabManager.h"
#include "platform/backend/offline_backend_client.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_prefs_store.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: orbit-save-loop DIR FIRST\n");
        return 2;
    }
    const int32_t first = static_cast<int32_t>(std::atol(argv[2]));
    if (const char* killAt = std::getenv("ORBIT_KILL_AT_WRITE"))
        faults::KillAtWrite(std::atol(killAt));
    engine::Engine engine;
    auto& store =
        engine.SetService<engine::PrefsStore>(std::make_unique<engine::SqlitePrefsStore>(argv[1]));
    if (!static_cast<engine::SqlitePrefsStore&>(store).IsPersistent()) return 3;
    engine.SetService<engine::BackendClient>(
        std::make_unique<engine::OfflineBackendClient>(engine));
    auto& backend = engine.CreateObject("PlayFabManager").AddComponent<game::PlayFabManager>();
    backend.Gdata = std::make_shared<game::GameData>();
    for (int32_t n = first;; ++n) {
        *backend.Gdata = faults::RecordNumber(n);
        backend.SendGameData();
        if (!engine::Prefs::SetString(faults::kNameKey, faults::NameNumber(n))) return 4;
        if (!engine::Prefs::SetInt(faults::kNumberKey, n)) return 4;
        if (write(STDOUT_FILENO, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) return 5;
    }
}
