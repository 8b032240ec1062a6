#pragma once

namespace app {

// Gives the page the engine's own cost of its frames, which the browser's frame pacing hides
// (requestAnimationFrame deltas show the display's rate whatever a frame costs):
//
//     Module.orbitFrameCosts() -> [ms, ...]  the time inside each main-loop callback since the
//                                            last call (the newest 4096), oldest first
//     Module.orbitFrameTiming(immediate)     with immediate, the next frame starts as soon as
//                                            the last one returns instead of at the next
//                                            animation frame; without, the browser paces again
//
// Call it once, before the main loop starts.
void InstallFrameCosts();

// The moment a frame starts, for EndTimedFrame.
double StartTimedFrame();
// Ends the frame started at `start` and keeps its cost.
void EndTimedFrame(double start);

}  // namespace app
