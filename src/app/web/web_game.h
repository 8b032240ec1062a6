#pragma once

#include <memory>
#include <string>

namespace engine {
class Engine;
class PrefsStore;
}  // namespace engine

namespace app {

// Where the web program gets its preference store: kept in memory for the page's life.
std::unique_ptr<engine::PrefsStore> MakeWebPrefs();
// Installs the web program's backend client: the offline client (logins fail, the game plays
// offline).
void InstallWebBackend(engine::Engine& engine);

// Starts the game on the page, as `query` (the address's "?quality=low&level=3") asks, and
// hands its frames to the browser; returns at once. A page whose game cannot start says why
// in its crash box.
void StartWebGame(const std::string& query);

}  // namespace app
