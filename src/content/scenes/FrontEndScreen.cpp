/*
 * Builds the parts that screens outside the levels share: the scene's essentials and camera go in
 * first, then the titled canvas, which the caller gets back to add its own widgets, such as a fill
 * bar.
 */
#include "content/scenes/FrontEndScreen.h"

#include "audio/PlayEffect.h"
#include "content/scenes/SceneCommon.h"
#include "state/GameManager.h"

namespace content {

using engine::GameObject;
using ui::At;
namespace palette = ui::palette;

GameObject& FrontEndScreen(engine::Engine& engine, const StartSelection& start,
                           const std::string& title, SceneLogin login) {
    PlaceSceneEssentials(engine, start, login);
    PlaceScreenCamera(engine);
    GameObject& canvas = ui::Canvas(engine, "Canvas");
    ui::Label(canvas, "Title", At(0.5f, 1, 620, 110, 0, -110), title, 64,
              engine::TextAnchor::MiddleCenter, palette::kAccent);
    return canvas;
}

engine::Image& FillBar(GameObject& canvas, const std::string& name, float fill) {
    // The track is 12 units wider and 10 taller than the fill, leaving a rim around it.
    ui::Image(canvas, name + "Back", At(0.5f, 0.25f, 640, 36), "bar", {0, 0, 0, 0.5f});
    engine::Image& bar = ui::Image(canvas, name, At(0.5f, 0.25f, 628, 26), "bar", palette::kGood);
    // Filling crops the image instead of resizing it: 0.5 shows 314 of its 628 units.
    bar.type = engine::ImageType::Filled;
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.SetFillAmount(fill);
    return bar;
}

}  // namespace content
