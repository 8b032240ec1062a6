#include "level/eyeOpener.h"

#include <functional>

#include "platform/tween/tween.h"

namespace game {

namespace {

// One step of the eye, in real time with the default easing.
void ScaleStep(GameObject& eye, float end, float seconds, std::function<void()> then) {
    Tween::Scale(eye, end, seconds).SetClock(TweenClock::Real).OnComplete(std::move(then));
}

}  // namespace

void eyeOpener::OnStart() {
    Ref<GameObject> eye(Owner());
    ScaleStep(Owner(), 2.5f, 2, [eye] {
        ScaleStep(*eye, 1, 2, [eye] { ScaleStep(*eye, 15, 6, [eye] { eye->SetActive(false); }); });
    });
}

}  // namespace game
