#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What the player asked for: the light settings, full quality, or whichever suits what draws.
enum class QualityChoice { Auto, Low, High };

// How a frame is drawn.
struct RenderQuality {
    // Multisamples per pixel; 0 for none.
    int samples = 4;
    // The 3D view is drawn at this share of the frame's width and height and stretched over
    // it; the UI is always drawn at the frame's own size, so its text stays sharp.
    float sceneScale = 1;

    static RenderQuality Full() { return {}; }
    // Holds 60 frames a second at 1280x720 on a software renderer with two cores: at two
    // thirds of the frame the busiest rocket levels fell to about 50.
    static RenderQuality Light() { return {0, 0.5f}; }
    bool operator==(const RenderQuality&) const = default;
};

// "low", "high" or "auto"; nothing for any other word.
std::optional<QualityChoice> ParseQualityChoice(std::string_view word);

// True for a GL renderer that draws on the processor (Mesa's llvmpipe and softpipe, the
// browsers' SwiftShader, and whatever names itself a software renderer), going by its
// GL_RENDERER string (a browser's unmasked one).
bool IsSoftwareRenderer(std::string_view glRenderer);

// The settings for `choice` where `glRenderer` draws: Auto gives the light settings on a
// software renderer and full quality on a GPU.
RenderQuality ChooseQuality(QualityChoice choice, std::string_view glRenderer);

// "full quality" or "light settings (no multisampling, the 3D view at 50%)", for the log.
std::string Describe(const RenderQuality& quality);

}  // namespace engine
