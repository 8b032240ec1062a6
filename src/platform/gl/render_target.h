#pragma once

#include <string>

#include "platform/gl/gl_api.h"
#include "platform/render/rgba_image.h"

namespace engine::gl {

// Where a frame is drawn: a colour texture with a depth buffer, optionally multisampled and
// resolved into the texture. It outlives the swap of a window's back buffer, so the last
// frame can be read back at any time (screenshots between frames).
class RenderTarget {
  public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)allocates at the size when it differs; false with `why` when the GL refuses.
    bool Ensure(int width, int height, int samples, std::string& why);
    // Makes it the framebuffer that drawing goes to.
    void BindForDrawing() const;
    // Copies the multisampled image into the texture; nothing to do without multisampling.
    void Resolve() const;
    // Stretches the resolved image over the whole of `framebuffer` (another target's resolved
    // one, or a window's: 0), `width` x `height`, smoothly when the sizes differ.
    void StretchOnto(GLuint framebuffer, int width, int height) const;
    // The resolved image, rows from the top.
    RgbaImage Read() const;
    // The framebuffer holding the resolved image (for a blit to a window).
    GLuint ResolvedFramebuffer() const { return resolvedFbo_; }

    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    void Release();

    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    GLuint resolvedFbo_ = 0;
    GLuint colorTexture_ = 0;
    GLuint resolvedDepth_ = 0;
    GLuint msaaFbo_ = 0;
    GLuint msaaColor_ = 0;
    GLuint msaaDepth_ = 0;
};

}  // namespace engine::gl
