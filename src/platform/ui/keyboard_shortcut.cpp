/*
 * Lets one key press click at most one button. The first shortcut to react walks the UI elements
 * and chooses; the static engine and frame pair makes the others return early.
 */
#include "platform/ui/keyboard_shortcut.h"

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_elements.h"

namespace engine {

void KeyboardShortcut::OnFrame() {
    if (!Input::GetKeyDown(key)) return;
    // The first shortcut to see the key this frame picks for all of them.
    const Engine* engine = &Owner().GetEngine();
    uint64_t frame = Time::FrameCount();
    if (handledEngine_ == engine && handledFrame_ == frame) return;
    handledEngine_ = engine;
    handledFrame_ = frame;
    Button* top = nullptr;
    for (const UIElement& element : CollectUIElements(Owner().GetEngine())) {
        auto* shortcut = element.object->GetComponent<KeyboardShortcut>();
        if (!shortcut || shortcut->key != key || !shortcut->IsActiveAndEnabled()) continue;
        if (Button* button = element.object->GetComponent<Button>(); button && button->Clickable())
            top = button;
    }
    // Invoked after the walk, since handlers may change the scene.
    if (top) top->onClick.Invoke();
}

}  // namespace engine
