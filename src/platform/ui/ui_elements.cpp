/*
 * Flattens the canvases into one list, back to front, by walking each tree from its canvas down.
 * Every step hands the child its parent's frame, to build its own from, and the clip narrowed so
 * far.
 */
#include "platform/ui/ui_elements.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll_view.h"

namespace engine {

namespace {

void Walk(GameObject& object, const Canvas& canvas, const UIFrame& frame, ScreenRect clip,
          std::vector<UIElement>& out) {
    ScreenRect rect = frame.Screen();
    out.push_back({&object, &canvas, frame, rect, clip});
    ScreenRect inner = clip;
    // Only the children get the narrowed clip; the scroll view's own entry keeps the one from
    // above. Nested views intersect, so an inner one cannot widen an outer one.
    if (const ScrollView* view = object.GetComponent<ScrollView>(); view && view->Enabled())
        inner = clip.Intersect(rect);
    for (GameObject* child : object.Children())
        if (child->ActiveInHierarchy()) Walk(*child, canvas, ChildFrame(frame, *child), inner, out);
}

}  // namespace

std::vector<UIElement> CollectUIElements(const Engine& engine) {
    std::vector<Canvas*> canvases;
    // A canvas nested in another is skipped here, since the outer one's walk reaches its objects
    // and they would be listed twice.
    for (Canvas* canvas : engine.FindComponents<Canvas>())
        if (canvas->Enabled() && CanvasOf(canvas->Owner()) == canvas) canvases.push_back(canvas);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    Vector2 screen = UIScreenSize(engine);
    ScreenRect whole{0, 0, screen.x, screen.y};
    std::vector<UIElement> elements;
    for (Canvas* canvas : canvases)
        Walk(canvas->Owner(), *canvas, CanvasFrame(*canvas, screen), whole, elements);
    return elements;
}

}  // namespace engine
