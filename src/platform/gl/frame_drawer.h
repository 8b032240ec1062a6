#pragma once

#include <string>

#include "platform/gl/render_quality.h"
#include "platform/gl/render_target.h"
#include "platform/gl/scene_renderer.h"
#include "platform/gl/ui_pass.h"
#include "platform/render/rgba_image.h"

namespace engine {
class Engine;
}

namespace engine::gl {

// One frame of the game at the Screen's size, into an offscreen target or onto a window's back
// buffer: the cameras' views (drawn smaller and stretched over the frame when the quality says
// so), then the UI over them at the frame's own size. Shared by the window and the offscreen
// renderer; needs their GL context current.
class FrameDrawer {
  public:
    // Loads the GL entry points through `load`, builds the programs and picks the settings
    // `choice` gives where this renderer draws; texts find their font files through
    // `findFont`. False with `why`.
    bool Init(GlProcLoader load, UiFontFinder findFont, QualityChoice choice, std::string& why);
    // Replaces the settings from the next frame on.
    void SetQuality(const RenderQuality& quality) { quality_ = quality; }
    const RenderQuality& Quality() const { return quality_; }
    // Draws `engine` as it stands now into the offscreen target; false with `why` when the
    // target cannot be made.
    bool Draw(Engine& engine, std::string& why);
    // Draws `engine` as it stands now onto `framebuffer` (a window's back buffer: 0) of
    // `width` x `height`, scaled to it. When the 3D view is drawn smaller and the frame is the
    // Screen's size, the view is stretched straight onto it and the UI drawn over it there,
    // with no copy of the whole frame (the offscreen target then no longer holds it);
    // otherwise through the offscreen target. False with `why` when a target cannot be made.
    bool DrawOnto(Engine& engine, unsigned framebuffer, int width, int height, std::string& why);
    // A line over the bottom of every frame drawn from now on ("" for none); see UiPass.
    void SetNotice(std::string text) { ui_.SetNotice(std::move(text)); }
    // Copies the offscreen target onto `framebuffer` (a window's: 0), scaled to its size;
    // black when nothing has been drawn into it yet.
    void PresentTo(unsigned framebuffer, int width, int height) const;
    // The offscreen target holds the last frame drawn.
    bool HasFrame() const { return drawn_; }
    void Finish() const { glFinish(); }
    // The offscreen target's frame, rows from the top.
    RgbaImage Read() const { return target_.Read(); }
    const RenderTarget& Target() const { return target_; }
    // "Mesa ... llvmpipe ...": what draws.
    const std::string& RendererName() const { return rendererName_; }

  private:
    // The 3D view into sceneTarget_, when it is drawn smaller than the frame; false with `why`.
    bool DrawSmallerScene(Engine& engine, int width, int height, float scale, std::string& why);

    SceneRenderer scene_;
    UiPass ui_;
    RenderTarget target_;
    // The 3D view when it is drawn smaller than the frame.
    RenderTarget sceneTarget_;
    RenderQuality quality_;
    bool drawn_ = false;
    std::string rendererName_;
};

}  // namespace engine::gl
