/*
 * Settles how costly a frame is to draw, from the player's word and the GL renderer's name.
 * ChooseQuality looks at the name only for Auto; Low and High stand whatever draws.
 */
#include "platform/gl/render_quality.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

namespace {

bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
    auto same = [](char a, char b) {
        // std::tolower is undefined for negative values, which a plain char can hold, hence the
        // casts.
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    return std::search(text.begin(), text.end(), word.begin(), word.end(), same) != text.end();
}

}  // namespace

std::optional<QualityChoice> ParseQualityChoice(std::string_view word) {
    if (word == "auto") return QualityChoice::Auto;
    if (word == "low") return QualityChoice::Low;
    if (word == "high") return QualityChoice::High;
    return std::nullopt;
}

bool IsSoftwareRenderer(std::string_view glRenderer) {
    // Found anywhere in the name and in either case, so "llvmpipe (LLVM 15)" counts.
    for (std::string_view word : {"llvmpipe", "softpipe", "swiftshader", "software"})
        if (ContainsIgnoringCase(glRenderer, word)) return true;
    return false;
}

RenderQuality ChooseQuality(QualityChoice choice, std::string_view glRenderer) {
    switch (choice) {
        case QualityChoice::Low:
            return RenderQuality::Light();
        case QualityChoice::High:
            return RenderQuality::Full();
        case QualityChoice::Auto:
            break;
    }
    return IsSoftwareRenderer(glRenderer) ? RenderQuality::Light() : RenderQuality::Full();
}

std::string Describe(const RenderQuality& quality) {
    if (quality == RenderQuality::Full()) return "full quality";
    // Settings that match neither preset get the plain wording: 2 samples at a scale of 0.75 give
    // "settings (2x multisampling, the 3D view at 75%)".
    std::string text = quality == RenderQuality::Light() ? "light settings (" : "settings (";
    text += quality.samples > 1 ? std::to_string(quality.samples) + "x multisampling"
                                : std::string("no multisampling");
    if (quality.sceneScale < 1)
        text += ", the 3D view at " + std::to_string(std::lround(quality.sceneScale * 100)) + "%";
    return text + ")";
}

}  // namespace engine
