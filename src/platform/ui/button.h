#pragma once

#include "platform/core/event_list.h"
#include "platform/ui/selectable.h"

namespace engine {

// A press released over the same button clicks it: `onClick` is raised once.
class Button : public Selectable {
  public:
    EventList<> onClick;

  protected:
    // Raises onClick, which may destroy the button or change the scene.
    void OnPointerUp(const PointerEvent& event, bool click) override;
};

}  // namespace engine
