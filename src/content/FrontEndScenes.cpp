/*
 * Builds the screens outside the levels, from splash to loading. Each builder lays out a titled
 * canvas through Screen, then adds a progress bar or choice buttons. A mode picked on one screen
 * and a level picked on the next are both kept in the game manager, which also performs the scene
 * changes, so the builders share no state of their own. The two bars start empty and are handed to
 * components on the same canvas.
 */
#include "content/FrontEndScenes.h"

#include <string>

#include "audio/AudioClipsSource.h"
#include "audio/PlayEffect.h"
#include "audio/SoundManager.h"
#include "content/SceneCommon.h"
#include "content/UiKit.h"
#include "frontend/LoadingScriptHandler.h"
#include "frontend/SplashLoading.h"
#include "platform/core/start_event.h"
#include "state/GameManager.h"

namespace content {

namespace {

using engine::GameObject;
using ui::At;
namespace palette = ui::palette;

GameObject& Screen(engine::Engine& engine, const StartSelection& start, const std::string& title) {
    PlaceSceneEssentials(engine, start);
    PlaceScreenCamera(engine);
    GameObject& canvas = ui::Canvas(engine, "Canvas");
    ui::Label(canvas, "Title", At(0.5f, 1, 1000, 110, 0, -110), title, 64,
              engine::TextAnchor::MiddleCenter, palette::kAccent);
    return canvas;
}

// A fill bar: a track and the filling image on top, starting at `fill`.
engine::Image& Bar(GameObject& canvas, const std::string& name, float fill) {
    // The track goes in first so the fill draws over it; the fill is 12 units narrower and 10
    // lower, which leaves a thin rim of track showing.
    ui::Image(canvas, name + "Back", At(0.5f, 0.25f, 640, 36), "bar", {0, 0, 0, 0.5f});
    engine::Image& bar = ui::Image(canvas, name, At(0.5f, 0.25f, 628, 26), "bar", palette::kGood);
    bar.type = engine::ImageType::Filled;
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.SetFillAmount(fill);
    return bar;
}

// A button that stores a choice in the game manager and changes the scene.
engine::Button& ChoiceButton(GameObject& parent, const std::string& name, ui::Place place,
                             const std::string& caption, int mode, int level, const char* scene) {
    engine::Button& button = ui::Button(parent, name, place, palette::kButton, "", caption, 30);
    // The scene name is captured as a pointer, not copied, so it must outlive the button; the
    // builders pass named scene constants. The manager is looked up at each press, and without one
    // the press does nothing.
    button.onClick.BindCallable([mode, level, scene] {
        game::GameManager* manager = game::GameManager::Instance.Get();
        if (!manager) return;
        // Zero means no choice: a level button passes mode 0 and so keeps the mode stored a screen
        // earlier. Both choices are stored before the scene change is requested.
        if (mode > 0) manager->SelectedMode = mode;
        if (level > 0) manager->SelectedLevel = level;
        manager->ChangeScene(scene);
        game::PlayClick();
    });
    return button;
}

}  // namespace

void BuildSplashScene(engine::Engine& engine, const StartSelection& start) {
    GameObject& canvas = Screen(engine, start, "ORBIT SWEEP");
    engine::Image& bar = Bar(canvas, "LoadingBar", 0);
    auto& splash = canvas.AddComponent<game::SplashLoading>();
    // This handler takes the bar's object, while the loading screen's handler takes the image
    // itself.
    splash.LoadingBar = engine::Ref<GameObject>(bar.Owner());
}

void BuildMainMenuScene(engine::Engine& engine, const StartSelection& start) {
    GameObject& canvas = Screen(engine, start, "ORBIT SWEEP");
    // The menu's music starts from the beginning every time the menu opens.
    canvas.AddComponent<engine::StartEvent>().onStart.BindCallable([] {
        game::SoundManager* sound = game::SoundManager::Instance();
        game::AudioClipsSource* clips = game::AudioClipsSource::Instance.Get();
        if (sound && clips) sound->PlayBackgroundMusic(clips->MainMenuClip);
    });
    ChoiceButton(canvas, "PlayButton", At(0.5f, 0.5f, 300, 100), "PLAY", 0, 0, kModeSelectionScene);
}

void BuildModeSelectionScene(engine::Engine& engine, const StartSelection& start) {
    GameObject& canvas = Screen(engine, start, "CHOOSE A MODE");
    ChoiceButton(canvas, "ModeButton1", At(0.5f, 0.5f, 320, 110, -200, 0), "LASER", 1, 0,
                 kLevelSelectionScene);
    ChoiceButton(canvas, "ModeButton2", At(0.5f, 0.5f, 320, 110, 200, 0), "ROCKETS", 2, 0,
                 kLevelSelectionScene);
    // Passing 0 for both mode and level makes going back a plain scene change that leaves the
    // stored choices alone.
    ui::BackKey(ChoiceButton(canvas, "BackButton", At(0, 0, 200, 80, 140, 80), "BACK", 0, 0,
                             kMainMenuScene));
}

void BuildLevelSelectionScene(engine::Engine& engine, const StartSelection& start) {
    GameObject& canvas = Screen(engine, start, "CHOOSE A LEVEL");
    for (int level = 1; level <= 9; ++level) {
        // Three columns, filled row by row from the top: level 1 lands at (-180, 60), level 5 at
        // (0, -70) and level 9 at (180, -200).
        float x = static_cast<float>((level - 1) % 3 - 1) * 180;
        // The division stays in integers, so levels 1 to 3 share row 0.
        float y = 60 - static_cast<float>((level - 1) / 3) * 130;
        ChoiceButton(canvas, "LevelButton" + std::to_string(level), At(0.5f, 0.5f, 140, 110, x, y),
                     std::to_string(level), 0, level, kLoadingScene);
    }
    ui::BackKey(ChoiceButton(canvas, "BackButton", At(0, 0, 200, 80, 140, 80), "BACK", 0, 0,
                             kModeSelectionScene));
}

void BuildLoadingScene(engine::Engine& engine, const StartSelection& start) {
    GameObject& canvas = Screen(engine, start, "LOADING");
    engine::Image& bar = Bar(canvas, "LoadingBar", 0);
    auto& loading = canvas.AddComponent<game::LoadingScriptHandler>();
    loading.LoadingBar = engine::Ref<engine::Image>(bar);
}

}  // namespace content
