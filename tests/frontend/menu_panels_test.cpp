/*
 * Checks the timing and end states of the information panel, the name entry, the exit confirmation
 * and the cross-promotion tile. Each test builds the panel's objects, hands them to the handler's
 * fields, triggers it and lets time run, then reads active flags, scales and image fills by object
 * name. The exit and cross-promotion tests set the time scale to 0, so what they wait for has to
 * advance on real time.
 */
#include <gtest/gtest.h>

#include <string>

#include "frontend/ChangeNameHandler.h"
#include "frontend/CrossProHandler.h"
#include "frontend/EixtManager.h"
#include "frontend/InfoPannelHandler.h"
#include "panel_fixture.h"
#include "platform/device/device.h"
#include "platform/ui/text.h"

using namespace engine;
using namespace game;
using namespace engine;

namespace {

class InfoPanelTest : public game::testing::PanelFixture {
  protected:
    // The information panel as the main menu leaves it before its first opening: root active,
    // body popped in, logo at 0, social images empty, back button hidden.
    void SetUp() override {
        PanelFixture::SetUp();
        GameObject& root = Item("InfoPannel", nullptr, 1);
        GameObject& body = Item("SharePanel", &root, 1);
        auto& handler = root.AddComponent<InfoPannelHandler>();
        handler.SharePanel = body;
        handler.CompanyLogo = Item("CompanyLogo", &body);
        handler.FaceBookBtn = Item("FaceBookBtn", &body, 1, 0.0f);
        handler.YoutubeBtn = Item("YoutubeBtn", &body, 1, 0.0f);
        handler.TwitterBtn = Item("TwitterBtn", &body, 1, 0.0f);
        handler.BackBtn = Item("BackBtn", &body, 1);
        // Hidden after being built at full scale, so its appearance is a matter of activation and
        // not of growing.
        Named("BackBtn").SetActive(false);
        // Points to a component owned by the panel's root, so it is valid only as long as that
        // object exists.
        info = &handler;
    }
    // What the main menu does to reopen it: activate the root, pop the body back in.
    void Reopen() {
        // Closing leaves the root inactive and the body at scale 0, so both are undone before the
        // opening starts.
        Named("InfoPannel").SetActive(true);
        Named("SharePanel").SetLocalScale({1, 1, 1});
        info->InfoPannelOpening();
    }
    InfoPannelHandler* info = nullptr;
};

// Two things run side by side on closing: the panel is gone after about 0.5 s, while the social
// images need a little longer to empty.
TEST_F(InfoPanelTest, ClosingHidesThePanelBeforeItsImagesHaveEmptied) {
    info->InfoPannelOpening();
    RunFor(1);
    // Confirms that one second was enough for the whole opening, so the close does not start in
    // the middle of it.
    ASSERT_TRUE(Active("BackBtn"));
    info->InfoPannelClose();
    int frame = 0;
    // The limit of 100 frames ends the loop if the panel never hides; the time check below then
    // fails.
    while (frame < 100 && Active("InfoPannel")) {
        Frames(1);
        ++frame;
    }
    // Frames are turned into seconds, with two frames of tolerance for where the steps fall.
    EXPECT_NEAR(frame * game::testing::kFrame, 0.5, 2 * game::testing::kFrame);
    EXPECT_EQ(ScaleOf("SharePanel"), 0);
    EXPECT_FALSE(Active("BackBtn"));
    // All three images are still full when the panel disappears.
    for (const char* button : {"FaceBookBtn", "YoutubeBtn", "TwitterBtn"})
        EXPECT_EQ(FillOf(button), 1) << button;
    // The emptying goes on although the root is already inactive, and is finished 0.125 s later.
    RunFor(0.125);
    for (const char* button : {"FaceBookBtn", "YoutubeBtn", "TwitterBtn"})
        EXPECT_EQ(FillOf(button), 0) << button;
}

// The logo is already at 1.3 on a second opening: its step changes nothing but still takes
// its 0.25 s before the first image fills, and the images start from empty again.
TEST_F(InfoPanelTest, SecondOpeningWaitsOutTheLogoStepAndFillsFromEmpty) {
    info->InfoPannelOpening();
    RunFor(1);
    info->InfoPannelClose();
    RunFor(1);
    ASSERT_FALSE(Active("InfoPannel"));
    ASSERT_EQ(ScaleOf("CompanyLogo"), 1.3f);

    Reopen();
    // For sixteen frames the logo stays put and the first image stays empty, so the step is
    // neither skipped nor played again from 0.
    for (int frame = 1; frame <= 16; ++frame) {
        Frames(1);
        EXPECT_EQ(ScaleOf("CompanyLogo"), 1.3f) << frame;
        EXPECT_EQ(FillOf("FaceBookBtn"), 0) << frame;
    }
    // Two more frames are enough for the filling to have begun, which bounds the wait from above.
    Frames(2);
    EXPECT_GT(FillOf("FaceBookBtn"), 0);
    RunFor(1);
    for (const char* button : {"FaceBookBtn", "YoutubeBtn", "TwitterBtn"})
        EXPECT_EQ(FillOf(button), 1) << button;
    EXPECT_TRUE(Active("BackBtn"));
}

class ChangeNameTest : public game::testing::PanelFixture {};

// No trimming and no other rule: only an entry with no characters at all is refused.
TEST_F(ChangeNameTest, OnlyAnEmptyEntryShowsTheWarningAndKeepsThePanelOpen) {
    struct Case {
        const char* entry;
        bool accepted;
    };
    // Blanks alone are accepted and "" is not. The refused row has accepted ones on both sides,
    // and each row gets a new panel.
    const Case cases[] = {{"   ", true}, {"", false}, {"Ann", true}, {" x ", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("entry '" + std::string(c.entry) + "'");
        GameObject& root = Item("ChangeNamePannel", nullptr, 1);
        Item("Body", &root, 1);
        GameObject& field = Item("NameField", &root, 1);
        GameObject& warning = Item("Warning", &root, 1);
        // Starts hidden, so that an active warning afterwards can only come from the handler.
        warning.SetActive(false);
        auto& handler = root.AddComponent<ChangeNameHandler>();
        handler.ChangeNamePannel = root;
        handler.InputText = field.AddComponent<Text>();
        handler.WarningText = warning.AddComponent<Text>();
        handler.InputText->text = c.entry;

        // The result counts the receivers: exactly one component on the root must take the
        // message.
        ASSERT_EQ(root.SendMessage("SetNamePannel"), 1);
        // Checked before any time passes: the warning comes at once, whereas closing needs the
        // wait below.
        EXPECT_EQ(warning.ActiveSelf(), !c.accepted);
        RunFor(0.5);
        EXPECT_EQ(root.ActiveSelf(), !c.accepted);
        EXPECT_EQ(ScaleOf("Body"), c.accepted ? 0 : 1);
        // The text stays in the field as typed, after an accepted entry as well.
        EXPECT_EQ(handler.InputText->text, c.entry);
        // The next row reuses the same object names, so this panel has to be gone first.
        engine.DestroyImmediate(root);
    }
}

TEST_F(ChangeNameTest, AMissingEntryReferenceIsReportedAndChangesNothing) {
    GameObject& root = Item("ChangeNamePannel", nullptr, 1);
    Item("Body", &root, 1);
    // InputText and WarningText stay unset; only the panel itself is assigned.
    auto& handler = root.AddComponent<ChangeNameHandler>();
    handler.ChangeNamePannel = root;
    handler.SetNamePannel();
    // The same wait in which an accepted entry closes the panel, so full scale afterwards means
    // that no closing began.
    RunFor(0.5);
    EXPECT_EQ(log.Count(LogLevel::Error, "ChangeNameHandler"), 1);
    EXPECT_TRUE(root.ActiveSelf());
    EXPECT_EQ(ScaleOf("Body"), 1);
}

class ExitPanelTest : public game::testing::PanelFixture {};

TEST_F(ExitPanelTest, YesQuitsAtOnceAndNoHidesTheConfirmation) {
    GameObject& backdrop = Item("BackGround", nullptr, 1);
    backdrop.SetActive(false);
    auto& exit = engine.CreateObject("Exit").AddComponent<EixtManager>();
    exit.BackGround = backdrop;
    exit.ExitPanel = Item("ExitPanel", &backdrop);
    exit.YesBtn = Item("YesBtn", &backdrop, 1);
    exit.NoBtn = Item("NoBtn", &backdrop, 1);
    Named("YesBtn").SetActive(false);
    Named("NoBtn").SetActive(false);
    // Pauses game time, as in a stopped game; the panel must still open and close.
    Time::SetScale(0);

    exit.CallByName("showExitPanel");
    EXPECT_TRUE(backdrop.ActiveSelf());
    // The backdrop shows at once, but the buttons wait until the panel has grown.
    EXPECT_FALSE(Active("YesBtn"));
    RunFor(0.5);
    EXPECT_EQ(ScaleOf("ExitPanel"), 1);
    EXPECT_TRUE(Active("YesBtn"));
    EXPECT_TRUE(Active("NoBtn"));

    exit.CallByName("ExitNoBtn");
    RunFor(0.5);
    EXPECT_EQ(ScaleOf("ExitPanel"), 0);
    EXPECT_FALSE(backdrop.ActiveSelf());
    EXPECT_FALSE(Active("YesBtn"));
    EXPECT_FALSE(Active("NoBtn"));
    // Checked before Yes is pressed, since the request would otherwise hide whether No had quit
    // too.
    EXPECT_FALSE(Device::Get().QuitRequested());

    // No time runs after this call, so the quit request has to be made within it.
    exit.CallByName("ExitYesBtn");
    EXPECT_TRUE(Device::Get().QuitRequested());
}

class CrossPromotionTest : public game::testing::PanelFixture {};

TEST_F(CrossPromotionTest, TilePartsAppearFourAndAHalfRealSecondsAfterTheSceneStarts) {
    GameObject& tile = Item("Tile", nullptr, 1);
    auto& handler = tile.AddComponent<CrossProHandler>();
    const char* parts[] = {"IconImage", "PlayButton", "ADBtn", "Text"};
    // Pointers to the handler's own fields, in the same order as the names above, so one index
    // fills the field and names its object.
    Ref<GameObject>* fields[] = {&handler.IconImage, &handler.PlayButton, &handler.ADBtn,
                                 &handler.Text};
    for (int i = 0; i < 4; ++i) {
        *fields[i] = Item(parts[i], &tile, 1);
        Named(parts[i]).SetActive(false);
    }
    // With game time stopped, a delay measured in game time would never end.
    Time::SetScale(0);
    // Nothing is called to start the delay; it runs from the component's own start. The checks at
    // 4.4 s and 4.55 s enclose the expected 4.5 s.
    RunFor(4.4);
    for (const char* part : parts) {
        EXPECT_FALSE(Active(part)) << part;
    }
    RunFor(0.15);
    for (const char* part : parts) {
        EXPECT_TRUE(Active(part)) << part;
    }
}

}  // namespace
