#include "platform/desktop/alsa_log.h"

#include <alsa/asoundlib.h>

namespace engine::desktop {

namespace {

// ALSA talks through every card it tries while SDL looks for a sound device, dozens of lines
// on a machine without one; the game says itself what it falls back to, so they are dropped.
void DropAlsaLine(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void DropAlsaChatter() {
    snd_lib_error_set_handler(&DropAlsaLine);
}

}  // namespace engine::desktop
