/*
 * Plays one pop-up step as a tween and reports its end through `then`. A step that cannot play
 * goes through Skip, which calls `then` itself, so a chain built on Pop keeps moving.
 */
#include "panels/PopUp.h"

#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_tweens.h"

namespace game {

using namespace engine;

namespace {

// Here `then` runs before Pop returns, and the caller gets a default handle with no tween started.
TweenHandle Skip(const std::string& why, const std::function<void()>& then) {
    Log::Warning("pop-up step skipped: " + why);
    if (then) then();
    return {};
}

}  // namespace

TweenHandle Pop(Component& owner, const PopStep& step, std::function<void()> then) {
    GameObject* target = step.target.Get();
    if (!target) return Skip("its target is not set", then);
    TweenHandle tween;
    if (step.kind == PopStep::Kind::Scale) {
        tween = Tween::Scale(owner, *target, step.end, step.duration);
    } else {
        Image* image = target->GetComponent<Image>();
        if (!image) return Skip("'" + target->Name() + "' has no image to fill", then);
        tween = Tween::Fill(owner, *image, step.end, step.duration);
    }
    tween.SetEase(step.ease).SetClock(step.clock);
    if (then) tween.OnComplete(std::move(then));
    return tween;
}

GameObject* PanelBody(GameObject* root) {
    return root ? root->Child(0) : nullptr;
}

}  // namespace game
