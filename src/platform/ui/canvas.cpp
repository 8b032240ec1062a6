/*
 * Converts between screen pixels and layout units. ScaleFactor and Size read the screen afresh
 * through UIScreenSize and pass it to ScaleFactorFor, so nothing is cached.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/screen.h"

namespace engine {

Vector2 UIScreenSize(const Engine& engine) {
    if (const Screen* screen = engine.FindService<Screen>()) return screen->Size();
    return {float(Screen::kDefaultWidth), float(Screen::kDefaultHeight)};
}

float Canvas::ScaleFactorFor(Vector2 screenSize) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    // Negated comparisons also catch NaN, so the divisions and logarithms below only see ratios
    // above 0.
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return 1;
    float byWidth = screenSize.x / referenceResolution.x;
    float byHeight = screenSize.y / referenceResolution.y;
    if (!(byWidth > 0) || !(byHeight > 0)) return 1;
    switch (matchMode) {
        case CanvasMatchMode::Expand:
            return std::min(byWidth, byHeight);
        case CanvasMatchMode::Shrink:
            return std::max(byWidth, byHeight);
        case CanvasMatchMode::MatchWidthOrHeight:
            break;
    }
    float match = std::isnan(matchWidthOrHeight) ? 0 : std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending exponents makes opposite ratios cancel: 2 and 0.5 at match 0.5 give log2 values 1
    // and -1, mean 0, scale 1; a plain average would give 1.25.
    return std::exp2(Lerp(std::log2(byWidth), std::log2(byHeight), match));
}

float Canvas::ScaleFactor() const {
    return ScaleFactorFor(UIScreenSize(Owner().GetEngine()));
}

Vector2 Canvas::Size() const {
    Vector2 screen = UIScreenSize(Owner().GetEngine());
    return screen / ScaleFactorFor(screen);
}

}  // namespace engine
