/*
 * Draws a frame in two layers, the cameras' 3D view and then the UI, into an offscreen target or
 * onto a given framebuffer. Init has to succeed first, since the later calls go through the GL
 * pointers it loads. Draw fills target_, while DrawOnto can bypass it; both leave the 3D view to
 * DrawSmallerScene when the quality's scale is below 1. The flag drawn_ ties them to PresentTo,
 * which copies target_ when it is set and paints black when it is not.
 */
#include "platform/gl/frame_drawer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/screen.h"

namespace engine::gl {

bool FrameDrawer::Init(GlProcLoader load, UiFontFinder findFont, QualityChoice choice,
                       std::string& why) {
    // Loading comes first because even the version query below goes through a loaded pointer.
    if (std::string missing = LoadGl(load); !missing.empty()) {
        why = "the OpenGL context lacks " + missing;
        return false;
    }
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
#ifdef __EMSCRIPTEN__
    constexpr int kNeeded = 30;
    const char* needed = "OpenGL ES 3.0 (WebGL2)";
#else
    constexpr int kNeeded = 33;
    const char* needed = "OpenGL 3.3";
#endif
    // The version is compared as one number: 4.1 becomes 41 and passes, while 3.2 becomes 32 and
    // is turned down on the desktop.
    if (major * 10 + minor < kNeeded) {
        why = std::string(needed) + " is needed; the context offers " + std::to_string(major) +
              "." + std::to_string(minor);
        return false;
    }
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    rendererName_ = text(GL_RENDERER) + " (OpenGL " + text(GL_VERSION) + ")";
    quality_ = ChooseQuality(choice, text(GL_RENDERER));
    return scene_.Init(why) && ui_.Init(findFont, why);
}

namespace {

float SceneScale(const RenderQuality& quality) {
    // A zero or negative scale still leaves a tenth of the frame's width and height, and one above
    // 1 counts as 1.
    return std::clamp(quality.sceneScale, 0.1f, 1.0f);
}

}  // namespace

bool FrameDrawer::DrawSmallerScene(Engine& engine, int width, int height, float scale,
                                   std::string& why) {
    // Rounded to the nearest pixel and never 0: 1281 wide at 0.5 is 640.5, which gives 641.
    int sceneWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    int sceneHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
    if (!sceneTarget_.Ensure(sceneWidth, sceneHeight, quality_.samples, why)) return false;
    sceneTarget_.BindForDrawing();
    scene_.Draw(engine, sceneWidth, sceneHeight, scale);
    sceneTarget_.Resolve();
    return true;
}

bool FrameDrawer::Draw(Engine& engine, std::string& why) {
    const Screen& screen = Screen::Of(engine);
    const int width = screen.Width(), height = screen.Height();
    const float scale = SceneScale(quality_);
    const bool smaller = scale < 1;
    // Multisampling goes with the 3D view: the UI's edges are smoothed by its own textures.
    if (!target_.Ensure(width, height, smaller ? 0 : quality_.samples, why)) return false;
    if (smaller) {
        if (!DrawSmallerScene(engine, width, height, scale, why)) return false;
        // The stretch writes the resolved framebuffer, and target_ has no multisampling on this
        // path, so the UI lands on top of it. With multisampling, Resolve would copy the samples
        // over the stretched view.
        sceneTarget_.StretchOnto(target_.ResolvedFramebuffer(), width, height);
        target_.BindForDrawing();
    } else {
        target_.BindForDrawing();
        scene_.Draw(engine, width, height, 1);
    }
    ui_.Draw(engine, width, height);
    target_.Resolve();
    drawn_ = true;
    return true;
}

bool FrameDrawer::DrawOnto(Engine& engine, unsigned framebuffer, int width, int height,
                           std::string& why) {
    const Screen& screen = Screen::Of(engine);
    const float scale = SceneScale(quality_);
    if (scale >= 1 || screen.Width() != width || screen.Height() != height) {
        bool drawn = Draw(engine, why);
        PresentTo(framebuffer, width, height);
        return drawn;
    }
    if (!DrawSmallerScene(engine, width, height, scale, why)) return false;
    sceneTarget_.StretchOnto(framebuffer, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    ui_.Draw(engine, width, height);
    // The frame went past target_, so what it holds is older; PresentTo must not show it as the
    // current one.
    drawn_ = false;
    return true;
}

void FrameDrawer::PresentTo(unsigned framebuffer, int width, int height) const {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // Both the clear and the blit below are clipped by the scissor.
    glDisable(GL_SCISSOR_TEST);
    if (!drawn_) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.ResolvedFramebuffer());
    bool same = target_.Width() == width && target_.Height() == height;
    glBlitFramebuffer(0, 0, target_.Width(), target_.Height(), 0, 0, width, height,
                      GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

}  // namespace engine::gl
