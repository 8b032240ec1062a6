/*
 * Plays one keyframed clip through LegacyAnimation and compares the object's pose with values
 * worked out by hand. MakeClip builds the clip, whose float track writes to a variable of the
 * test, and ExpectPose compares position, scale, yaw and that variable. The tests cover the
 * automatic start, the two wrap modes, and the clip's dependence on the scaled game clock.
 */
#include "platform/animation/legacy_animation.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"

using namespace engine;

namespace {

// A quarter is exact in binary, so summed frames land on the key times without drift.
constexpr double kFrame = 0.25;

// Two seconds: across, then up, growing, a full turn, fading in over the first half second.
AnimationClip MakeClip(AnimationClip::WrapMode wrap, float* opacity) {
    AnimationClip clip;
    clip.name = "Overlay";
    clip.wrapMode = wrap;
    // Each key is a time and a value, with straight lines between them: 0.25 seconds lies a
    // quarter of the way from x 0 to x 2, which gives 0.5.
    clip.localPosition = {{0, {0, 0, 0}}, {1, {2, 0, 0}}, {2, {2, 4, 0}}};
    clip.localScale = {{0, {1, 1, 1}}, {2, {3, 3, 3}}};
    clip.localEulerAngles = {{0, {0, 0, 0}}, {2, {0, 360, 0}}};
    clip.floats = {{{{0, 0}, {0.5f, 1}}, [opacity](float v) { *opacity = v; }}};
    return clip;
}

struct Pose {
    float time;
    Vector3 position;
    float scale;
    float yaw;
    float opacity;
};

void ExpectPose(const GameObject& object, float opacity, const Pose& pose) {
    SCOPED_TRACE(pose.time);
    EXPECT_TRUE(NearlyEqual(object.LocalPosition(), pose.position, 1e-4f));
    EXPECT_NEAR(object.LocalScale().x, pose.scale, 1e-4f);
    // Compares by the shortest turn, so the 360 degrees at the end of the clip match a yaw of 0.
    EXPECT_NEAR(DeltaAngle(pose.yaw, object.LocalEulerAngles().y), 0, 0.01f);
    EXPECT_NEAR(opacity, pose.opacity, 1e-4f);
}

}  // namespace

TEST(LegacyAnimationTest, DefaultClipPlaysOnStartWithKeyValuesAtKnownTimes) {
    const Pose poses[] = {
        {0.0f, {0, 0, 0}, 1.0f, 0, 0},
        {0.25f, {0.5f, 0, 0}, 1.25f, 45, 0.5f},
        {0.5f, {1, 0, 0}, 1.5f, 90, 1},
        {1.0f, {2, 0, 0}, 2.0f, 180, 1},
        {1.5f, {2, 2, 0}, 2.5f, 270, 1},
        {2.0f, {2, 4, 0}, 3.0f, 0, 1},
        // Past the end a single play holds the last pose.
        {2.5f, {2, 4, 0}, 3.0f, 0, 1},
    };
    Engine engine;
    // Outside the track's range of 0 to 1, so a clip that never wrote its opacity would show.
    float opacity = -1;
    GameObject& overlay = engine.CreateObject("AnimatorImage");
    auto& animation = overlay.AddComponent<LegacyAnimation>();
    animation.clip = MakeClip(AnimationClip::WrapMode::Once, &opacity);

    // The first frame starts it and shows its first pose; each later one moves it on.
    int frames = 0;
    for (const Pose& pose : poses) {
        // The count runs on from pose to pose, with one extra frame for the start: 0.25 seconds
        // needs 2 frames in all, and 2.5 needs 11.
        for (int needed = 1 + static_cast<int>(pose.time / kFrame + 0.5); frames < needed; ++frames)
            engine.Frame(kFrame);
        ExpectPose(overlay, opacity, pose);
    }
    EXPECT_FALSE(animation.IsPlaying());
}

TEST(LegacyAnimationTest, LoopingClipWrapsAndASingleOneStops) {
    struct Case {
        AnimationClip::WrapMode wrap;
        Pose after;
        bool playing;
    };
    // The clip is two seconds long. A loop at 2.5 is back at 0.5, halfway across with a yaw of 90,
    // and at 4.0 it has wrapped to its first pose, while a single play holds its last.
    const Case cases[] = {
        {AnimationClip::WrapMode::Loop, {2.5f, {1, 0, 0}, 1.5f, 90, 1}, true},
        {AnimationClip::WrapMode::Loop, {4.0f, {0, 0, 0}, 1.0f, 0, 0}, true},
        {AnimationClip::WrapMode::Once, {4.0f, {2, 4, 0}, 3.0f, 0, 1}, false},
    };
    for (const Case& c : cases) {
        Engine engine;
        float opacity = -1;
        GameObject& object = engine.CreateObject("Spinner");
        auto& animation = object.AddComponent<LegacyAnimation>();
        animation.clip = MakeClip(c.wrap, &opacity);
        // Starts the clip at time 0; the frames in the loop below then add the time.
        engine.Frame(kFrame);
        for (int i = 0; i < static_cast<int>(c.after.time / kFrame); ++i) engine.Frame(kFrame);
        ExpectPose(object, opacity, c.after);
        EXPECT_EQ(animation.IsPlaying(), c.playing);
    }
}

TEST(LegacyAnimationTest, ClipRunsOnGameTimeAndOnlyWhenAskedOrAutomatic) {
    Engine engine;
    float opacity = -1;
    GameObject& object = engine.CreateObject("Overlay");
    auto& animation = object.AddComponent<LegacyAnimation>();
    animation.playAutomatically = false;
    animation.clip = MakeClip(AnimationClip::WrapMode::Once, &opacity);
    // A position the clip never passes through, so any pose applied before Play would show.
    object.SetLocalPosition({7, 7, 7});
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    EXPECT_FALSE(animation.IsPlaying());
    EXPECT_EQ(object.LocalPosition(), (Vector3{7, 7, 7}));

    animation.Play();
    // Play applies the first pose at once, without waiting for a frame.
    EXPECT_EQ(object.LocalPosition(), Vector3{});
    engine.GetClock().SetScale(0);
    for (int i = 0; i < 4; ++i) engine.Frame(kFrame);
    EXPECT_EQ(animation.ClipTime(), 0);
    engine.GetClock().SetScale(0.5f);
    // Four frames of 0.25 at half speed advance the clip by 0.5 seconds.
    for (int i = 0; i < 4; ++i) engine.Frame(kFrame);
    EXPECT_NEAR(animation.ClipTime(), 0.5f, 1e-4f);

    // Played automatically, it starts over each time its object comes back.
    animation.playAutomatically = true;
    object.SetActive(false);
    object.SetActive(true);
    // The restart happens during activation itself, as no frame runs between SetActive and these
    // checks.
    EXPECT_EQ(animation.ClipTime(), 0);
    EXPECT_EQ(object.LocalPosition(), Vector3{});
}
