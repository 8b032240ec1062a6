#pragma once

#include <functional>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/tween/tween.h"

namespace game {

// One step of the pop-up animation with which every panel and its items appear and vanish:
// a scale or fill tween of one target with its own end value, duration, easing and clock,
// whose completion (`then`) starts the next step.
struct PopStep {
    enum class Kind { Scale, Fill };

    engine::Ref<engine::GameObject> target;
    Kind kind = Kind::Scale;
    float end = 1;
    float duration = 0.25f;
    engine::Ease ease = engine::Ease::OutQuad;  // the tween library's default
    engine::TweenClock clock = engine::TweenClock::Game;
};

// Starts the step as a tween of `owner`; `then` runs once, in the frame the step ends, unless
// the owner or the target is destroyed first. A scale step sets the target's uniform scale; a
// fill step the fill amount of the image on it. A missing target or image is logged and the
// chain goes on at once, so a panel never stays stuck.
engine::TweenHandle Pop(engine::Component& owner, const PopStep& step,
                        std::function<void()> then = {});

// Shorthands for the two kinds.
inline engine::TweenHandle PopScale(engine::Component& owner,
                                    engine::Ref<engine::GameObject> target, float end,
                                    float duration, engine::Ease ease, engine::TweenClock clock,
                                    std::function<void()> then = {}) {
    return Pop(owner, {target, PopStep::Kind::Scale, end, duration, ease, clock}, std::move(then));
}
inline engine::TweenHandle PopFill(engine::Component& owner, engine::Ref<engine::GameObject> target,
                                   float end, float duration, engine::Ease ease,
                                   engine::TweenClock clock, std::function<void()> then = {}) {
    return Pop(owner, {target, PopStep::Kind::Fill, end, duration, ease, clock}, std::move(then));
}

// The body of a panel: its root's first child (nullptr when it has none).
engine::GameObject* PanelBody(engine::GameObject* root);

}  // namespace game
