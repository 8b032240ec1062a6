/*
 * Forwards each start function to the tween runner of the owner's engine, so game code never has
 * to look up a runner. Starting goes through the owner, which ties the tween to that component's
 * engine. Cancelling by target has no owner to go by and uses the current engine instead.
 */
#include "platform/tween/tween.h"

namespace engine::Tween {

TweenRunner& RunnerOf(const Component& owner) {
    return owner.Owner().GetEngine().System<TweenRunner>();
}

TweenHandle Scale(Component& owner, GameObject& target, float end, float duration) {
    // One number fills all three axes, so 2 means a scale of (2, 2, 2).
    return RunnerOf(owner).Scale(owner, target, {end, end, end}, duration);
}

TweenHandle Scale(Component& owner, GameObject& target, Vector3 end, float duration) {
    return RunnerOf(owner).Scale(owner, target, end, duration);
}

TweenHandle Move(Component& owner, GameObject& target, Vector3 end, float duration) {
    return RunnerOf(owner).Move(owner, target, end, duration);
}

TweenHandle MoveLocal(Component& owner, GameObject& target, Vector3 end, float duration) {
    return RunnerOf(owner).MoveLocal(owner, target, end, duration);
}

TweenHandle Rotate(Component& owner, GameObject& target, Vector3 eulerDegrees, float duration) {
    return RunnerOf(owner).Rotate(owner, target, eulerDegrees, duration);
}

TweenHandle RotateLocal(Component& owner, GameObject& target, Vector3 eulerDegrees,
                        float duration) {
    return RunnerOf(owner).RotateLocal(owner, target, eulerDegrees, duration);
}

TweenHandle Float(Component& owner, Ref<EngineObject> target, FloatGetter get, FloatSetter set,
                  float end, float duration) {
    return RunnerOf(owner).Float(owner, target, get, set, end, duration);
}

int CancelAll(const EngineObject& target) {
    // Both lookups may give null: without a current engine or a runner in it there is nothing to
    // cancel, and the result is 0.
    Engine* engine = Engine::CurrentOrNull();
    TweenRunner* runner = engine ? engine->FindService<TweenRunner>() : nullptr;
    return runner ? runner->CancelAll(target) : 0;
}

}  // namespace engine::Tween
