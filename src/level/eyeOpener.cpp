#include "level/eyeOpener.h"

#include <functional>

#include "platform/tween/tween.h"

namespace game {

using namespace engine;

namespace {

// One step of the eye's object, in real time with the default easing.
void ScaleStep(eyeOpener& eye, float end, float seconds, std::function<void()> then) {
    Tween::Scale(eye, eye.Owner(), end, seconds)
        .SetClock(TweenClock::Real)
        .OnComplete(std::move(then));
}

}  // namespace

void eyeOpener::OnStart() {
    ScaleStep(*this, 2.5f, 2, [this] {
        ScaleStep(*this, 1, 2,
                  [this] { ScaleStep(*this, 15, 6, [this] { Owner().SetActive(false); }); });
    });
}

}  // namespace game
