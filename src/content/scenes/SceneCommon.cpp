#include "content/scenes/SceneCommon.h"

#include <algorithm>

#include "ads/MonetizationManager.h"
#include "audio/AudioClipsSource.h"
#include "content/scenes/GeneratedClips.h"
#include "frontend/LevelSelectionHandler.h"
#include "frontend/MainMenuHandler.h"
#include "online/AccountSettings.h"
#include "online/LeaderboardManager.h"
#include "online/PlayFabManager.h"
#include "platform/render/camera.h"
#include "state/GameManager.h"

namespace content {

std::shared_ptr<game::GameData> TheGameData() {
    static const std::shared_ptr<game::GameData> data = std::make_shared<game::GameData>();
    return data;
}

namespace {

// The ad manager with the game's ad units. Its fields are set before it is created (on an
// inactive object), since it initialises the placement network with them at creation. A copy
// placed by a later scene destroys itself and leaves the first one's banners alone.
void PlaceAdManager(engine::Engine& engine) {
    engine::GameObject& object = engine.CreateObject("MonetizationManager");
    object.SetActive(false);
    auto& ads = object.AddComponent<game::MonetizationManager>();
    ads.InterstitialAdID = {"orbit-interstitial-1", "orbit-interstitial-2", "orbit-interstitial-3"};
    ads.BannerAdID = "orbit-banner";
    ads.BigBannerAdID = "orbit-big-banner";
    ads.RewardedAdID = "orbit-rewarded";
    ads.UnityGameId = "orbit-game";
    game::MonetizationManager::RewardArrived = game::LevelSelectionHandler::RewardTheLiveScreen;
    object.SetActive(true);
}

}  // namespace

void PlaceSceneEssentials(engine::Engine& engine, const StartSelection& start, SceneLogin login) {
    auto& manager = engine.CreateObject("GameManager").AddComponent<game::GameManager>();
    // A copy placed by a later scene has destroyed itself: it reads as dead here.
    if (manager.IsAlive() && game::GameManager::Instance.Get() == &manager) {
        manager.GData = TheGameData();
        manager.SelectedMode = std::clamp(start.mode.value_or(1), 1, StartSelection::kModes);
        manager.SelectedLevel = std::clamp(start.level.value_or(1), 1, StartSelection::kLevels);
    }
    PlaceAdManager(engine);
    // Every scene loads the saved record on its first frame, before its other components
    // start, so whichever scene a run begins with sees the player's progress; the gameplay
    // scene's copy saves each completed level.
    auto& backend = engine.CreateObject("PlayFabManager").AddComponent<game::PlayFabManager>();
    backend.Gdata = TheGameData();
    game::AccountSettings::Apply(backend);
    // The desktop logs in with its custom id. Only the main menu, where the leaderboard waits
    // for the answer, and the gameplay scene, whose completed levels send the statistic, log
    // in: each login is a request the backend counts against its rate limit.
    backend.PC = login == SceneLogin::LogIn;
    game::PlayFabManager::PlayerNameArrived = game::MainMenuHandler::UpdatePlayerNameAnywhere;
    game::LeaderboardManager::LeaderboardReadyToShow = [] {
        if (game::MainMenuHandler* menu = game::MainMenuHandler::Instance.Get())
            menu->OnLeaderboardReadyToShow();
    };
    auto& catalogue =
        engine.CreateObject("AudioClipsSource").AddComponent<game::AudioClipsSource>();
    FillClipCatalogue(catalogue);
}

void PlaceScreenCamera(engine::Engine& engine) {
    engine::GameObject& object = engine.CreateObject("Main Camera");
    object.SetTag(engine::Camera::kMainCameraTag);
    object.SetPosition({0, 0, -10});
    auto& camera = object.AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClear::SolidColor;
    camera.backgroundColor = {0.05f, 0.07f, 0.16f, 1};
}

}  // namespace content
