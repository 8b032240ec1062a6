#include "panels/PopChain.h"

#include <memory>
#include <utility>

#include "platform/core/game_object.h"

namespace game::panel {

using namespace engine;

namespace {

using Steps = std::shared_ptr<const std::vector<PopStep>>;

void RunFrom(Component& owner, const Steps& steps, size_t index,
             const std::function<void()>& then) {
    if (index == steps->size()) {
        if (then) then();
        return;
    }
    // A completion runs only while its owner lives, so the owner may be held by reference.
    Pop(owner, (*steps)[index],
        [&owner, steps, index, then] { RunFrom(owner, steps, index + 1, then); });
}

}  // namespace

void PopChain(Component& owner, std::vector<PopStep> steps, std::function<void()> then) {
    RunFrom(owner, std::make_shared<const std::vector<PopStep>>(std::move(steps)), 0, then);
}

void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace game::panel
