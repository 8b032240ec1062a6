#pragma once

#include <vector>

#include "platform/ui/screen_rect.h"
#include "platform/ui/ui_rect.h"

namespace engine {

class Canvas;
class Engine;
class GameObject;

// One active object under a canvas, as the renderer draws it and presses find it.
struct UIElement {
    GameObject* object = nullptr;
    const Canvas* canvas = nullptr;
    UIFrame frame;
    ScreenRect rect;
    // Where it may draw and be pressed: the screen, narrowed by every scroll view above it.
    ScreenRect clip;
};

// Every active object under every enabled outermost canvas, in draw order: canvases by sort
// order (then creation order), each depth-first in hierarchy order, so a later entry draws
// over an earlier one. The canvas objects come first in their own lists. Pointers are valid
// until objects change.
std::vector<UIElement> CollectUIElements(const Engine& engine);

}  // namespace engine
