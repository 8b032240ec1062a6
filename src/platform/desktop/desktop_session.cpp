/*
 * Chooses between a window and a headless run once, in the constructor; the other methods then
 * follow whether `window_` is set. Without a window, time advances by the fixed step and
 * screenshots come from an offscreen renderer made at the first request.
 */
#include "platform/desktop/desktop_session.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/desktop/desktop_front_end.h"
#include "platform/desktop/offscreen_renderer.h"
#include "platform/render/screen.h"

namespace engine {

DesktopSession::DesktopSession(Engine& engine, const Options& options)
    : engine_(engine), options_(options) {
    // Done before the headless return so that a run without a window is portrait too. A window
    // that takes input later replaces this with its real drawable size.
    if (options.portrait) Screen::Of(engine).SetSize(720, 1280);
    if (options.headless) return;
    DesktopFrontEnd::Options windowOptions;
    windowOptions.portrait = options.portrait;
    windowOptions.quality = options.quality;
    windowOptions.takeInput = options.windowInput;
    std::string why;
    window_ = DesktopFrontEnd::Open(engine, windowOptions, why);
    if (!window_) Log::Info("no window (" + why + "): running headless");
}

DesktopSession::~DesktopSession() = default;

void DesktopSession::Pump() {
    if (window_) window_->Pump();
}

bool DesktopSession::QuitRequested() const {
    return window_ && window_->QuitRequested();
}

double DesktopSession::NextDelta() {
    return window_ ? window_->NextDelta() : options_.fixedDelta;
}

void DesktopSession::ShowNotice(std::string text) {
    // Kept because the offscreen renderer may not exist yet; Screenshot passes the notice on when
    // it creates one.
    notice_ = std::move(text);
    if (window_) window_->ShowNotice(notice_);
    if (offscreen_) offscreen_->ShowNotice(notice_);
}

bool DesktopSession::Screenshot(const std::string& path) {
    if (window_) return window_->Screenshot(path);
    // A recorded failure stops further attempts: later screenshots report the same reason without
    // building a renderer again.
    if (!offscreen_ && offscreenFailure_.empty()) {
        OffscreenRenderer::Options drawing;
        drawing.quality = options_.quality;
        offscreen_ = OffscreenRenderer::Create(engine_, drawing, offscreenFailure_);
        if (offscreen_) {
            offscreenFailure_.clear();
            offscreen_->ShowNotice(notice_);
        }
    }
    if (!offscreen_) {
        Log::Error("screenshot " + path + " not written: " + offscreenFailure_);
        return false;
    }
    return offscreen_->Screenshot(path);
}

}  // namespace engine
