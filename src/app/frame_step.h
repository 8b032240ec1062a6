#pragma once

#include "app/frame_stats.h"
#include "app/replay_recorder.h"
#include "platform/core/engine.h"

namespace app {

// How every loop of the runner runs a frame: the recorder, when there is one, takes the
// frame's input and delta first; the stats, when asked for, time it.
struct FrameStep {
    engine::Engine& engine;
    ReplayRecorder* recorder = nullptr;
    FrameStats* stats = nullptr;

    void operator()(double realDelta) const {
        if (recorder) recorder->BeforeFrame(realDelta);
        if (stats)
            stats->TimeFrame(realDelta);
        else
            engine.Frame(realDelta);
    }
};

}  // namespace app
