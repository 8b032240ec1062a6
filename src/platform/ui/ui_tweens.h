#pragma once

#include "platform/tween/tween_handle.h"

namespace engine {
class Component;
class Graphic;
class Image;
}  // namespace engine

// Tweens of widget values, on the same terms as the other tweens (an owner, game time, out-quad,
// once; the handle changes that). Easings that overshoot are clamped by the widget.
namespace engine::Tween {

// The image's fill amount, from its value now to `end`.
TweenHandle Fill(Component& owner, Image& image, float end, float duration);
// The graphic's render opacity, from its value now to `end`.
TweenHandle Opacity(Component& owner, Graphic& graphic, float end, float duration);

}  // namespace engine::Tween
