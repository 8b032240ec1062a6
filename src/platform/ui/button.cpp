/*
 * Turns a release that counts as a click into onClick.
 */
#include "platform/ui/button.h"

namespace engine {

void Button::OnPointerUp(const PointerEvent& /*event*/, bool click) {
    if (click) onClick.Invoke();
}

}  // namespace engine
