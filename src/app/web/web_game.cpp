#include "app/web/web_game.h"

#include <emscripten.h>

#include <exception>
#include <optional>
#include <vector>

#include "app/runner/command_line.h"
#include "app/runner/frame_step.h"
#include "app/runner/game_setup.h"
#include "app/web/page_options.h"
#include "platform/backend/offline_backend_client.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device_service.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/web/web_page.h"
#include "platform/web/web_session.h"

namespace app {

std::unique_ptr<engine::PrefsStore> MakeWebPrefs() {
    return std::make_unique<engine::MemoryPrefsStore>();
}

void InstallWebBackend(engine::Engine& engine) {
    engine.SetService<engine::BackendClient>(
        std::make_unique<engine::OfflineBackendClient>(engine));
    engine::Log::Warning("game backend: none for this page; playing offline");
}

namespace {

// The game on the page, for the page's life: the browser calls its frames.
struct WebGame {
    engine::Engine engine;
    std::unique_ptr<engine::WebSession> session;
    bool over = false;
};

WebGame* game = nullptr;

// Stops the frames and shows the page's crash box.
void Stop(const std::string& why) {
    engine::Log::Error(why);
    engine::Log::Flush();
    engine::web::ShowCrash(why);
    emscripten_cancel_main_loop();
}

void Frame() {
    if (!game || game->over) return;
    try {
        game->session->Pump();
        FrameStep{game->engine}(game->session->NextDelta());
        auto* device = game->engine.FindService<engine::DeviceService>();
        if (device && device->QuitRequested()) {
            game->over = true;
            engine::Log::Info("the game was closed");
            engine::web::ShowCrash("The game was closed. Reload the page to play again.");
            emscripten_cancel_main_loop();
        }
    } catch (const std::exception& error) {
        Stop(std::string("the game stopped on an error it did not expect: ") + error.what());
    } catch (...) {
        Stop("the game stopped on an error it did not expect");
    }
}

// The page's options as the runner's; a bad one is said and left out, so the page plays.
LaunchOptions PageLaunchOptions(const std::string& query) {
    std::vector<std::string> ignored;
    std::vector<std::string> args = PageArguments(query, ignored);
    for (const std::string& line : ignored) engine::Log::Warning("page address: " + line);
    CommandLine command = ParseCommandLine(args);
    if (command.error.empty()) return command.options;
    engine::Log::Error("page address: " + command.error + "; starting as without options");
    return {};
}

}  // namespace

void StartWebGame(const std::string& query) {
    LaunchOptions o = PageLaunchOptions(query);
    game = new WebGame();
    std::string firstScene = SetUpGame(game->engine, MakeWebPrefs(), {}, o);
    if (firstScene.empty()) {
        o.scene.clear();
        firstScene = game->engine.GetScenes().NameAt(0);
    }
    InstallWebBackend(game->engine);
    std::string why;
    game->session = engine::WebSession::Open(game->engine, {o.quality}, why);
    if (!game->session) {
        Stop("Orbit Sweep cannot start here: " + why);
        return;
    }
    game->engine.GetScenes().LoadNow(firstScene);
    // Frames paced by the browser's own (requestAnimationFrame).
    emscripten_set_main_loop(&Frame, 0, 0);
}

}  // namespace app
