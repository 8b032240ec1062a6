#include "content/scenes/SelectionScenes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/scenes/FrontEndScreen.h"
#include "content/scenes/SceneCommon.h"
#include "frontend/LevelSelectionHandler.h"
#include "frontend/ModeSelectionHandler.h"
#include "platform/core/start_event.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "state/GameManager.h"

namespace content {

using engine::GameObject;
using engine::Ref;
using ui::At;
namespace palette = ui::palette;

namespace {

struct ModeCard {
    const char* picture;
    const char* caption;
    const char* line;
};

// Mode 1 first: card k is ModeButton(k + 1).
constexpr ModeCard kModeCards[] = {
    {"mode_laser", "LASER", "Clear the planet"},
    {"mode_rocket", "ROCKETS", "Shoot the planes"},
};

constexpr engine::Color kCompleted = palette::kGood;

// A bottom-corner button of the selection screens, above the banner's strip; `side` is -1 for
// the left, 1 for the right.
engine::Button& CornerButton(GameObject& canvas, const std::string& name, const char* caption,
                             float side, engine::Color colour) {
    float anchor = side < 0 ? 0.f : 1.f;
    return ui::Button(canvas, name, At(anchor, 0, 200, 80, -side * 130, ui::kBannerStrip + 50),
                      colour, "", caption, 30);
}

// The game manager's mode; in a run that starts on this screen the manager is placed with the
// scene, from the run's own selection.
int SelectedMode(const StartSelection& start) {
    game::GameManager* manager = game::GameManager::Instance.Get();
    return manager ? manager->SelectedMode
                   : std::clamp(start.mode.value_or(1), 1, StartSelection::kModes);
}

int CompletedLevels(int mode) {
    const game::GameData& data = *TheGameData();
    return mode == 2 ? data.LevelMode2 : mode == 1 ? data.LevelCompleted : 0;
}

}  // namespace

void BuildModeSelectionScene(engine::Engine& engine, const StartSelection& start) {
    GameObject& canvas = FrontEndScreen(engine, start, "CHOOSE A MODE");
    auto& handler = canvas.AddComponent<game::ModeSelectionHandler>();
    handler.NextScene = kLevelSelectionScene;
    handler.PreviousScene = kMainMenuScene;
    Ref<game::ModeSelectionHandler> screen(handler);
    for (int mode = 1; mode <= StartSelection::kModes; ++mode) {
        const ModeCard& card = kModeCards[mode - 1];
        float x = (mode == 1 ? -1.f : 1.f) * 160;
        engine::Button& button = ui::Button(canvas, "ModeButton" + std::to_string(mode),
                                            At(0.5f, 0.5f, 280, 340, x, -20), palette::kButton);
        GameObject& face = button.Owner();
        ui::Image(face, "Picture", At(0.5f, 0.5f, 190, 190, 0, 50), card.picture, palette::kText)
            .raycastTarget = false;
        ui::Label(face, "Caption", At(0.5f, 0.5f, 260, 50, 0, -85), card.caption, 38);
        ui::Label(face, "Line", At(0.5f, 0.5f, 260, 36, 0, -132), card.line, 22,
                  engine::TextAnchor::MiddleCenter, palette::kAccent);
        button.onClick.BindCallable([screen, mode] {
            if (game::ModeSelectionHandler* h = screen.Get()) h->OnModeButtonClick(mode);
        });
    }
    engine::Button& back = CornerButton(canvas, "BackButton", "BACK", -1, palette::kButton);
    ui::OnClick(back, handler, "BackButtonClick");
    ui::BackKey(back);
}

// Level k's button is LevelObjs(k) with its number and, for a completed level, the badge
// `Completed` with a check mark; the lock of level k + 1 is LockObjs(k), a child of that level's
// button, with its own `WatchVideoButton` (a bare "WatchVideoButton" finds the lowest level still
// locked).
void BuildLevelSelectionScene(engine::Engine& engine, const StartSelection& start) {
    int mode = SelectedMode(start);
    GameObject& canvas =
        FrontEndScreen(engine, start, mode == 2 ? "ROCKET LEVELS" : "LASER LEVELS");
    auto& handler = canvas.AddComponent<game::LevelSelectionHandler>();
    handler.GData = TheGameData();
    Ref<game::LevelSelectionHandler> screen(handler);
    // The badges show once the scene starts, when the saved record has been merged.
    std::vector<Ref<GameObject>> badges;
    for (int level = 1; level <= StartSelection::kLevels; ++level) {
        float x = static_cast<float>((level - 1) % 3 - 1) * 200;
        float y = -40 + static_cast<float>(1 - (level - 1) / 3) * 150;
        engine::Button& button = ui::Button(canvas, "LevelObjs" + std::to_string(level),
                                            At(0.5f, 0.5f, 170, 130, x, y), palette::kButton);
        GameObject& face = button.Owner();
        ui::Label(face, "Number", At(0.5f, 0.5f, 120, 60, 0, 12), std::to_string(level), 46);
        engine::Image& badge =
            ui::Image(face, "Completed", At(1, 1, 40, 40, -26, -24), "circle", kCompleted);
        badge.raycastTarget = false;
        ui::Image(badge.Owner(), "Check", At(0.5f, 0.5f, 26, 26), "check", palette::kText)
            .raycastTarget = false;
        badge.Owner().SetActive(false);
        badges.push_back(Ref<GameObject>(badge.Owner()));
        button.interactable = level == 1;
        button.onClick.BindCallable([screen, level] {
            if (game::LevelSelectionHandler* h = screen.Get()) h->LevelButtonPressed(level);
        });
        handler.LevelObjs.push_back(Ref<GameObject>(face));
        if (level == 1) continue;

        GameObject& lock = ui::Stretch(face, "LockObjs" + std::to_string(level - 1));
        ui::AddImage(lock, "button", palette::kShade).raycastTarget = false;
        ui::Image(lock, "LockIcon", At(1, 1, 34, 34, -24, -22), "lock", palette::kText)
            .raycastTarget = false;
        engine::Button& video = ui::Button(lock, "WatchVideoButton", At(0.5f, 0, 150, 48, 0, 30),
                                           palette::kAccent, "video");
        video.onClick.BindCallable([screen, level] {
            if (game::LevelSelectionHandler* h = screen.Get()) h->OnRewardVideoClick(level);
        });
        handler.LockObjs.push_back(Ref<GameObject>(lock));
    }
    canvas.AddComponent<engine::StartEvent>().onStart.BindCallable([badges, mode] {
        int completed = CompletedLevels(mode);
        for (int level = 1; level <= static_cast<int>(badges.size()); ++level)
            if (GameObject* badge = badges[level - 1].Get()) badge->SetActive(level <= completed);
    });
    // The handler writes the level it plays into the caption when the screen starts.
    engine::Button& next = CornerButton(canvas, "NextButton", "PLAY", 1, palette::kGood);
    if (GameObject* caption = next.Owner().FindChild("Caption"))
        handler.NextButtonCaption = Ref<engine::Text>(*caption->GetComponent<engine::Text>());
    ui::OnClick(next, handler, "NextButtonClick");
    engine::Button& back = CornerButton(canvas, "BackButton", "BACK", -1, palette::kButton);
    ui::OnClick(back, handler, "BackButtonClick");
    ui::BackKey(back);
}

}  // namespace content
