#pragma once

#include <memory>
#include <string>

#include "platform/gl/render_quality.h"

namespace engine {

class DesktopFrontEnd;
class Engine;
class OffscreenRenderer;

// What a run of the game gets from the desktop: the window (unless headless) and
// screenshots, taken from the window's last frame or, without a window, drawn offscreen on
// demand. A run that asked for a window but cannot have one (no display) says so in one info
// line and goes on headless, so the game always starts. Must not outlive the engine.
class DesktopSession {
  public:
    struct Options {
        // No window and no sound device, ever.
        bool headless = false;
        // A phone held upright: 720 × 1280 (the window shrinks it to fit the display).
        bool portrait = false;
        // Real seconds per frame without a window.
        double fixedDelta = 1.0 / 60;
        // How the window and the screenshots draw.
        QualityChoice quality = QualityChoice::Auto;
        // False: a window shows the game, but its input and size do not reach it.
        bool windowInput = true;
    };

    DesktopSession(Engine& engine, const Options& options);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    bool HasWindow() const { return window_ != nullptr; }
    // Takes the window's events into the input model; nothing without a window.
    void Pump();
    // The window was closed; never without a window.
    bool QuitRequested() const;
    // The seconds to hand the next engine.Frame: the window's paced real delta (capped at 0.1),
    // or the fixed step without one.
    double NextDelta();
    // Writes the current picture as a PNG file. False, after an error line naming the file,
    // when it cannot be drawn or written.
    bool Screenshot(const std::string& path);
    // A line over the bottom of the window's every frame, and of screenshots, from now on:
    // what the player must know that the game cannot show. "" removes it.
    void ShowNotice(std::string text);

  private:
    Engine& engine_;
    Options options_;
    std::unique_ptr<DesktopFrontEnd> window_;
    std::unique_ptr<OffscreenRenderer> offscreen_;
    std::string offscreenFailure_;
    std::string notice_;
};

}  // namespace engine
