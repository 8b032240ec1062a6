#pragma once

#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"

namespace engine {

// An event list raised once for each watched object that has left play: switched off itself
// or destroyed. What a scene builder binds to "a shape is burnt" or "a plane is shot down".
// It looks once a frame while its own object is active, so a scene unload, or the watched
// objects' parent being switched off, raises nothing.
class GoneEvent : public Component {
  public:
    EventList<> onGone;
    std::vector<Ref<GameObject>> watched;

    // Watches `root` and every descendant of it tagged `tag`.
    void WatchTagged(GameObject& root, std::string_view tag);

  protected:
    void OnFrame() override;
};

}  // namespace engine
