#include "content/GamePlayScene.h"

#include <string>

#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "content/GamePlayMoments.h"
#include "content/LevelTable.h"
#include "content/SceneCommon.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"

namespace content {

namespace {

void PlaceLightAndSky(engine::Engine& engine) {
    engine::GameObject& sun = engine.CreateObject("Directional Light");
    sun.SetEulerAngles({50, -30, 0});
    sun.AddComponent<engine::Light>();
    engine::RenderSettings::Of(engine).ambientLight = {0.32f, 0.34f, 0.42f, 1};
}

game::LevelSetting Setting(engine::Engine& engine, int mode, const LevelRow& row) {
    LevelRig rig = BuildLevel(engine, mode, row.Level);
    game::LevelSetting setting;
    // Mode 1 plays against the row's laser time, mode 2 against its rocket time. A kill count is
    // passed on for mode 2 alone; mode 1 gets 0.
    setting.Time = mode == 1 ? row.LaserTime : row.RocketTime;
    setting.Planet = rig.Planet;
    setting.Player = rig.Player;
    setting.EnemiesToKill = mode == 2 ? row.EnemiesToKill : 0;
    return setting;
}

}  // namespace

void BuildGamePlayScene(engine::Engine& engine, const StartSelection& start) {
    PlaceSceneEssentials(engine, start);
    PlaceLightAndSky(engine);
    engine::GameObject& object = engine.CreateObject("GamePlayHandler");
    auto& controller = object.AddComponent<game::GamePlayHandler>();
    for (int mode = 1; mode <= 2; ++mode) {
        game::Modes levels;
        for (const LevelRow& row : Levels().Levels)
            levels.GameLevel.push_back(Setting(engine, mode, row));
        controller.GameModes.push_back(std::move(levels));
    }
    BuildGamePlayHud(engine, controller);
    PlaceHintArrow(engine, controller);
    // The music the objective panel starts when a level opens.
    if (game::SoundManager* sound = game::SoundManager::Instance())
        if (game::AudioClipsSource* clips = game::AudioClipsSource::Instance.Get())
            sound->SetDefaultBGClip(clips->GamePlayClip);
}

}  // namespace content
