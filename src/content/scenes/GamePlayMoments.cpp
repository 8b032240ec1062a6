#include "content/scenes/GamePlayMoments.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "content/levels/LevelTable.h"
#include "content/scenes/UiLayout.h"
#include "level/FadeIn.h"
#include "level/HelpManager.h"
#include "level/eyeOpener.h"
#include "platform/math/quaternion.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/sprite.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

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

// The hint arrow, a cone kArrowHeight tall, hangs kArrowDepth in front of the eye, nearer than
// either mode's planet, and bobs kArrowBob away from its target and back.
constexpr float kArrowHeight = 0.7f;
constexpr float kArrowDepth = 7;
constexpr float kArrowBob = 0.4f;

// What a level's hint points at, seen from where its player starts: a target and how far
// round it the arrow's tip stays clear.
struct HintAim {
    Vector3 eye;
    Vector3 forward = Vector3::Forward();
    Vector3 target = Vector3::Forward() * 10;  // the middle of the view, where rockets strike
    float clearance = 0.6f;
};

// The laser planet's shape nearest the middle of the view as the level opens: the first target
// to strike. The rocket mode's planet stands behind the same spot with its crosshair in the
// middle, so an arrow on the far side of that shape from the middle, pointing inwards, points
// at the shape in one mode and at the crosshair in the other: one aim serves both, as the
// hints must. Without a shape facing the eye: the middle of the view.
HintAim AimAt(const game::LevelSetting& laser) {
    HintAim aim;
    GameObject* planet = laser.Planet.Get();
    GameObject* camera = laser.Player ? laser.Player->Child(0) : nullptr;
    if (!camera || !planet) return aim;
    // The shapes stand on the planet, or, on foot, about the level's ground.
    GameObject* earth = planet->FindChild("Earth");
    GameObject* ground = earth ? earth : planet;
    // The level controller puts the rig at the environment's position.
    aim.eye = planet->Position() + camera->LocalPosition();
    aim.forward = camera->Forward();
    aim.target = aim.eye + aim.forward * 10;
    // On foot, a target beyond the arrow may stand behind a wall or a closed door.
    float farSide = earth ? Dot(earth->Position() - aim.eye, aim.forward) : kArrowDepth;
    float nearest = std::numeric_limits<float>::infinity();
    for (GameObject* shape : ground->Children()) {
        auto* mesh = shape->GetComponent<engine::MeshRenderer>();
        Vector3 to = shape->Position() - aim.eye;
        float depth = Dot(to, aim.forward);
        if (!mesh || !shape->CompareTag("shape") || depth <= 0 || depth >= farSide) continue;
        float off = (to - aim.forward * depth).Magnitude() / depth;
        if (off >= nearest) continue;
        nearest = off;
        engine::Bounds bounds = mesh->WorldBounds();
        aim.target = bounds.center;
        aim.clearance = std::max(bounds.extents.x, bounds.extents.y) + 0.1f;
    }
    return aim;
}

}  // namespace

void PlaceHintArrow(engine::Engine& engine, const game::GamePlayHandler& level) {
    GameObject& root = engine.CreateObject("HintArrow");
    auto& help = root.AddComponent<game::HelpManager>();
    const std::vector<game::LevelSetting>* laserLevels =
        level.GameModes.empty() ? nullptr : &level.GameModes[0].GameLevel;
    for (const LevelRow& row : Levels().Levels) {
        size_t index = static_cast<size_t>(row.Level - 1);
        HintAim aim =
            laserLevels && index < laserLevels->size() ? AimAt((*laserLevels)[index]) : HintAim{};
        // On the arrow's plane: the target's place, and the way out to it from the middle.
        Vector3 sight = aim.target - aim.eye;
        float scale = kArrowDepth / Dot(sight, aim.forward);
        Vector3 onPlane = aim.eye + sight * scale;
        Vector3 outwards = onPlane - (aim.eye + aim.forward * kArrowDepth);
        outwards = outwards.SqrMagnitude() > 1e-6f ? outwards.Normalized() : Vector3::Up();
        // The tip clear of the target, the cone behind it pointing inwards.
        Vector3 near = onPlane + outwards * (aim.clearance * scale + kArrowHeight / 2);
        GameObject& marker =
            engine.CreateObject("HelpTransforms" + std::to_string(row.Level), &root);
        marker.SetLocalPosition(near + outwards * kArrowBob);
        marker.SetLocalRotation(engine::Quaternion::FromToRotation(Vector3::Up(), -outwards));
        help.HelpTransforms.push_back(Ref<GameObject>(marker));
        help.ArrowPostion.push_back(near);
    }
    GameObject& arrow = engine.CreateObject("Arrow", &root);
    arrow.SetLocalScale({0.45f, kArrowHeight, 0.45f});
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
