#include "platform/tween/tween.h"

namespace engine::Tween {

namespace {
TweenRunner& RunnerOf(GameObject& target) {
    return target.GetEngine().System<TweenRunner>();
}
}  // namespace

TweenHandle Scale(GameObject& target, float end, float duration) {
    return RunnerOf(target).Scale(target, {end, end, end}, duration);
}

TweenHandle Scale(GameObject& target, Vector3 end, float duration) {
    return RunnerOf(target).Scale(target, end, duration);
}

TweenHandle Move(GameObject& target, Vector3 end, float duration) {
    return RunnerOf(target).Move(target, end, duration);
}

TweenHandle MoveLocal(GameObject& target, Vector3 end, float duration) {
    return RunnerOf(target).MoveLocal(target, end, duration);
}

TweenHandle Rotate(GameObject& target, Vector3 eulerDegrees, float duration) {
    return RunnerOf(target).Rotate(target, eulerDegrees, duration);
}

TweenHandle RotateLocal(GameObject& target, Vector3 eulerDegrees, float duration) {
    return RunnerOf(target).RotateLocal(target, eulerDegrees, duration);
}

TweenHandle Float(Ref<EngineObject> target, FloatGetter get, FloatSetter set, float end,
                  float duration) {
    return Engine::Current().System<TweenRunner>().Float(target, get, set, end, duration);
}

int CancelAll(const EngineObject& target) {
    Engine* engine = Engine::CurrentOrNull();
    TweenRunner* runner = engine ? engine->FindService<TweenRunner>() : nullptr;
    return runner ? runner->CancelAll(target) : 0;
}

}  // namespace engine::Tween
