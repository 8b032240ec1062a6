#include "content/scenes/SplashScenes.h"

#include <string>

#include "content/scenes/FrontEndScreen.h"
#include "content/scenes/SceneCommon.h"
#include "frontend/LoadingScriptHandler.h"
#include "frontend/SplashLoading.h"
#include "state/GameManager.h"

namespace content {

using engine::Color;
using engine::GameObject;
using ui::At;
namespace palette = ui::palette;

namespace {

constexpr Color kPlanet{0.22f, 0.46f, 0.92f, 1};
constexpr Color kMoon{0.72f, 0.74f, 0.80f, 1};
constexpr Color kStar{1, 1, 1, 0.35f};
constexpr Color kDim{0.78f, 0.82f, 0.92f, 1};

// A few faint stars and a planet with its moon: the backdrop of the screens between the
// others. Anchored by fractions, so it spreads over a tall screen as over a wide one.
void PlaceSky(GameObject& canvas, float planetHeight, float planetSide) {
    const struct {
        float x, y, side;
    } stars[] = {{0.08f, 0.88f, 18}, {0.22f, 0.66f, 12}, {0.86f, 0.92f, 14}, {0.93f, 0.58f, 20},
                 {0.70f, 0.86f, 10}, {0.12f, 0.40f, 14}, {0.92f, 0.12f, 12}, {0.18f, 0.95f, 10}};
    int number = 0;
    for (const auto& s : stars)
        ui::Image(canvas, "Star" + std::to_string(++number), At(s.x, s.y, s.side, s.side), "star",
                  kStar)
            .raycastTarget = false;
    ui::Image(canvas, "Planet", At(0.5f, planetHeight, planetSide, planetSide), "circle", kPlanet)
        .raycastTarget = false;
    float moon = planetSide * 0.21f;
    ui::Image(canvas, "Moon",
              At(0.5f, planetHeight, moon, moon, planetSide * 0.71f, planetSide * 0.42f), "circle",
              kMoon)
        .raycastTarget = false;
}

// The scene's essentials, the backdrop camera and a canvas with the sky on it. The screens
// lay out their own titles: narrow enough for a tall screen.
GameObject& ScreenWithSky(engine::Engine& engine, const StartSelection& start, float planetHeight,
                          float planetSide) {
    PlaceSceneEssentials(engine, start);
    PlaceScreenCamera(engine);
    GameObject& canvas = ui::Canvas(engine, "Canvas");
    PlaceSky(canvas, planetHeight, planetSide);
    return canvas;
}

// What the loading screen says it is bringing up: the selected mode and level.
std::string LoadingWhat() {
    const game::GameManager* manager = game::GameManager::Instance.Get();
    int mode = manager ? manager->SelectedMode : 1;
    int level = manager ? manager->SelectedLevel : 1;
    return std::string(mode == 2 ? "ROCKET MODE" : "LASER MODE") + "  \u00b7  LEVEL " +
           std::to_string(level);
}

std::string LoadingTip() {
    const game::GameManager* manager = game::GameManager::Instance.Get();
    if (manager && manager->SelectedMode == 2)
        return "Fire when a plane is about to cross the crosshair.";
    return "Touch the shapes; keep the beam off the planet.";
}

}  // namespace

void BuildSplashScene(engine::Engine& engine, const StartSelection& start) {
    GameObject& canvas = ScreenWithSky(engine, start, 0.72f, 190);
    ui::Label(canvas, "Title", At(0.5f, 0.5f, 620, 110), "ORBIT SWEEP", 76,
              engine::TextAnchor::MiddleCenter, palette::kAccent);
    ui::Label(canvas, "Tagline", At(0.5f, 0.5f, 620, 44, 0, -78), "Clear the planet. Rule the sky.",
              30, engine::TextAnchor::MiddleCenter, kDim);
    engine::Image& bar = FillBar(canvas, "LoadingBar", 0);
    auto& splash = canvas.AddComponent<game::SplashLoading>();
    splash.LoadingBar = engine::Ref<GameObject>(bar.Owner());
}

void BuildLoadingScene(engine::Engine& engine, const StartSelection& start) {
    GameObject& canvas = ScreenWithSky(engine, start, 0.635f, 150);
    ui::Label(canvas, "Title", At(0.5f, 1, 620, 110, 0, -110), "LOADING", 64,
              engine::TextAnchor::MiddleCenter, palette::kAccent);
    ui::Label(canvas, "LoadingWhat", At(0.5f, 0.25f, 620, 56, 0, 150), LoadingWhat(), 40);
    ui::Label(canvas, "LoadingTip", At(0.5f, 0.25f, 620, 80, 0, 80), LoadingTip(), 26,
              engine::TextAnchor::MiddleCenter, kDim);
    engine::Image& bar = FillBar(canvas, "LoadingBar", 0);
    auto& loading = canvas.AddComponent<game::LoadingScriptHandler>();
    loading.LoadingBar = engine::Ref<engine::Image>(bar);
}

}  // namespace content
