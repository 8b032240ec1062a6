/*
 * Drives the Animator as a state machine fed by named triggers, and checks the motions that a
 * state lays on an object while it runs. A trigger whose transition fits the current state is
 * taken at once; any other stays set and is tried again in later frames. A motion is an offset on
 * top of the target's own pose and is removed when the state ends or the animator is disabled.
 * Every test builds its own Engine and steps it with fixed frame times, so state times and poses
 * can be worked out by hand.
 */
#include "platform/animation/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"

using namespace engine;

namespace {

Animator& AddCreatureAnimator(Engine& engine) {
    auto& animator = engine.CreateObject("Creature").AddComponent<Animator>();
    animator.entryState = "Idle";
    // Each row is a trigger, the state it leads to and the state it must start from. An empty last
    // entry allows any state, which is how dead works from Attack.
    animator.transitions = {
        {"walk", "Walk", ""},
        {"run", "Run", ""},
        {"attack", "Attack", "Run"},
        {"dead", "Dead", ""},
    };
    return animator;
}

}  // namespace

TEST(AnimatorTest, TriggersMoveThroughTheDesignersTable) {
    enum class Do { Set, Reset, Frame };
    struct Step {
        Do action;
        const char* trigger;
        const char* state;
        // Whether the trigger is still set after the action: one that was taken is used up, and
        // one that found no fitting transition stays.
        bool stillSet;
        // The trigger set most recently, not the one taken most recently. When the waiting attack
        // is taken in a frame, this stays "run".
        const char* last;
    };
    // One animator goes through all the rows, so each row starts from the state and the waiting
    // triggers the earlier ones left behind.
    const Step steps[] = {
        {Do::Frame, "", "Idle", false, ""},
        {Do::Set, "walk", "Walk", false, "walk"},
        // Only from Run: it waits, set, while the creature walks.
        {Do::Set, "attack", "Walk", true, "attack"},
        {Do::Frame, "attack", "Walk", true, "attack"},
        {Do::Set, "run", "Run", false, "run"},
        // The waiting trigger is taken on the next look.
        {Do::Frame, "attack", "Attack", false, "run"},
        {Do::Set, "nobody-listens", "Attack", true, "nobody-listens"},
        {Do::Reset, "nobody-listens", "Attack", false, "nobody-listens"},
        {Do::Set, "dead", "Dead", false, "dead"},
        {Do::Reset, "attack", "Dead", false, "dead"},
    };
    Engine engine;
    Animator& animator = AddCreatureAnimator(engine);
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.trigger) + " -> " + step.state);
        switch (step.action) {
            case Do::Set:
                animator.SetTrigger(step.trigger);
                break;
            case Do::Reset:
                animator.ResetTrigger(step.trigger);
                break;
            case Do::Frame:
                engine.Frame(0.1);
                break;
        }
        EXPECT_EQ(animator.CurrentState(), step.state);
        EXPECT_EQ(animator.IsTriggerSet(step.trigger), step.stillSet);
        EXPECT_EQ(animator.LastTrigger(), step.last);
    }
}

TEST(AnimatorTest, SettingTheCurrentStatesTriggerKeepsItRunningAndPlayRestartsIt) {
    Engine engine;
    Animator& animator = AddCreatureAnimator(engine);
    animator.SetTrigger("walk");
    // Ten frames of 0.1 add up to a state time of 1.0. If setting the trigger again restarted
    // Walk, it would end near 0.1.
    for (int i = 0; i < 10; ++i) {
        animator.SetTrigger("walk");
        engine.Frame(0.1);
    }
    EXPECT_EQ(animator.CurrentState(), "Walk");
    EXPECT_NEAR(animator.StateTime(), 1.0f, 1e-4f);
    animator.Play("Walk");
    EXPECT_EQ(animator.StateTime(), 0);
    // Play goes straight to the named state, even one that the transition table does not hold.
    animator.Play("Somewhere");
    EXPECT_EQ(animator.CurrentState(), "Somewhere");
}

TEST(AnimatorTest, StateMotionMovesItsTargetAndLeavesWithTheState) {
    struct Case {
        StateMotion motion;
        float at;
        Vector3 position;
        float yaw;
    };
    // The last two numbers of a motion are its size and its cycles per second. A bob of 0.5 at one
    // cycle a second is at its top after 0.25 seconds, 1 + 0.5 = 1.5, and at its bottom after
    // 0.75. The rock at 0.25 cycles reaches its full 20 degrees after one second, and the spin
    // turns 90 degrees in a second.
    const Case cases[] = {
        {{"Walk", StateMotion::Kind::Bob, {0, 1, 0}, 0.5f, 1.0f}, 0.25f, {0, 1.5f, 0}, 0},
        {{"Walk", StateMotion::Kind::Bob, {0, 1, 0}, 0.5f, 1.0f}, 0.75f, {0, 0.5f, 0}, 0},
        {{"Walk", StateMotion::Kind::Rock, {0, 1, 0}, 20.0f, 0.25f}, 1.0f, {0, 1, 0}, 20},
        {{"Walk", StateMotion::Kind::Spin, {0, 1, 0}, 90.0f, 0.0f}, 1.0f, {0, 1, 0}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        Engine engine;
        Animator& animator = AddCreatureAnimator(engine);
        GameObject& model = engine.CreateObject("Model", &animator.Owner());
        // A rest position away from the origin shows that the bob is added to it and does not
        // replace it.
        model.SetLocalPosition({0, 1, 0});
        animator.motionTarget = model;
        animator.motions = {c.motion};
        animator.SetTrigger("walk");
        // Adding 0.5 rounds to the nearest whole frame, so float error in 0.25 / 0.05 cannot cut 5
        // down to 4.
        int frames = static_cast<int>(c.at / 0.05f + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Frame(0.05);
        EXPECT_TRUE(NearlyEqual(model.LocalPosition(), c.position, 1e-4f));
        EXPECT_NEAR(DeltaAngle(0, model.LocalEulerAngles().y), c.yaw, 0.01f);
        // The owner itself is left to whatever moves it.
        EXPECT_EQ(animator.Owner().Position(), Vector3{});

        // Run has no motion, so leaving Walk must put the model back in its rest pose at once,
        // without a frame in between.
        animator.SetTrigger("run");
        EXPECT_TRUE(NearlyEqual(model.LocalPosition(), {0, 1, 0}, 1e-4f));
        EXPECT_NEAR(Angle(model.LocalRotation(), Quaternion::Identity()), 0, 0.01f);
    }
}

TEST(AnimatorTest, MotionAddsToMovesMadeByOtherCode) {
    Engine engine;
    Animator& animator = AddCreatureAnimator(engine);
    // No motion target is set here, so the bob moves the owner itself.
    animator.motions = {{"Walk", StateMotion::Kind::Bob, {0, 1, 0}, 1.0f, 1.0f}};
    animator.SetTrigger("walk");
    GameObject& creature = animator.Owner();
    for (int i = 0; i < 5; ++i) {
        // Moves the object between frames while last frame's offset is still on it. The animator
        // must swap that offset for the new one: piling them up would push y past 1, and restoring
        // a stored position would lose the steps.
        creature.SetLocalPosition(creature.LocalPosition() + Vector3{1, 0, 0});
        engine.Frame(0.05);
    }
    // Five steps sideways, and the bob at a quarter period on top.
    EXPECT_TRUE(NearlyEqual(creature.LocalPosition(), {5, 1, 0}, 1e-4f));
    // Disabling takes off the bob alone; the five steps sideways stay.
    animator.SetEnabled(false);
    EXPECT_TRUE(NearlyEqual(creature.LocalPosition(), {5, 0, 0}, 1e-4f));
}
