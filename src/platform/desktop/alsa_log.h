#pragma once

namespace engine::desktop {

// From now on ALSA's chatter while SDL looks for a sound device is dropped. Call before SDL
// starts its audio; calling again does nothing.
void DropAlsaChatter();

}  // namespace engine::desktop
