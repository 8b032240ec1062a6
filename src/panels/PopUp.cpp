#include "panels/PopUp.h"

#include "platform/core/log.h"
#include "platform/ui/image.h"

namespace game {

namespace {

TweenHandle Skip(const std::string& why, const std::function<void()>& then) {
    Log::Warning("pop-up step skipped: " + why);
    if (then) then();
    return {};
}

}  // namespace

TweenHandle Pop(const PopStep& step, std::function<void()> then) {
    GameObject* target = step.target.Get();
    if (!target) return Skip("its target is not set", then);
    TweenHandle tween;
    if (step.kind == PopStep::Kind::Scale) {
        tween = Tween::Scale(*target, step.end, step.duration);
    } else {
        Image* image = target->GetComponent<Image>();
        if (!image) return Skip("'" + target->Name() + "' has no image to fill", then);
        tween = Tween::Float(
            *image, [](Image& i) { return i.FillAmount(); },
            [](Image& i, float v) { i.SetFillAmount(v); }, step.end, step.duration);
    }
    tween.SetEase(step.ease).SetClock(step.clock);
    if (then) tween.OnComplete(std::move(then));
    return tween;
}

GameObject* PanelBody(GameObject* root) {
    return root ? root->Child(0) : nullptr;
}

}  // namespace game
