#pragma once

#include <string>

#include "platform/desktop/render_target.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/desktop/ui_pass.h"
#include "platform/render/rgba_image.h"

namespace engine {
class Engine;
}

namespace engine::desktop {

// One frame of the game into an offscreen target at the Screen's size: the cameras' views,
// then the UI over them. Shared by the window and the offscreen renderer; needs their GL
// context current.
class FrameDrawer {
  public:
    // Loads the GL entry points through `load` and builds the programs; false with `why`.
    bool Init(GlProcLoader load, int samples, std::string& why);
    // Draws `engine` as it stands now; false with `why` when the target cannot be made.
    bool Draw(Engine& engine, std::string& why);
    // A line over the bottom of every frame drawn from now on ("" for none); see UiPass.
    void SetNotice(std::string text) { ui_.SetNotice(std::move(text)); }
    // Copies the last drawn frame onto `framebuffer` (a window's: 0), scaled to its size;
    // black when nothing has been drawn yet.
    void PresentTo(unsigned framebuffer, int width, int height) const;
    bool HasFrame() const { return drawn_; }
    void Finish() const { glFinish(); }
    // The last drawn frame, rows from the top.
    RgbaImage Read() const { return target_.Read(); }
    const RenderTarget& Target() const { return target_; }
    // "Mesa ... llvmpipe ...": what draws.
    const std::string& RendererName() const { return rendererName_; }

  private:
    SceneRenderer scene_;
    UiPass ui_;
    RenderTarget target_;
    int samples_ = 0;
    bool drawn_ = false;
    std::string rendererName_;
};

}  // namespace engine::desktop
