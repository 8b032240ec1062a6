#pragma once

#include <memory>
#include <string>

#include "platform/gl/render_quality.h"

namespace engine {

class Engine;

// The game on a web page: SDL2's emscripten video with a WebGL2 context on the page's
// canvas (#canvas), which the page's CSS sizes; the drawing fills it at the device's pixel
// ratio and follows its resizes, in portrait and landscape. It draws the engine's scene and
// UI in the frame's draw stage, feeds the fingers, mouse and keys into the input model
// (touch positions in the canvas's pixels), plays sound through SDL2_mixer once the first
// tap lets the browser start it, asks for fullscreen at the first touch, and puts the page's
// own text box over the focused input field. The browser calls the frames:
//
//     emscripten_set_main_loop(frame, 0, 1);   // frame: Pump(), engine.Frame(NextDelta())
//
// Main thread only; it must not outlive the engine.
class WebSession {
  public:
    struct Options {
        // Auto: the light settings where the browser draws on the processor.
        QualityChoice quality = QualityChoice::Auto;
    };

    // Opens the canvas's WebGL2 context and installs the drawing, the input feed and the
    // sound. Null, with `why`, when the browser gives no WebGL2.
    static std::unique_ptr<WebSession> Open(Engine& engine, const Options& options,
                                            std::string& why);
    ~WebSession();
    WebSession(const WebSession&) = delete;
    WebSession& operator=(const WebSession&) = delete;

    // Takes every waiting page event into the input model (a resize to the Screen), and
    // places the text box over the focused field.
    void Pump();
    // The real seconds since the previous call, capped at 0.1 so a tab that was hidden does
    // not jump the game (1/60 on the first call).
    double NextDelta();
    // A line over the bottom of every frame from now on: what the player must know that the
    // game cannot show. "" removes it.
    void ShowNotice(std::string text);
    // "ANGLE (…SwiftShader…) with light settings (…)": what draws, and how.
    const std::string& Description() const;

  private:
    struct Impl;
    explicit WebSession(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
