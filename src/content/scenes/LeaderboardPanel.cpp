// The main menu's leaderboard panel: a scroll view over the list that the leaderboard
// manager rebuilds from the row template for every answer of the backend.
#include "content/scenes/MainMenuPanels.h"
#include "content/scenes/UiLayout.h"
#include "frontend/MainMenuHandler.h"
#include "online/LeaderboardManager.h"
#include "platform/core/engine.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/vertical_layout.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Ref;
using ui::At;
namespace palette = ui::palette;

constexpr const char* kRowTemplate = "LeaderboardTab";
constexpr float kRowHeight = 52;
constexpr engine::Color kRowColor{0.16f, 0.22f, 0.40f, 1};
constexpr engine::Color kGooglePlayColor{0.28f, 0.80f, 0.45f, 1};
constexpr engine::Color kGameCenterColor{0.72f, 0.45f, 0.95f, 1};

// One row, built switched off: child 0 its plate, 1 the rank (a star for the top four, which
// keep the template's rank), 2 the name, 3 the score, then the two service marks, off.
GameObject* BuildRow(engine::Engine& engine) {
    GameObject& row = engine.CreateObject("Tab");
    row.SetActive(false);
    auto& rect = row.AddComponent<engine::UIRect>();
    rect.sizeDelta = {0, kRowHeight};
    ui::AddImage(ui::Stretch(row, "Plate"), "panel", kRowColor).raycastTarget = false;
    ui::Label(row, "Rank", At(0, 0.5f, 56, 44, 36, 0), "\u2605", 26,
              engine::TextAnchor::MiddleCenter, palette::kAccent);
    ui::Label(row, "Name", At(0, 0.5f, 250, 44, 231, 0), "", 24, engine::TextAnchor::MiddleLeft);
    ui::Label(row, "Score", At(1, 0.5f, 120, 44, -74, 0), "", 24, engine::TextAnchor::MiddleRight,
              palette::kAccent);
    engine::Image& googlePlay =
        ui::Image(row, "GooglePlay", At(0, 0.5f, 26, 26, 84, 0), "play", kGooglePlayColor);
    engine::Image& gameCenter =
        ui::Image(row, "GameCenter", At(0, 0.5f, 26, 26, 84, 0), "circle", kGameCenterColor);
    for (engine::Image* mark : {&googlePlay, &gameCenter}) {
        mark->raycastTarget = false;
        mark->Owner().SetActive(false);
    }
    return &row;
}

}  // namespace

void BuildLeaderBoardPannel(GameObject& canvas, game::MainMenuHandler& menu,
                            engine::Button& openButton) {
    engine::Engine& engine = canvas.GetEngine();
    engine.GetTemplates().Register(kRowTemplate, BuildRow);
    ui::PopUpPanel panel = ui::MakePopUpPanel(canvas, "LeaderBoardPannel", "LeaderBoardPannelBody",
                                              {560, 480}, ui::BannersOver::Small);
    ui::Label(*panel.body, "Title", At(0.5f, 1, 340, 56, 0, -44), "LEADERBOARD", 34,
              engine::TextAnchor::MiddleCenter, palette::kAccent);

    engine::Image& viewFace = ui::Image(*panel.body, "LeaderBoardList",
                                        At(0.5f, 0.5f, 500, 360, 0, -40), "panel", palette::kShade);
    auto& view = viewFace.Owner().AddComponent<engine::ScrollView>();
    GameObject& content = engine.CreateObject("Parent", &viewFace.Owner());
    auto& contentRect = content.AddComponent<engine::UIRect>();
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.pivot = {0.5f, 1};
    contentRect.sizeDelta = {0, 0};
    auto& layout = content.AddComponent<engine::VerticalLayout>();
    layout.spacing = 6;
    layout.padding = 6;
    view.content = Ref<engine::UIRect>(contentRect);

    // On an object that is always active, so that it registers on the menu's first frame
    // and takes the backend's answer while the panel is closed.
    auto& board =
        engine.CreateObject("LeaderboardManager").AddComponent<game::LeaderboardManager>();
    board.Parent = Ref<GameObject>(content);
    board.Tab = {kRowTemplate};
    // The menu's `LeaderBoardPannel` is the root; the board's `LeaderBoardPannel`, the part
    // that shrinks, is the body, and its backdrop is the shaded root.
    board.LeaderBoardPannel = Ref<GameObject>(*panel.body);
    board.LeaderBoardBg = Ref<GameObject>(*panel.root);
    // Until an answer brings rows, the board has none.
    board.NoScoresText = Ref<GameObject>(
        ui::Label(*panel.body, "NoScoresText", At(0.5f, 0.5f, 440, 60, 0, -40), "No scores yet", 28,
                  engine::TextAnchor::MiddleCenter, palette::kText)
            .Owner());

    engine::Button& close = ui::Button(*panel.body, "CloseButton", At(1, 1, 60, 60, -40, -40),
                                       palette::kDanger, "close");
    ui::BackKey(close);
    ui::OnClick(close, board, "CloseLeaderBoard");
    ui::OnClick(openButton, board, "OpenLeaderBoard");
    menu.LeaderBoardPannel = Ref<GameObject>(*panel.root);
}

}  // namespace content
