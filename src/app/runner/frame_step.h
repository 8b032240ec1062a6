#pragma once

#include "app/replay/replay_recorder.h"
#include "app/runner/frame_stats.h"
#include "app/runner/save_notice.h"
#include "platform/core/engine.h"

namespace app {

// How every loop of the runner runs a frame: the recorder, when there is one, takes the
// frame's input and delta first; the stats, when asked for, time it; the save notice, when
// the progress goes to a file, follows the saves after it.
struct FrameStep {
    engine::Engine& engine;
    ReplayRecorder* recorder = nullptr;
    FrameStats* stats = nullptr;
    SaveNotice* saves = nullptr;

    void operator()(double realDelta) const {
        if (recorder) recorder->BeforeFrame(realDelta);
        if (stats)
            stats->TimeFrame(realDelta);
        else
            engine.Frame(realDelta);
        if (saves) saves->Update();
    }
};

}  // namespace app
