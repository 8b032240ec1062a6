/*
 * Resolves a widget's look: the tint goes by state, disabled before pressed, and the graphic is
 * the assigned one or else the owner's.
 */
#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"

namespace engine {

Color Selectable::Tint() const {
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* graphic = targetGraphic.Get()) return graphic;
    return Owner().GetComponent<Graphic>();
}

}  // namespace engine
