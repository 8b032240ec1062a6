#pragma once

namespace engine {
class Engine;
}

namespace content {

// The "Demo" scene, the control scripts' playground:
// "Main Camera" (tagged MainCamera, at z -10 looking at the origin), "Planet" at the origin
// (turns by the "Mouse X" axis and logs "Rotating"), "Beacon" at (3, 0, 0) (logs "Beacon lit
// after 2 seconds" at 2 s of game time), "InputEcho" (logs each press, touch and key, and
// what a press lands on: "pointer down on Planet"), and "PausePanel" with its child "Resume",
// inactive until escape pauses the game (time scale 0) and shown until escape resumes it.
void BuildDemoScene(engine::Engine& engine);

}  // namespace content
