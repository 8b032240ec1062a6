/*
 * Plays a level on foot, puts an interstitial over it, and compares the countdown, the ghost and
 * the launcher before, during and after. Input is fed as key events and time passes only through
 * Frames, at 60 frames to the second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foot_level_fixture.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/full_screen_show.h"
#include "platform/ui/text.h"
#include "world/rocket/RocketLauncher.h"
#include "world/stealth/EnemeyMovement.h"

using engine::GameObject;
using engine::Vector3;
using foot_level_test::FootLevel;

namespace {

std::string Countdown(FootLevel& s) {
    return s.engine.Find("TimeHandler")->GetComponentInChildren<engine::Text>()->text;
}

void Key(FootLevel& s, const char* key) {
    // Both events are queued before a frame runs, so the press and release arrive together.
    s.input.Feed(engine::InputEvent::KeyDown(key));
    s.input.Feed(engine::InputEvent::KeyUp(key));
    s.Frames(2);
}

}  // namespace

// The rocket mode's house: the countdown runs, the ghost walks its round and Space fires. Ten
// seconds under an interstitial change none of them, and all go on once it is closed.
TEST(AdSuspension, TenSecondsUnderAnAdLeaveTheCountdownTheGhostAndTheLauncherAsTheyWere) {
    FootLevel s(2, 4);
    auto* launcher = s.engine.FindComponent<game::RocketLauncher>();
    GameObject& ghost = *s.ground->FindChild("Ghost");
    ASSERT_TRUE(launcher);
    auto ad = engine::Ads::Units().CreateInterstitial("level-start");
    ad->LoadAd({});
    // Two seconds for the load to finish; the values to compare are read afterwards, since the
    // game still runs meanwhile.
    s.Frames(120);
    ASSERT_TRUE(ad->IsLoaded());
    const std::string countdown = Countdown(s);
    const Vector3 ghostAt = ghost.Position();
    const float scale = engine::Time::Scale();

    ad->Show();
    s.Frames(1);
    Key(s, "space");
    s.Frames(600);
    EXPECT_EQ(Countdown(s), countdown) << "the countdown ran behind the ad";
    EXPECT_EQ(ghost.Position(), ghostAt) << "the ghost walked behind the ad";
    EXPECT_FALSE(launcher->RocketEnabled) << "Space under the ad fired a rocket";
    EXPECT_EQ(engine::Time::Scale(), scale);

    Key(s, "escape");
    // Only a few frames have passed since the close, so an unchanged countdown shows that the time
    // under the ad is not caught up in one jump.
    s.Frames(2);
    ASSERT_FALSE(s.engine.Find("AdOverlay/AdInterstitial"));
    EXPECT_EQ(Countdown(s), countdown);
    EXPECT_EQ(engine::Time::Scale(), scale) << "the ad changed the game's time scale";
    // 150 frames are 2.5 seconds, enough for the countdown's text to change.
    s.Frames(150);
    EXPECT_NE(Countdown(s), countdown) << "the countdown did not go on after the ad";
    EXPECT_NE(ghost.Position(), ghostAt) << "the ghost did not go on after the ad";
    Key(s, "space");
    EXPECT_TRUE(launcher->RocketEnabled) << "Space after the ad does not fire";
}
