/*
 * Turns a recorded run back into engine input. The header becomes launch options and an in-memory
 * preference store; each frame goes into the screen, input and UI systems before it runs. Play
 * checks the limit and the stop request first, so a frame is either fed and run or left untouched.
 */
#include "app/replay/replay_player.h"

#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_event_system.h"

namespace app {

void ApplyReplayOptions(const ReplayHeader& header, LaunchOptions& options) {
    options.scene = header.scene;
    options.mode = header.mode;
    options.level = header.level;
    options.dt = header.dt;
    options.portrait = header.portrait;
}

std::unique_ptr<engine::PrefsStore> ReplayPrefs(const ReplayHeader& header) {
    auto store = std::make_unique<engine::MemoryPrefsStore>();
    for (const engine::PrefsEntry& entry : header.prefs) {
        // The value is a variant: anything but text must be an int32_t, or std::get throws.
        if (const auto* text = std::get_if<std::string>(&entry.value))
            store->SetString(entry.key, *text);
        else
            store->SetInt(entry.key, std::get<int32_t>(entry.value));
    }
    return store;
}

ReplayPlayer::ReplayPlayer(engine::Engine& engine, Settings settings)
    : engine_(engine), settings_(std::move(settings)) {
    // The default captures `this`, so it holds only while this player stays at its address.
    if (!settings_.runFrame) settings_.runFrame = [this](double dt) { engine_.Frame(dt); };
}

void ReplayPlayer::Feed(const ReplayFrame& frame) {
    // Width and height count only as a pair.
    if (frame.width && frame.height)
        engine::Screen::Of(engine_).SetSize(*frame.width, *frame.height);
    engine::InputSystem& input = engine_.System<engine::InputSystem>();
    if (frame.touchSupported) input.SetTouchSupported(*frame.touchSupported);
    if (auto* ui = engine_.FindService<engine::UIEventSystem>())
        for (const std::string& text : frame.typed) ui->TypeText(text);
    for (const engine::InputEvent& event : frame.events) input.Feed(event);
}

int64_t ReplayPlayer::Play(const Replay& replay) {
    int64_t played = 0;
    for (const ReplayFrame& frame : replay.frames) {
        // With a limit of 3, frames 0 to 2 run and the fourth is never fed; stopped_ stays false,
        // unlike after a stop request.
        if (settings_.frameLimit && played >= *settings_.frameLimit) break;
        if (settings_.stopRequested && settings_.stopRequested()) {
            stopped_ = true;
            break;
        }
        Feed(frame);
        if (settings_.beforeFrame) settings_.beforeFrame();
        settings_.runFrame(frame.dt);
        ++played;
    }
    return played;
}

}  // namespace app
