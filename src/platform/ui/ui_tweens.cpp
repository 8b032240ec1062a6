/*
 * Builds each tween by giving Float a getter and a setter for the widget, so values are written
 * through the widget's own setter; the lambdas capture nothing and receive the widget as an
 * argument.
 */
#include "platform/ui/ui_tweens.h"

#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"

namespace engine::Tween {

TweenHandle Fill(Component& owner, Image& image, float end, float duration) {
    return Float(
        owner, image, [](Image& i) { return i.FillAmount(); },
        [](Image& i, float v) { i.SetFillAmount(v); }, end, duration);
}

TweenHandle Opacity(Component& owner, Graphic& graphic, float end, float duration) {
    return Float(
        owner, graphic, [](Graphic& g) { return g.Opacity(); },
        [](Graphic& g, float v) { g.SetOpacity(v); }, end, duration);
}

}  // namespace engine::Tween
