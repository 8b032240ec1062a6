// Fuzz target: a whole control script, read as the runner reads a script file and then
// played line by line against a small scene, with a frame budget so that no wait runs long.
//
// Checks on every input: a script that reads has only lines that parse, and playing it ends
// in Continue, Quit or Failed (with a reason), never anything else.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_parser.h"
#include "app/script/script_player.h"
#include "app/script/script_reader.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/prefs/memory_prefs_store.h"

namespace {

using Result = app::ScriptPlayer::Result;

void Check(bool condition) {
    if (!condition) std::abort();
}

// "Hud" with a "Button"; an inactive "Panel" with another "Button".
struct World {
    engine::Engine engine;
    std::FILE* nowhere = std::fopen("/dev/null", "w");

    World() {
        engine.System<engine::InputSystem>();
        engine.SetService<engine::PrefsStore>(std::make_unique<engine::MemoryPrefsStore>());
        engine.GetScenes().Add("Test", [](engine::Engine& e) {
            engine::GameObject& hud = e.CreateObject("Hud");
            e.CreateObject("Button", &hud);
            engine::GameObject& panel = e.CreateObject("Panel");
            e.CreateObject("Button", &panel);
            panel.SetActive(false);
        });
    }
};

// Dumps to a file would litter the disk; every other command plays.
bool WritesFiles(const std::string& line) {
    const app::ParsedScriptLine parsed = app::ParseScriptLine(line);
    return parsed.command && parsed.command->kind == app::ScriptCommandKind::Dump &&
           !parsed.command->subject.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Never destroyed: the engine's handle table, a static of its own, may go first at exit.
    static World& world = *new World;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> lines;
    if (!app::ReadScriptLines(in, lines)) return 0;
    for (const std::string& line : lines) Check(app::ParseScriptLine(line).error.empty());

    app::ScriptPlayer::Settings settings;
    settings.frameLimit = 8;
    settings.output = world.nowhere;
    app::ScriptPlayer player(world.engine, settings);
    Result result = Result::Continue;
    for (size_t i = 0; i < lines.size() && result == Result::Continue; ++i) {
        if (WritesFiles(lines[i])) continue;
        const app::ParsedScriptLine parsed = app::ParseScriptLine(lines[i]);
        if (!player.Started() && parsed.command &&
            !app::ActsBeforeFirstFrame(parsed.command->kind)) {
            world.engine.GetScenes().LoadNow("Test");
            player.MarkStarted();
        }
        result = player.RunLine(static_cast<int>(i + 1), lines[i]);
    }
    Check(result == Result::Continue || result == Result::Quit ||
          (result == Result::Failed && !player.Failure().empty()));
    return 0;
}
