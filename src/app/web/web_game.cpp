#include "app/web/web_game.h"

#include <emscripten.h>

#include <exception>
#include <optional>
#include <vector>

#include "app/runner/command_line.h"
#include "app/runner/frame_step.h"
#include "app/runner/game_setup.h"
#include "app/web/frame_costs_page.h"
#include "app/web/page_options.h"
#include "app/web/script_bridge_page.h"
#include "platform/backend/http_backend_client.h"
#include "platform/backend/offline_backend_client.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device_service.h"
#include "platform/web/fetch_transport.h"
#include "platform/web/web_device.h"
#include "platform/web/web_page.h"
#include "platform/web/web_prefs.h"
#include "platform/web/web_prefs_store.h"
#include "platform/web/web_session.h"

namespace app {

namespace {

// The page's preference file, when its saves are kept.
engine::WebPrefsStore* webSaves = nullptr;

}  // namespace

std::unique_ptr<engine::PrefsStore> MakeWebPrefs() {
    return engine::OpenWebPrefs(webSaves);
}

void InstallWebBackend(engine::Engine& engine, const std::optional<engine::BackendAddress>& address,
                       bool offline) {
    if (offline) {
        engine.SetService<engine::BackendClient>(
            std::make_unique<engine::OfflineBackendClient>(engine));
        engine::Log::Warning("game backend: offline, as the page's address asks");
        return;
    }
    engine.SetService<engine::BackendClient>(std::make_unique<engine::HttpBackendClient>(
        engine, std::make_unique<engine::FetchTransport>(address)));
}

namespace {

// The game on the page, for the page's life: the browser calls its frames.
struct WebGame {
    engine::Engine engine;
    std::unique_ptr<engine::WebSession> session;
    std::optional<SaveNotice> saves;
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
    double start = StartTimedFrame();
    try {
        game->session->Pump();
        FrameStep{game->engine, nullptr, nullptr,
                  game->saves ? &*game->saves : nullptr}(game->session->NextDelta());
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
    EndTimedFrame(start);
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

// The game on the page, started when the saved progress has been loaded.
void StartLoadedGame(const std::string& query) {
    LaunchOptions o = PageLaunchOptions(query);
    game = new WebGame();
    std::string firstScene = SetUpGame(game->engine, MakeWebPrefs(), {}, o);
    if (firstScene.empty()) {
        o.scene.clear();
        firstScene = game->engine.GetScenes().NameAt(0);
    }
    InstallWebBackend(game->engine, o.backend, o.backendOffline);
    engine::UseBrowserDevice(game->engine.System<engine::DeviceService>());
    if (webSaves)
        game->saves.emplace([] { return webSaves->Failure(); }, webSaves->FilePath().string(),
                            [](std::string text) { engine::ShowPageNotice(text); });
    std::string why;
    game->session = engine::WebSession::Open(game->engine, {o.quality}, why);
    if (!game->session) {
        Stop("Orbit Sweep cannot start here: " + why);
        return;
    }
    // The page's control-script bridge sees the log from the first scene on.
    InstallScriptBridge(game->engine);
    InstallFrameCosts();
    game->engine.GetScenes().LoadNow(firstScene);
    // Frames paced by the browser's own (requestAnimationFrame).
    emscripten_set_main_loop(&Frame, 0, 0);
}

// Starts the game once the saved progress has loaded; until then asks again every 10 ms.
void StartWhenLoaded(void* query) {
    if (engine::WebPrefsLoadState() == engine::WebPrefsLoad::Loading) {
        emscripten_async_call(&StartWhenLoaded, query, 10);
        return;
    }
    std::unique_ptr<std::string> text(static_cast<std::string*>(query));
    StartLoadedGame(*text);
}

}  // namespace

void StartWebGame(const std::string& query) {
    engine::StartWebPrefsLoad();
    emscripten_async_call(&StartWhenLoaded, new std::string(query), 0);
}

}  // namespace app
