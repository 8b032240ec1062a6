/*
 * Drives an image's opacity with game-time tweens, while real-time waits decide when the fade-out
 * and the deactivation come.
 */
#include "level/FadeIn.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_tweens.h"

namespace game {

using namespace engine;

void FadeIn::StartFading(float t) {
    Log::Info("Fade Image Start");
    if (Image* image = FadeImage.Get()) {
        // Stops tweens left by an earlier call, which would write to the same opacity.
        Tween::CancelAll(*image);
        image->SetOpacity(0);
        Tween::Opacity(*this, *image, 1, 2);
    }
    StartSequence(HoldThenFadeOut(t));
}

Sequence FadeIn::HoldThenFadeOut(float t) {
    co_await RealSeconds(t);
    FadeOut();
    // Outlasts the 2 s fade by 0.5 s at time scale 1; with t = 3 the object goes 5.5 s after the
    // start.
    co_await RealSeconds(2.5f);
    if (Image* image = FadeImage.Get()) image->Owner().SetActive(false);
}

void FadeIn::FadeOut() {
    Image* image = FadeImage.Get();
    if (!image) return;
    // A fade-in still under way would write over the jump to full in this frame.
    Tween::CancelAll(*image);
    image->SetOpacity(1);
    Tween::Opacity(*this, *image, 0, 2);
}

const CallTable* FadeIn::Calls() const {
    static const CallTable table = CallTable::Of<FadeIn>({{"FadeOut", &FadeIn::FadeOut}});
    return &table;
}

}  // namespace game
