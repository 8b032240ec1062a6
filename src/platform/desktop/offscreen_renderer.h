#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/gl/render_quality.h"
#include "platform/render/rgba_image.h"

namespace engine {

class Engine;

namespace desktop {
class EglContext;
}
namespace gl {
class FrameDrawer;
}

// Draws an engine's scene with no window and no display (an EGL context of its own, Mesa's
// llvmpipe where there is no GPU): for `--headless --screenshot`, screenshot tests and the
// render benchmark. It draws only when asked, at the engine's Screen size, so a headless run
// pays nothing for frames nobody looks at. Main thread only; it must not outlive the engine.
class OffscreenRenderer {
  public:
    struct Options {
        // Auto: the light settings on a software renderer, full quality on a GPU.
        QualityChoice quality = QualityChoice::Auto;
        // Replaces the chosen multisampling (0 or 1: none), for pictures whose edges must sit
        // exactly where the geometry says.
        std::optional<int> samples;
    };

    // Null when offscreen drawing is impossible here; `why` then says what is missing.
    static std::unique_ptr<OffscreenRenderer> Create(Engine& engine, std::string& why);
    static std::unique_ptr<OffscreenRenderer> Create(Engine& engine, const Options& options,
                                                     std::string& why);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Draws the scene as it stands now. False, after an error line, when the GL refuses.
    bool Render();
    // Waits until everything asked of the GL has been drawn (for timing frames).
    void Finish();
    // Draws and returns the frame, rows from the top; empty after an error line on failure.
    RgbaImage Capture();
    // Draws and writes the frame as a PNG file. False, after an error line naming the file,
    // when it cannot be written.
    bool Screenshot(const std::string& path);
    // A line over the bottom of every frame drawn from now on; see DesktopFrontEnd.
    void ShowNotice(std::string text);
    // What draws: the GL renderer's name and version.
    const std::string& RendererName() const;
    // The settings frames are drawn with.
    const RenderQuality& Quality() const;

  private:
    OffscreenRenderer(Engine& engine);

    Engine& engine_;
    std::unique_ptr<desktop::EglContext> context_;
    std::unique_ptr<gl::FrameDrawer> drawer_;
};

}  // namespace engine
