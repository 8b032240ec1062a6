#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/replay/replay_file.h"
#include "app/runner/launch_options.h"

namespace engine {
class Engine;
class PrefsStore;
}  // namespace engine

namespace app {

// The options of the recorded run in place of the command line's: scene, mode, level, dt,
// portrait. The ads' settings and the preferences come from the header too (below).
void ApplyReplayOptions(const ReplayHeader& header, LaunchOptions& options);
// A store in memory holding the preferences the recorded run started from: a replay neither
// reads nor changes the data directory's.
std::unique_ptr<engine::PrefsStore> ReplayPrefs(const ReplayHeader& header);

// Plays the recorded frames into an engine whose first scene is loaded: before each frame
// the recorded screen size, touch support, typed text and input, then the frame itself with
// the recorded real delta.
class ReplayPlayer {
  public:
    struct Settings {
        // Runs one frame of the given real delta (default: the engine's Frame).
        std::function<void(double)> runFrame;
        // Before every frame, after the recorded input is in (the window takes its events).
        std::function<void()> beforeFrame;
        // Asked before every frame; true stops the replay there.
        std::function<bool()> stopRequested;
        // At most this many frames.
        std::optional<int64_t> frameLimit;
    };
    ReplayPlayer(engine::Engine& engine, Settings settings);

    // Plays the frames; the number played.
    int64_t Play(const Replay& replay);
    bool Stopped() const { return stopped_; }

  private:
    void Feed(const ReplayFrame& frame);

    engine::Engine& engine_;
    Settings settings_;
    bool stopped_ = false;
};

}  // namespace app
