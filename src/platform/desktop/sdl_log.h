#pragma once

namespace engine::desktop {

// From now on SDL's own messages are lines of the game's log ("[error] SDL: TEXT"), not bare
// lines on standard error, and ALSA's chatter while SDL looks for a sound device is dropped. Call
// before SDL starts a subsystem; calling again does nothing.
void RouteSdlLog();

}  // namespace engine::desktop
