#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/MonetizationManager.h"
#include "ads/fake_ad_networks.h"
#include "content/scenes/SceneCommon.h"
#include "content/scenes/Scenes.h"
#include "online/LeaderboardManager.h"
#include "online/PlayFabManager.h"
#include "online/fake_backend_client.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input_system.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event_system.h"

namespace {

using engine::GameObject;

// What the player types in the real change-name panel reaches the menu's label, the record
// and the "name" preference unchanged, cut only by the field's own limit, and the menu shows
// it when it opens again.
TEST(MainMenuSceneTest, NameTypedInTheEntryBecomesThePlayersName) {
    struct Case {
        const char* typed;
        const char* name;
    };
    // Outer spaces, a letter outside ASCII and a name of nothing but spaces must all survive. The
    // last entry is cut after 16 characters, counting its spaces, which ends it at the "l" of
    // "long".
    const Case cases[] = {
        {" Zoë ", " Zoë "},
        {"   ", "   "},
        {"A name far too long to fit", "A name far too l"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        engine::Engine engine;
        engine.System<engine::InputSystem>();
        engine.System<engine::UIEventSystem>();
        engine.SetService<engine::PrefsStore>(std::make_unique<engine::MemoryPrefsStore>());
        content::RegisterScenes(engine.GetScenes(), {});
        engine.GetScenes().LoadNow(content::kMainMenuScene);
        engine.Frame(1.0 / 60);
        GameObject* menu = engine.Find("MainMenuHandler");
        // The `true` lets the search find inactive objects, since the panel stays closed until the
        // menu opens it.
        GameObject* panel = engine.Find("ChangeNamePannel", true);
        GameObject* field = engine.Find("NameField", true);
        ASSERT_TRUE(menu && panel && field);
        ASSERT_EQ(menu->SendMessage("ChangeNameButtonClick"), 1);
        // The text goes in through the field itself, so the field's limit is what shortens the
        // third case.
        field->GetComponent<engine::InputField>()->Insert(c.typed);
        ASSERT_EQ(panel->SendMessage("SetNamePannel"), 1);
        const std::string expected = c.name;
        EXPECT_EQ(engine.Find("NameText")->GetComponent<engine::Text>()->text, expected);
        // "none" equals no expected name, so a record without a name cannot pass by accident.
        EXPECT_EQ(content::TheGameData()->PlayerName.value_or("none"), expected);
        EXPECT_EQ(engine::Prefs::GetString("name"), expected);
        // The next visit to the menu shows it from the start.
        engine.GetScenes().LoadNow(content::kMainMenuScene);
        // Looked up again because the load rebuilt the scene. No frame runs in between, so the
        // label has to be filled during the load itself.
        EXPECT_EQ(engine.Find("NameText")->GetComponent<engine::Text>()->text, expected);
    }
}

// The real main menu on a scripted backend: its login fetches the board, whose rows fill the
// panel's list and make the leaderboard button usable; the button opens the board and its
// close button shuts it. Answers that come after the menu or the whole scene has gone change
// nothing.
class MainMenuOnlineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game::PlayFabManager::Instance.Reset();
        game::LeaderboardManager::Instance.Reset();
        engine.System<engine::InputSystem>();
        engine.System<engine::UIEventSystem>();
        engine.SetService<engine::PrefsStore>(std::make_unique<engine::MemoryPrefsStore>());
        auto fake = std::make_unique<online::testing::FakeBackendClient>(engine.GetClock());
        backend = fake.get();
        engine.SetService<engine::BackendClient>(std::move(fake));
        content::RegisterScenes(engine.GetScenes(), {});
        engine.GetScenes().LoadNow(content::kMainMenuScene);
        Step();
        LogIn();
    }
    // The login's answer, then its score statistic's: the board is asked for after both.
    void LogIn() {
        backend->Login(backend->Last("login/custom-id"), false);
        Step();
        backend->Done(backend->Last("statistics"));
        Step();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
    }
    void AnswerBoard() {
        backend->Board(backend->Last("leaderboard"),
                       {{0, 20, "Ann", "a", "GooglePlay"}, {1, 10, "", "b", "CustomId"}});
        Step();
    }
    engine::Button& BoardButton() {
        return *engine.Find("Canvas/LeaderBoardButton")->GetComponent<engine::Button>();
    }
    GameObject& List() {
        return *engine.Find("Canvas/LeaderBoardPannel/LeaderBoardPannelBody/LeaderBoardList/Parent",
                            true);
    }

    // Declared before the engine, so it is capturing when the engine is built and is destroyed
    // after it.
    engine::LogCapture log;
    engine::Engine engine;
    online::testing::FakeBackendClient* backend = nullptr;
};

TEST_F(MainMenuOnlineTest, BoardFromTheLoginFillsTheListAndOpensAndClosesFromTheMenu) {
    EXPECT_FALSE(BoardButton().interactable);
    GameObject& noScores =
        *engine.Find("Canvas/LeaderBoardPannel/LeaderBoardPannelBody/NoScoresText", true);
    EXPECT_TRUE(noScores.ActiveSelf());
    AnswerBoard();
    EXPECT_TRUE(BoardButton().interactable);
    EXPECT_FALSE(noScores.ActiveSelf()) << "over the rows";
    ASSERT_EQ(List().ChildCount(), 2u);
    GameObject& first = *List().Child(0);
    EXPECT_EQ(first.FindChild("Name")->GetComponent<engine::Text>()->text, "Ann");
    EXPECT_TRUE(first.FindChild("GooglePlay")->ActiveSelf());
    EXPECT_EQ(List().Child(1)->FindChild("Name")->GetComponent<engine::Text>()->text, "NO NAME");

    GameObject& panel = *engine.Find("Canvas/LeaderBoardPannel", true);
    BoardButton().onClick.Invoke();
    Step(40);
    EXPECT_TRUE(panel.ActiveSelf());
    engine.Find("Canvas/LeaderBoardPannel/LeaderBoardPannelBody/CloseButton")
        ->GetComponent<engine::Button>()
        ->onClick.Invoke();
    Step(30);
    EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(MainMenuOnlineTest, LateAnswersAfterTheMenuOrTheSceneHasGoneChangeNothing) {
    engine.DestroyImmediate(*engine.Find("MainMenuHandler"));
    AnswerBoard();
    EXPECT_EQ(List().ChildCount(), 2u) << "the rows are built all the same";
    EXPECT_FALSE(BoardButton().interactable);

    // A scene load while the login's pull and board query are in flight.
    engine.GetScenes().LoadNow(content::kMainMenuScene);
    Step();
    LogIn();
    online::testing::FakeBackendClient::Request& pull = backend->Last("user-data/get");
    online::testing::FakeBackendClient::Request& query = backend->Last("leaderboard");
    const size_t logins = backend->Count("login/custom-id");
    engine.GetScenes().LoadNow(content::kModeSelectionScene);
    backend->Data(pull, {{"GameData", R"({"LevelCompleted":9})"}});
    backend->Board(query, {{0, 5, "Late", "c", ""}});
    log.Clear();
    Step(3);
    EXPECT_FALSE(log.Contains("Updating Data From Server"));
    EXPECT_FALSE(log.Contains("Leader Board Ready to Show Event Calling"));
    EXPECT_EQ(content::TheGameData()->LevelCompleted, 0);
    EXPECT_EQ(backend->Count("login/custom-id"), logins) << "mode selection does not log in";
}

}  // namespace

// The settings and share panels bring the big banner; their back buttons take it away again
// and leave the menu's own banner, so no big banner stays stuck over the menu.
TEST(MainMenuSceneTest, PanelBackButtonsHideTheBigBannerAndKeepTheSmallOne) {
    struct Case {
        const char* open;
        const char* back;
    };
    // Operations are matched by these exact strings, so the spelling has to follow the handlers,
    // not the dictionary.
    const Case cases[] = {{"SettingsButtonClick", "SettingBackButtn"},
                          {"ShareButtonClick", "shareBackButton"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        engine::Engine engine;
        engine.SetService<engine::PrefsStore>(std::make_unique<engine::MemoryPrefsStore>());
        auto network = std::make_unique<game::testing::FakeUnitNetwork>();
        game::testing::FakeUnitNetwork& units = *network;
        engine.SetService<engine::UnitAdNetwork>(std::move(network));
        engine.SetService<engine::PlacementAdNetwork>(
            std::make_unique<game::testing::FakePlacementNetwork>());
        // Drops any manager left from an earlier case, so that the scene load below starts with
        // this engine's ad networks.
        game::MonetizationManager::instance.Reset();
        content::RegisterScenes(engine.GetScenes(), {});
        engine.GetScenes().LoadNow(content::kMainMenuScene);
        engine.Frame(1.0 / 60);
        GameObject* menu = engine.Find("MainMenuHandler");
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->SendMessage(c.open), 1);
        // One second for the panel to open and bring its banner, so that the back button has
        // something to take away.
        for (int frame = 0; frame < 60; ++frame) engine.Frame(1.0 / 60);
        ASSERT_EQ(menu->SendMessage(c.back), 1);
        int small = 0, big = 0;
        // Counted straight after the back message with no frame in between, so the switch has to
        // be immediate. Banners that are hidden are skipped, and any size other than the small one
        // counts as big.
        for (const auto& banner : units.banners) {
            if (!banner->OnScreen()) continue;
            (banner->size == engine::AdSize::Banner ? small : big) += 1;
        }
        EXPECT_EQ(small, 1);
        EXPECT_EQ(big, 0) << "the big banner stays over the menu";
    }
}
