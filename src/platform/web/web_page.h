#pragma once

#include <string>

namespace engine::web {

// The page's address query ("?quality=low"; "" without one).
std::string PageQuery();
// Hides the page's loading line: the game's first frame is on the canvas.
void PageStarted();
// The page's own box over the canvas says the game stopped and why; the canvas stays as
// it was. Only the first call shows.
void ShowCrash(const std::string& why);
// From now on the first tap starts the sound (resumed at every gesture after a suspension)
// and, on a touch screen, asks for fullscreen.
void WatchFirstTap();
// The device has a touch screen.
bool HasTouchScreen();

}  // namespace engine::web
