#include "content/GamePlayMoments.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/LevelTable.h"
#include "content/UiKit.h"
#include "level/FadeIn.h"
#include "level/HelpManager.h"
#include "level/eyeOpener.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/sprite.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Ref;

// Black with a soft elliptical opening in the middle: the eyelids of the opening eye.
engine::SpriteHandle EyelidSprite() {
    constexpr int kSide = 256;
    std::vector<uint8_t> pixels(kSide * kSide * 4, 0);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            float dx = (x + 0.5f - kSide / 2.0f) / (kSide * 0.09f);
            float dy = (y + 0.5f - kSide / 2.0f) / (kSide * 0.045f);
            float r = std::sqrt(dx * dx + dy * dy);
            float alpha = std::clamp((r - 0.85f) / 0.3f, 0.0f, 1.0f);
            pixels[static_cast<size_t>((y * kSide + x) * 4 + 3)] =
                static_cast<uint8_t>(alpha * 255);
        }
    }
    return engine::MakeSprite("eyelids", kSide, kSide, std::move(pixels));
}

}  // namespace

void PlaceHintArrow(engine::Engine& engine) {
    GameObject& root = engine.CreateObject("HintArrow");
    auto& help = root.AddComponent<game::HelpManager>();
    for (const LevelRow& row : Levels().Levels) {
        GameObject& marker =
            engine.CreateObject("HelpTransforms" + std::to_string(row.Level), &root);
        // Above the planet's near side, a little to one side, pointing down at it.
        float x = -2.4f + 0.6f * static_cast<float>(row.Level - 1);
        marker.SetLocalPosition({x, 2.6f, 7});
        marker.SetLocalEulerAngles({180, 0, 0});
        help.HelpTransforms.push_back(Ref<GameObject>(marker));
        help.ArrowPostion.push_back({x, 2.0f, 7});
    }
    GameObject& arrow = engine.CreateObject("Arrow", &root);
    arrow.SetLocalScale({0.45f, 0.7f, 0.45f});
    auto& mesh = arrow.AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Cone);
    mesh.SetSharedMaterial(std::make_shared<engine::Material>(
        "HintArrow", engine::Color{1.0f, 0.85f, 0.2f, 1}, false));
    arrow.SetActive(false);
    help.Arrow = Ref<GameObject>(arrow);
}

void PlaceScriptedMoments(GameObject& canvas, game::UIManager& hud) {
    engine::Image& eyelids = ui::Image(canvas, "EyeOpener", ui::At(0.5f, 0.5f, 3200, 3200),
                                       "eyelids", engine::Color::Black());
    eyelids.sprite = EyelidSprite();
    eyelids.raycastTarget = false;
    eyelids.Owner().AddComponent<game::eyeOpener>();

    engine::Image& flash = ui::Image(canvas, "FadeImage", ui::At(0.5f, 0.5f, 4000, 4000), "white",
                                     {0.9f, 0.1f, 0.1f, 0.45f});
    flash.raycastTarget = false;
    flash.SetOpacity(0);
    auto& fade = canvas.AddComponent<game::FadeIn>();
    fade.FadeImage = Ref<engine::Image>(flash);
    hud.OnTimesUp.BindCallable([ref = Ref<game::FadeIn>(fade)] {
        if (ref) ref->StartFading(0.5f);
    });
}

}  // namespace content
