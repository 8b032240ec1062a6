/*
 * Owns the GL objects behind an offscreen picture: a framebuffer with a colour texture and, when
 * multisampling is on, a second one that is blitted into the first. Ensure has to succeed before
 * the rest is used. BindForDrawing then picks the framebuffer to draw to, Resolve carries the
 * samples across, and StretchOnto and Read take the resolved picture. With multisampling, leaving
 * out Resolve gives them whatever the texture held before.
 */
#include "platform/gl/render_target.h"

#include <cstring>
#include <vector>

namespace engine::gl {

RenderTarget::~RenderTarget() {
    Release();
}

void RenderTarget::Release() {
    // A target destroyed before LoadGl ran has null pointers to call and no objects to delete.
    if (!glDeleteFramebuffers) return;
    if (resolvedFbo_) glDeleteFramebuffers(1, &resolvedFbo_);
    if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
    if (colorTexture_) glDeleteTextures(1, &colorTexture_);
    GLuint buffers[] = {resolvedDepth_, msaaColor_, msaaDepth_};
    for (GLuint b : buffers)
        if (b) glDeleteRenderbuffers(1, &b);
    // The zeroed names make a second Release do nothing, and make the next Ensure allocate afresh.
    resolvedFbo_ = msaaFbo_ = colorTexture_ = resolvedDepth_ = msaaColor_ = msaaDepth_ = 0;
    width_ = height_ = samples_ = 0;
}

bool RenderTarget::Ensure(int width, int height, int samples, std::string& why) {
    if (width == width_ && height == height_ && samples == samples_ && resolvedFbo_) return true;
    Release();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (samples > maxSamples) samples = maxSamples;
    // One sample per pixel is no multisampling, so a count of 1 skips the second framebuffer.
    if (samples < 2) samples = 0;

    glGenFramebuffers(1, &resolvedFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolvedFbo_);
    glGenTextures(1, &colorTexture_);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter reads mipmaps, and this texture has only level 0; it would be
    // incomplete for sampling without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    glGenRenderbuffers(1, &resolvedDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolvedDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              resolvedDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        why = "the GL refuses a " + std::to_string(width) + "x" + std::to_string(height) +
              " colour and depth framebuffer";
        // Takes down the half-made target, so the following Ensure starts from nothing.
        Release();
        return false;
    }
    if (samples > 0) {
        glGenFramebuffers(1, &msaaFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        glGenRenderbuffers(1, &msaaColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  msaaColor_);
        glGenRenderbuffers(1, &msaaDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width,
                                         height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  msaaDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Multisampling is a nicety: draw without it.
            glDeleteFramebuffers(1, &msaaFbo_);
            glDeleteRenderbuffers(1, &msaaColor_);
            glDeleteRenderbuffers(1, &msaaDepth_);
            msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
            samples = 0;
        }
    }
    width_ = width;
    height_ = height;
    samples_ = samples;
    return true;
}

void RenderTarget::BindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_ ? msaaFbo_ : resolvedFbo_);
    glViewport(0, 0, width_, height_);
}

void RenderTarget::Resolve() const {
    // Without multisampling the drawing already went into the resolved framebuffer.
    if (!msaaFbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFbo_);
    // GL resolves samples only between rectangles of equal size, so scaling is left to
    // StretchOnto.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, resolvedFbo_);
}

void RenderTarget::StretchOnto(GLuint framebuffer, int width, int height) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // A blit is clipped by the scissor that the UI of the frame before left on.
    glDisable(GL_SCISSOR_TEST);
    // Equal sizes copy pixel for pixel; only a real change of size needs blending between
    // neighbours.
    bool same = width_ == width && height_ == height;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
}

RgbaImage RenderTarget::Read() const {
    RgbaImage image(width_, height_);
    if (image.Empty()) return image;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFbo_);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Rows are packed with no padding, which the row arithmetic below counts on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> bottomUp(image.pixels.size());
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL hands over the bottom row first, so the copy turns the rows round: with a height of 3, y
    // = 0 takes row 2 and y = 2 takes row 0.
    size_t row = size_t(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::memcpy(image.At(0, y), &bottomUp[size_t(height_ - 1 - y) * row], row);
    // The frame is opaque wherever it was drawn; what blending left in alpha means nothing.
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

}  // namespace engine::gl
