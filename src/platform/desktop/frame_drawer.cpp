/*
 * Renders one engine frame into an offscreen target and copies it to a framebuffer on request.
 * Init must succeed first, since it loads the GL functions the rest calls. Draw sizes the target
 * from the engine's Screen, paints the scene and then the UI, and resolves; PresentTo can repeat
 * that resolved picture without drawing again.
 */
#include "platform/desktop/frame_drawer.h"

#include "platform/core/engine.h"
#include "platform/render/screen.h"

namespace engine::desktop {

bool FrameDrawer::Init(GlProcLoader load, int samples, std::string& why) {
    if (std::string missing = LoadGl(load); !missing.empty()) {
        why = "the OpenGL context lacks " + missing;
        return false;
    }
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Major and minor fold into one number: 3.2 gives 32 and is refused, 4.0 gives 40 and passes.
    if (major * 10 + minor < 33) {
        why = "OpenGL 3.3 is needed; the context offers " + std::to_string(major) + "." +
              std::to_string(minor);
        return false;
    }
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    rendererName_ = text(GL_RENDERER) + " (OpenGL " + text(GL_VERSION) + ")";
    samples_ = samples;
    return scene_.Init(why) && ui_.Init(why);
}

bool FrameDrawer::Draw(Engine& engine, std::string& why) {
    const Screen& screen = Screen::Of(engine);
    if (!target_.Ensure(screen.Width(), screen.Height(), samples_, why)) return false;
    target_.BindForDrawing();
    scene_.Draw(engine, screen.Width(), screen.Height());
    ui_.Draw(engine, screen.Width(), screen.Height());
    target_.Resolve();
    drawn_ = true;
    return true;
}

void FrameDrawer::PresentTo(unsigned framebuffer, int width, int height) const {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // A scissor box left on by earlier drawing would clip both the clear and the blit.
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
    // The blit needed the target as read framebuffer; this points reads as well as draws at the
    // caller's framebuffer again.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

}  // namespace engine::desktop
