/*
 * Flips a setting and shows its state as an override sprite; the flag changes first, so the face,
 * `apply` and the log line agree on the new value.
 */
#include "panels/OnOffSwitch.h"

#include <string>

#include "platform/core/log.h"

namespace game::panel {

using namespace engine;

void FlipToggle(bool& flag, Image* image, const SpriteHandle& onFace, const SpriteHandle& offFace,
                const char* logPrefix, const std::function<void(bool)>& apply) {
    flag = !flag;
    // One face is enough to go on, so `apply` must be callable then.
    if (!onFace && !offFace) return;
    if (image) image->overrideSprite = flag ? onFace : offFace;
    apply(flag);
    Log::Info(std::string(logPrefix) + (flag ? "True" : "False"));
}

void ShowToggleFace(Image* image, bool on, const SpriteHandle& onFace,
                    const SpriteHandle& offFace) {
    const SpriteHandle& face = on ? onFace : offFace;
    if (image && face) image->overrideSprite = face;
}

}  // namespace game::panel
