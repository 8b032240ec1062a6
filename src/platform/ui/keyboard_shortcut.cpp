#include "platform/ui/keyboard_shortcut.h"

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_elements.h"

namespace engine {

void KeyboardShortcut::OnFrame() {
    // Raw: while the app is suspended only the shortcuts of what covers it run, and they
    // must see the key that the game's reads hide.
    Engine& engine = Owner().GetEngine();
    const InputSystem* input = engine.FindService<InputSystem>();
    if (!input || !input->RawKeyDown(key)) return;
    // The first shortcut to see the key this frame picks for all of them.
    uint64_t frame = Time::FrameCount();
    if (handledEngine_ == &engine && handledFrame_ == frame) return;
    handledEngine_ = &engine;
    handledFrame_ = frame;
    const bool suspended = engine.GetClock().Suspended();
    Button* top = nullptr;
    for (const UIElement& element : CollectUIElements(engine)) {
        auto* shortcut = element.object->GetComponent<KeyboardShortcut>();
        if (!shortcut || shortcut->key != key || !shortcut->IsActiveAndEnabled()) continue;
        if (suspended && !engine.RunsWhileSuspended(*element.object)) continue;
        if (Button* button = element.object->GetComponent<Button>(); button && button->Clickable())
            top = button;
    }
    if (top) top->onClick.Invoke();
}

}  // namespace engine
