#pragma once

namespace engine::sdl {

// From now on SDL's own messages are lines of the game's log ("[error] SDL: TEXT"), not bare
// lines on standard error. Call before SDL starts a subsystem; calling again does nothing.
void RouteSdlLog();

}  // namespace engine::sdl
