#pragma once

#include <memory>
#include <string>

#include "platform/gl/render_quality.h"
#include "platform/render/rgba_image.h"

namespace engine {

class Engine;

// The game in a window: an SDL2 window with an OpenGL 3.3 core context that draws the
// engine's scene and UI in the frame's draw stage and shows it at once (so frames run by
// anyone, a control script too, appear), feeds the mouse, wheel, fingers, keys and typed text
// into the input model, and plays sound through SDL2_mixer (the null mixer when there is no
// sound device). F11 toggles fullscreen. The window's icon is the engine's SpriteSource
// icon, when it has one at Open. The runner's loop is:
//
//     while (!frontEnd->QuitRequested()) {
//         frontEnd->Pump();
//         engine.Frame(frontEnd->NextDelta());
//     }
//
// Main thread only; it must not outlive the engine.
class DesktopFrontEnd {
  public:
    struct Options {
        std::string title = "Orbit Sweep";
        // The window's size in pixels; a portrait window is 720 × 1280, shrunk to fit the
        // display when that is smaller.
        int width = 1280;
        int height = 720;
        bool portrait = false;
        bool fullscreen = false;
        bool vsync = true;
        // The frame-time cap: frames never come faster than this, vsync or not.
        double maxFramesPerSecond = 240;
        // Auto: the light settings on a software renderer, full quality on a GPU.
        QualityChoice quality = QualityChoice::Auto;
        // False leaves the engine's sound backend alone.
        bool audio = true;
        // False: the window shows the game and can be closed, but neither its input nor its
        // size reaches the game (a replay brings both).
        bool takeInput = true;
        // SDL falls back to its offscreen video driver where there is no display; a window
        // there shows nothing, so it is refused unless asked for (tests ask for it).
        bool allowOffscreenDriver = false;
    };

    // Opens the window, installs the drawing, the input feed and the sound backend. Null,
    // with `why`, when there is no display or no OpenGL 3.3 (the runner then goes headless).
    static std::unique_ptr<DesktopFrontEnd> Open(Engine& engine, const Options& options,
                                                 std::string& why);
    ~DesktopFrontEnd();
    DesktopFrontEnd(const DesktopFrontEnd&) = delete;
    DesktopFrontEnd& operator=(const DesktopFrontEnd&) = delete;

    // Takes every waiting window and input event: input goes to the InputSystem (typed text
    // to the focused input field), a resize to the Screen, a close to QuitRequested.
    void Pump();
    // The window was closed.
    bool QuitRequested() const;
    // Waits out the frame-time cap, then gives the real seconds since the previous call,
    // capped at 0.1 so a stall does not jump the game (1/60 on the first call).
    double NextDelta();
    void ToggleFullscreen();
    // A line over the bottom of every frame from now on, above the game's own UI: what the
    // player must know that the game cannot show. "" removes it.
    void ShowNotice(std::string text);

    // The frame as last drawn (drawn now when there is none yet), rows from the top.
    RgbaImage CaptureLastFrame();
    // Writes it as a PNG file; false, after an error line naming the file, when it cannot.
    bool Screenshot(const std::string& path);
    // What draws: the GL renderer's name and version.
    const std::string& RendererName() const;

  private:
    struct Impl;
    explicit DesktopFrontEnd(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
