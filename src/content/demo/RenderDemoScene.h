#pragma once

namespace engine {
class Engine;
}

namespace content {

// The "RenderDemo" scene, which shows everything the renderer draws in one picture: a lit
// planet covered with shapes that turns slowly, a laser beam from a fire point to the
// planet with sparks where it lands, a turning starry sky, and a HUD (a damage bar filled
// to 65 %, a title, a countdown text, a pause button and a play button, a row of icons).
// Objects by name: "Main Camera" (tagged MainCamera), "Sun", "Planet", "Beam" (its
// LineRenderer), "Sparks", "HUD" (the canvas), "healthBar" (the filled image), "Title",
// "Timer", "PauseButton", "PlayButton". The sparks are warmed up, so the first frame already
// shows them. It installs the UI event system so the buttons take presses.
void BuildRenderDemo(engine::Engine& engine);

}  // namespace content
