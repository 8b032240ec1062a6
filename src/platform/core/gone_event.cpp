/*
 * Each frame drops the watched objects that were destroyed or switched off themselves, then raises
 * the event once for each one dropped.
 */
#include "platform/core/gone_event.h"

#include "platform/core/game_object.h"

namespace engine {

void GoneEvent::WatchTagged(GameObject& root, std::string_view tag) {
    if (root.CompareTag(tag)) watched.push_back(Ref<GameObject>(root));
    for (GameObject* child : root.Children()) WatchTagged(*child, tag);
}

void GoneEvent::OnFrame() {
    const auto gone = std::erase_if(
        watched, [](const Ref<GameObject>& object) { return !object || !object->ActiveSelf(); });
    // Raised after the erase is finished, so a listener may change `watched` itself.
    for (size_t i = 0; i < gone; ++i) onGone.Invoke();
}

}  // namespace engine
