#pragma once

#include <concepts>
#include <type_traits>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/math/vector.h"
#include "platform/tween/easing.h"
#include "platform/tween/tween_handle.h"
#include "platform/tween/tween_runner.h"

namespace engine {

// Tweens for game code. Each starts playing at once on its owner's engine, from the target's
// value now to `end` over `duration` seconds of game time with the default easing (out-quad),
// once; the returned handle changes that. The owner is the component that starts the tween:
// like its sequences and delayed calls, its tweens end when it is destroyed, and so does a
// tween whose target is destroyed. Either way it ends silently and its completion never runs.
namespace Tween {

// The tween runner of the owner's engine.
TweenRunner& RunnerOf(const Component& owner);

// Uniform scale: the local scale goes to (end, end, end).
TweenHandle Scale(Component& owner, GameObject& target, float end, float duration);
TweenHandle Scale(Component& owner, GameObject& target, Vector3 end, float duration);
// World position.
TweenHandle Move(Component& owner, GameObject& target, Vector3 end, float duration);
TweenHandle MoveLocal(Component& owner, GameObject& target, Vector3 end, float duration);
// World rotation to Euler angles in degrees, turning the shortest way.
TweenHandle Rotate(Component& owner, GameObject& target, Vector3 eulerDegrees, float duration);
TweenHandle RotateLocal(Component& owner, GameObject& target, Vector3 eulerDegrees, float duration);

// Any float property: `get` is read once now for the start value, `set` writes every advance.
TweenHandle Float(Component& owner, Ref<EngineObject> target, FloatGetter get, FloatSetter set,
                  float end, float duration);

// Accessors for Float below: lambdas without captures, so that plain functions stand in for
// them.
template <class Get, class T>
concept FloatReader = std::is_empty_v<Get> && std::default_initializable<Get> &&
    std::is_invocable_r_v<float, Get, T&>;
template <class Set, class T>
concept FloatWriter =
    std::is_empty_v<Set> && std::default_initializable<Set> && std::is_invocable_v<Set, T&, float>;

// The same with typed accessors:
//   Tween::Float(*this, image, [](Image& i) { return i.fillAmount; },
//                [](Image& i, float v) { i.SetFillAmount(v); }, 1, 0.2f);
template <std::derived_from<EngineObject> T, FloatReader<T> Get, FloatWriter<T> Set>
TweenHandle Float(Component& owner, T& target, Get, Set, float end, float duration) {
    return RunnerOf(owner).FloatWithSetter<T, Set>(
        owner, Ref<EngineObject>(&target),
        [](EngineObject& o) -> float { return Get{}(static_cast<T&>(o)); }, end, duration);
}

// A float field, written directly (as fast as a typed setter), for a plain member such as
//   Tween::Float(*this, image, &Image::fillAmount, 1, 0.2f);
template <std::derived_from<EngineObject> T, class Class>
TweenHandle Float(Component& owner, T& target, float Class::*field, float end, float duration) {
    const auto* base = reinterpret_cast<const char*>(static_cast<const EngineObject*>(&target));
    const auto* at = reinterpret_cast<const char*>(&(target.*field));
    return RunnerOf(owner).FloatField(owner, Ref<EngineObject>(&target), at - base, end, duration);
}

// Cancels every tween of `target` on the current engine; no completion runs. Returns how many.
int CancelAll(const EngineObject& target);

}  // namespace Tween

}  // namespace engine
