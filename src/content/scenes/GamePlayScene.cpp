/*
 * Queues the gameplay scene as a chain of build steps. The essentials, the light and an empty
 * level controller are made at once; after that, one step for each mode and level builds a rig and
 * appends its settings to the controller. A last step adds the HUD and the hint arrow, whose aims
 * come from the filled laser levels.
 */
#include "content/scenes/GamePlayScene.h"

#include <string>

#include "content/levels/LevelTable.h"
#include "content/scenes/GamePlayMoments.h"
#include "content/scenes/SceneCommon.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "world/LevelMusicSetting.h"

namespace content {

namespace {

void PlaceLightAndSky(engine::Engine& engine) {
    engine::GameObject& sun = engine.CreateObject("Directional Light");
    sun.SetEulerAngles({50, -30, 0});
    sun.AddComponent<engine::Light>();
    engine::RenderSettings::Of(engine).ambientLight = {0.32f, 0.34f, 0.42f, 1};
}

// Mode 1 is timed by LaserTime and asks for 0 kills; mode 2 is timed by RocketTime and takes its
// kill count from the row.
game::LevelSetting Setting(engine::Engine& engine, int mode, const LevelRow& row) {
    LevelRig rig = BuildLevel(engine, mode, row.Level);
    game::LevelSetting setting;
    setting.Time = mode == 1 ? row.LaserTime : row.RocketTime;
    setting.Planet = rig.Planet;
    setting.Player = rig.Player;
    setting.EnemiesToKill = mode == 2 ? row.EnemiesToKill : 0;
    return setting;
}

}  // namespace

void BuildGamePlayScene(engine::SceneBuild& build, const StartSelection& start) {
    engine::Engine& engine = build.GetEngine();
    PlaceSceneEssentials(engine, start, SceneLogin::LogIn);
    PlaceLightAndSky(engine);
    engine::GameObject& object = engine.CreateObject("GamePlayHandler");
    auto& controller = object.AddComponent<game::GamePlayHandler>();
    object.AddComponent<game::LevelMusicSetting>();
    controller.GameModes.resize(2);
    // One level a step: the loading screen's bar moves level by level.
    engine::Ref<game::GamePlayHandler> handler(controller);
    // Settings are appended in table order, while PlaceHintArrow looks a level up at Level - 1, so
    // the rows must run 1, 2, 3 without gaps. The captured row pointer needs the table to outlive
    // the steps.
    for (int mode = 1; mode <= 2; ++mode)
        for (const LevelRow& row : Levels().Levels)
            build.Then([handler, mode, row = &row](engine::Engine& e) {
                if (game::GamePlayHandler* c = handler.Get())
                    c->GameModes[static_cast<size_t>(mode - 1)].GameLevel.push_back(
                        Setting(e, mode, *row));
            });
    build.Then([handler](engine::Engine& e) {
        if (game::GamePlayHandler* c = handler.Get()) {
            BuildGamePlayHud(e, *c);
            PlaceHintArrow(e, *c);
        }
    });
}

}  // namespace content
