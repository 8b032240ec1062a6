/*
 * Walks the children in order with a running offset from the top, reading each row's height and
 * overwriting its anchors, pivot, width and position.
 */
#include "platform/ui/vertical_layout.h"

#include "platform/core/game_object.h"
#include "platform/ui/ui_rect.h"

namespace engine {

void VerticalLayout::Arrange() {
    float top = padding;
    bool first = true;
    for (GameObject* child : Owner().Children()) {
        UIRect* row =
            child->IsAlive() && child->ActiveSelf() ? child->GetComponent<UIRect>() : nullptr;
        if (!row) continue;
        if (!first) top += spacing;
        first = false;
        row->SetAnchors({0, 1}, {1, 1});
        row->pivot = {0.5f, 1};
        row->sizeDelta.x = 0;
        // With padding 10, spacing 5 and rows 40 and 30 high, the rows sit at -10 and -55 and the
        // element becomes 95 high.
        row->SetAnchoredPosition({0, -top});
        top += row->sizeDelta.y;
    }
    if (UIRect* own = Owner().GetComponent<UIRect>()) own->sizeDelta.y = top + padding;
}

}  // namespace engine
