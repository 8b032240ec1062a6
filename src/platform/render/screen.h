#pragma once

#include "platform/core/service.h"
#include "platform/math/vector.h"

namespace engine {

class Engine;

// The size in pixels of what the game draws into: the window, or the offscreen image of a
// screenshot. The runner and the window keep it current; cameras and the UI read it.
class Screen : public Service {
  public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    Screen() = default;
    explicit Screen(Engine& /*engine*/) {}

    // The engine's screen, created at the default size on first use.
    static Screen& Of(Engine& engine);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Vector2 Size() const { return {float(width_), float(height_)}; }
    float Aspect() const { return float(width_) / float(height_); }
    // A side below 1 pixel is refused with an error line; the size stays as it was.
    void SetSize(int width, int height);

  private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
};

}  // namespace engine
