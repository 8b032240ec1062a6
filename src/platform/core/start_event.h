#pragma once

#include "platform/core/component.h"
#include "platform/core/event_list.h"

namespace engine {

// An event list raised once, before the first frame of its object: what a scene builder
// binds to "when the scene starts".
class StartEvent : public Component {
  public:
    EventList<> onStart;

  protected:
    void OnStart() override { onStart.Invoke(); }
};

}  // namespace engine
