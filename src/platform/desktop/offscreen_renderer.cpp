/*
 * Ties an EGL context to a frame drawer to produce pictures on demand. Create builds both or
 * returns null, so a caller never holds a half-made object. Screenshot goes through Capture and
 * Capture through Render, so each picture is a fresh drawing of the engine's present state.
 */
#include "platform/desktop/offscreen_renderer.h"

#include "platform/core/log.h"
#include "platform/desktop/egl_context.h"
#include "platform/desktop/font_locator.h"
#include "platform/desktop/png_file.h"
#include "platform/gl/frame_drawer.h"

namespace engine {

OffscreenRenderer::OffscreenRenderer(Engine& engine) : engine_(engine) {}

OffscreenRenderer::~OffscreenRenderer() {
    // GL objects go while their context is still current.
    if (context_) context_->MakeCurrent();
    // Both pointers may be null here, since a Create that fails destroys its half-built object
    // through this destructor.
    drawer_.reset();
}

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(Engine& engine, std::string& why) {
    return Create(engine, Options{}, why);
}

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(Engine& engine, const Options& options,
                                                             std::string& why) {
    std::unique_ptr<OffscreenRenderer> made(new OffscreenRenderer(engine));
    made->context_ = desktop::EglContext::Create(why);
    if (!made->context_) {
        why = "no offscreen OpenGL 3.3 context: " + why;
        return nullptr;
    }
    made->drawer_ = std::make_unique<gl::FrameDrawer>();
    if (!made->drawer_->Init(&desktop::EglContext::ProcAddress, &FindUiFont, options.quality,
                             why)) {
        why = "offscreen drawing cannot start: " + why;
        return nullptr;
    }
    // Init has settled the quality by now, so only the sample count is replaced. The test is for
    // presence, not value: samples = 0 still overrides.
    if (options.samples) {
        RenderQuality quality = made->drawer_->Quality();
        quality.samples = *options.samples;
        made->drawer_->SetQuality(quality);
    }
    return made;
}

void OffscreenRenderer::ShowNotice(std::string text) {
    drawer_->SetNotice(std::move(text));
}

const std::string& OffscreenRenderer::RendererName() const {
    return drawer_->RendererName();
}

bool OffscreenRenderer::Render() {
    std::string why;
    // Which context is current is per-thread state that other GL code may have changed, so it is
    // claimed again before each draw.
    if (!context_->MakeCurrent())
        why = "the offscreen context cannot be made current";
    else if (drawer_->Draw(engine_, why))
        return true;
    Log::Error("offscreen frame not drawn: " + why);
    return false;
}

void OffscreenRenderer::Finish() {
    drawer_->Finish();
}

const RenderQuality& OffscreenRenderer::Quality() const {
    return drawer_->Quality();
}

RgbaImage OffscreenRenderer::Capture() {
    if (!Render()) return {};
    return drawer_->Read();
}

bool OffscreenRenderer::Screenshot(const std::string& path) {
    // A failed draw arrives as an empty image, which WriteScreenshot refuses, leaving the file at
    // the path alone.
    return WriteScreenshot(path, Capture());
}

}  // namespace engine
