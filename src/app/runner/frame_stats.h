#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/core/service.h"

namespace engine {
class Engine;
}

namespace app {

// Watches how long frames take and how much memory the process holds, scene by scene: each
// time a scene has been built it logs one line about the frames of the scene before (the
// wall time of each engine frame, not the waits between them, and the 95th percentile of the
// main thread's CPU time in them, which the machine's other load leaves alone) and the
// resident memory now:
//   frame stats: 'GamePlay' ran 1200 frames, p50 1.10 ms, p95 2.30 ms, max 8.00 ms,
//   cpu p95 2.10 ms; 'Loading' starts at 151.2 MB resident
// These lines read the wall clock, so a run that logs them never replays line for line.
class FrameStats final : public engine::FrameSystem {
  public:
    explicit FrameStats(engine::Engine& engine);

    // Runs one engine frame of `realDelta` seconds and times it.
    void TimeFrame(double realDelta);
    void SceneLoaded() override;

    // The resident memory of this process in bytes, from /proc/self/statm; 0 where unreadable.
    static long long ResidentBytes();

  private:
    engine::Engine& engine_;
    std::string scene_;
    std::vector<double> milliseconds_;
    std::vector<double> cpuMilliseconds_;
};

}  // namespace app
