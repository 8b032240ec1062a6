#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/backend/backend_address.h"

namespace engine {
class Engine;
class PrefsStore;
}  // namespace engine

namespace app {

// Where the web program gets its preference store, once StartWebPrefsLoad has ended: the file
// kept in IndexedDB (its saves followed by WebSaves()), or in memory with the page saying why.
std::unique_ptr<engine::PrefsStore> MakeWebPrefs();
// Installs the web program's backend client: the server at `address` (?backend=http://...)
// when given, offline for ?backend=offline, else the page's own server (same origin).
void InstallWebBackend(engine::Engine& engine, const std::optional<engine::BackendAddress>& address,
                       bool offline);

// Starts the game on the page once the saved progress is loaded, as `query` (the address's
// "?quality=low&level=3") asks, and hands its frames to the browser; returns at once. A page whose
// game cannot start says why in its crash box.
void StartWebGame(const std::string& query);

}  // namespace app
