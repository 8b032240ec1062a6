/*
 * Builds rocket levels from the level table and a layout, checks the objects they consist of and
 * the correction of bad layout values, and then plays levels to a win with a bot. The fixture
 * creates the game manager's selection, the level and the controller, and two frames start the
 * level and its launcher. From then on the bot sets its input before each engine frame, reading
 * planes, planet and launcher from the scene, while the controller counts the kills.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "content/levels/LevelTable.h"
#include "content/levels/RocketLevelBuilder.h"
#include "level/GamePlayHandler.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "state/GameManager.h"
#include "world/planet/EarthRotator.h"
#include "world/rocket/PlaneFlying.h"
#include "world/rocket/RocketLauncher.h"
#include "world/rocket/RocketSystem.h"

// GCC 12 at -O2 reports members of an engaged std::optional as maybe uninitialised here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

using namespace engine;
using namespace game;
using namespace engine;
using content::RocketLevelLayout;

namespace {

constexpr double kFrame = 1.0 / 60;
// Game time between two plane moves. The bot turns a number of steps into an arrival time with it,
// so it has to match the engine's physics step.
constexpr float kPhysicsStep = 0.02f;

// Brings an angle into -180..180 so that the planet turns the shorter way: 270 becomes -90. Both
// end values are left as they are.
float Wrap180(float degrees) {
    while (degrees > 180) degrees -= 360;
    while (degrees < -180) degrees += 360;
    return degrees;
}

// Plays a rocket level as a player would: picks the plane that will soonest pass where the
// line of fire can reach, turns the planet sideways with the "Mouse X" look axis until that
// spot faces the launcher, and presses fire so that the rocket gets there when the plane
// does; it holds the planet still while the rocket flies. It reads the scene; it acts only
// through the look axis and the fire button's operation.
class AimingBot {
  public:
    AimingBot(Engine& engine, GameObject& earth, RocketLauncher& launcher, float rocketSpeed)
        : engine_(engine), earth_(earth), launcher_(launcher), rocketSpeed_(rocketSpeed) {
        // Degrees the planet turns in one frame at an axis value of 1. A horizontalSpeed of 2
        // gives 10, so a turn of 8 degrees needs an axis of 0.8.
        turnPerAxis_ = earth.GetComponent<EarthRotator>()->horizontalSpeed * 250 * 0.02f;
    }

    int shots = 0;

    // Call once before each engine frame. It keeps, drops or makes a plan, then turns towards it
    // or fires, and leaves the result on the look axis for the coming frame.
    void BeforeFrame() {
        const double now = engine_.GetClock().GameTime();
        // The clock's scale turns the real frame into game time: at half speed a frame lasts 1/120
        // game second.
        const float frameGame = static_cast<float>(kFrame) * engine_.GetClock().Scale();
        float axis = 0;
        if (now >= holdUntil_) {
            // A plan is void once its plane is destroyed, or once its moment is more than a frame
            // past, for instance because the planet was not yet lined up. A new one is then sought
            // in the same frame.
            if (plan_ && (!plan_->plane || now > plan_->fireAt + frameGame)) plan_.reset();
            if (!plan_) plan_ = BestPlan(now, frameGame);
            if (plan_) {
                Vector3 world = earth_.Rotation() * plan_->local;
                // The launcher faces the planet's -Z side, which is a heading of 180 degrees. A
                // spot on +X has heading 90 and so needs another 90.
                float turn = Wrap180(180 - std::atan2(world.x, world.z) * kRadToDeg);
                axis = std::clamp(turn, -kMaxTurn, kMaxTurn) / turnPerAxis_;
                // Half a frame of leeway picks the frame nearest to the planned moment. The shot
                // also needs the spot within half a degree and the launcher's latch clear, or the
                // press would be wasted.
                if (now >= plan_->fireAt - frameGame / 2 && std::abs(turn) < 0.5f &&
                    !launcher_.RocketEnabled) {
                    launcher_.CallByName("Attack");
                    ++shots;
                    axis = 0;
                    // No turning until the rocket has arrived, plus one physics step for the hit,
                    // since a turn would carry the plane off the line of fire.
                    holdUntil_ = plan_->fireAt + plan_->flight + kPhysicsStep;
                    plan_.reset();
                }
            }
        }
        // Written on every call, zero included, because an axis keeps its last value and the
        // planet would go on turning.
        engine_.System<InputSystem>().SetAxis("Mouse X", axis);
    }

  private:
    static constexpr float kMaxTurn = 8;  // degrees per frame

    struct Plan {
        Ref<GameObject> plane;
        // Stays valid while the planet turns; BeforeFrame converts it with the current rotation.
        Vector3 local;      // the spot in the planet's own space
        double fireAt = 0;  // game time of the press
        float flight = 0;   // rocket flight, game seconds
    };

    // Asks for a plan per live plane and keeps the one with the earliest press, not the nearest
    // plane. The result is empty when no plane can be reached.
    std::optional<Plan> BestPlan(double now, float frameGame) const {
        std::optional<Plan> best;
        for (GameObject* plane : engine_.ActiveWithTag("Plane")) {
            std::optional<Plan> plan = PlanFor(*plane, now, frameGame);
            if (plan && (!best || plan->fireAt < best->fireAt)) best = plan;
        }
        return best;
    }

    // The plane's steps ahead, as PlaneFlying takes them, in the planet's own space: the first
    // that the line of fire can reach once the planet has turned it to face the launcher.
    std::optional<Plan> PlanFor(GameObject& plane, double now, float frameGame) const {
        auto* flight = plane.GetComponent<PlaneFlying>();
        Vector3 origin = launcher_.RocketPos->Position();
        Vector3 direction = launcher_.Owner().Forward();
        Vector3 centre = earth_.Position();
        // The latch holds for half a game second after a shot. How much of it has passed is not
        // looked up, so the full time is assumed.
        float cooldown = launcher_.RocketEnabled ? 0.5f : 0;

        // Planes ride on the planet, so in its space their path does not depend on how far it is
        // turned.
        Vector3 at = earth_.InverseTransformPoint(plane.Position());
        int target = flight->CurrentTar;
        const int count = static_cast<int>(flight->TargetPos.size());
        // Looks up to 1499 steps ahead, just under 30 game seconds.
        for (int step = 1; step < 1500; ++step) {
            Vector3 goal = earth_.InverseTransformPoint(flight->TargetPos[target]->Position());
            at = MoveTowards(at, goal, flight->Speed);
            if (Distance(at, goal) < 0.5f) target = (target + 1) % count;

            // Turning about the vertical axis changes neither the height nor the distance from
            // that axis. A plane at (3, 2, 4) is 5 from the axis, so it faces the launcher at (0,
            // 2, -5) from the centre.
            float across = std::sqrt(at.x * at.x + at.z * at.z);
            Vector3 faced = centre + Vector3{0, at.y, -across};
            // The distance along the line of fire to its closest point to that spot. A spot more
            // than 0.3 off the line cannot be hit at any moment, so the step is skipped.
            float along = Dot(faced - origin, direction);
            if (Distance(origin + direction * along, faced) > 0.3f) continue;

            Vector3 world = earth_.Rotation() * at;
            float turn = Wrap180(180 - std::atan2(world.x, world.z) * kRadToDeg);
            // Whole frames at full turn speed plus one spare: 90 degrees at 8 per frame takes 12
            // frames, so 13 are allowed.
            float turnTime = (std::ceil(std::abs(turn) / kMaxTurn) + 1) * frameGame;
            float flightTime = along / rocketSpeed_;
            // The rocket must leave its flight time before the plane arrives: step 100 is 2 s
            // ahead, so a flight of 0.5 s means firing in 1.5 s.
            float fireIn = static_cast<float>(step) * kPhysicsStep - flightTime;
            // Too soon to turn or reload; a later step of the loop may still do.
            if (fireIn < std::max(turnTime, cooldown)) continue;
            return Plan{Ref<GameObject>(plane), at, now + fireIn, flightTime};
        }
        return std::nullopt;
    }

    Engine& engine_;
    GameObject& earth_;
    RocketLauncher& launcher_;
    float rocketSpeed_;
    float turnPerAxis_ = 1;
    std::optional<Plan> plan_;
    double holdUntil_ = 0;
};

class RocketLevelTest : public ::testing::Test {
  protected:
    // The gameplay scene's part that a rocket level needs: the game manager's selection and the
    // level controller with the level built.
    void Build(int level, const RocketLevelLayout& layout) {
        engine.System<InputSystem>();
        auto& manager = engine.CreateObject("GameManager").AddComponent<GameManager>();
        manager.SelectedMode = 2;
        manager.SelectedLevel = level;
        rig = content::BuildRocketLevel(engine, level, layout);
        // Level numbers start at 1 and table rows at 0. at() throws for a level outside the table.
        const content::LevelRow& row = content::Levels().Levels.at(static_cast<size_t>(level - 1));
        LevelSetting setting;
        setting.Time = row.RocketTime;
        setting.Planet = rig.Planet;
        setting.Player = rig.Player;
        setting.EnemiesToKill = row.EnemiesToKill;
        controller = &engine.CreateObject("GamePlayHandler").AddComponent<GamePlayHandler>();
        // The controller's lists are zero-based too: mode 2 is entry 1 and level n is entry n - 1.
        // The other entries stay at their defaults.
        controller->GameModes.resize(2);
        controller->GameModes[1].GameLevel.resize(9);
        controller->GameModes[1].GameLevel[static_cast<size_t>(level - 1)] = setting;
    }

    Engine engine;
    content::LevelRig rig;
    GamePlayHandler* controller = nullptr;
};

TEST_F(RocketLevelTest, TheLevelIsBuiltInactiveWithItsPlanesLauncherAndRocketTemplate) {
    RocketLevelLayout layout = content::DefaultRocketLevelLayout(4);
    Build(4, layout);
    ASSERT_TRUE(rig.Planet && rig.Player);
    EXPECT_EQ(rig.Planet->Name(), "Mode2Level4Planet");
    EXPECT_EQ(rig.Player->Name(), "Mode2Level4Player");
    // Planet and player wait inactive until the controller starts the level, as the play test
    // checks after its first frames.
    EXPECT_FALSE(rig.Planet->ActiveSelf());
    EXPECT_FALSE(rig.Player->ActiveSelf());

    GameObject* eye = rig.Player->Child(0);
    ASSERT_NE(eye, nullptr);
    EXPECT_TRUE(eye->CompareTag("MainCamera"));
    EXPECT_NE(eye->GetComponent<Camera>(), nullptr);
    GameObject* launcher = rig.Player->FindChild("Main Camera/RocketLauncher");
    ASSERT_NE(launcher, nullptr);
    auto* gun = launcher->GetComponent<RocketLauncher>();
    ASSERT_NE(gun, nullptr);
    // The bot fires through this registered name, so the level cannot be played without it.
    EXPECT_TRUE(gun->Calls()->Has("Attack"));

    GameObject* earth = rig.Planet->FindChild("Earth");
    ASSERT_NE(earth, nullptr);
    int planes = 0;
    for (int n = 1; n <= layout.PlaneCount; ++n) {
        GameObject* plane =
            earth->FindChild("Loop" + std::to_string(n) + "/Plane" + std::to_string(n));
        ASSERT_NE(plane, nullptr) << n;
        EXPECT_TRUE(plane->CompareTag("Plane"));
        EXPECT_EQ(plane->GetComponent<PlaneFlying>()->TargetPos.size(),
                  static_cast<size_t>(layout.LoopPoints));
        ++planes;
    }
    EXPECT_EQ(planes, layout.PlaneCount);

    GameObject* rocket = engine.GetTemplates().Create(content::kRocketTemplate, {}, {});
    ASSERT_NE(rocket, nullptr);
    EXPECT_NE(rocket->GetComponent<Rigidbody>(), nullptr);
    auto* impact = rocket->GetComponent<RocketSystem>();
    ASSERT_NE(impact, nullptr);
    // The rocket holds its effects as template names, so an unregistered name would show up only
    // on impact.
    EXPECT_TRUE(engine.GetTemplates().Has(impact->PlaneParticle.name));
    EXPECT_TRUE(engine.GetTemplates().Has(impact->HitParticles.name));
    ASSERT_NE(rocket->Child(0), nullptr);
    EXPECT_NE(rocket->Child(0)->GetComponent<ParticleSystem>(), nullptr);  // the trail
}

TEST_F(RocketLevelTest, ALayoutOutOfRangeIsCorrectedWithWarnings) {
    LogCapture log;
    RocketLevelLayout layout;
    // Five bad values give four warnings, because the two heights are judged as a pair.
    layout.PlaneCount = -3;
    layout.MinHeight = 6;
    layout.MaxHeight = 2;
    layout.LoopPoints = 1;
    layout.MinSpeed = 0;
    Build(1, layout);
    EXPECT_EQ(log.Count(LogLevel::Warning, "rocket level 1: PlaneCount -3 is out of range"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "MinHeight is above MaxHeight"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "LoopPoints"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "MinSpeed"), 1);
    // Loop1 without a Loop2 shows that the count of -3 was raised to 1.
    EXPECT_NE(rig.Planet->FindChild("Earth/Loop1/Plane1"), nullptr);
    EXPECT_EQ(rig.Planet->FindChild("Earth/Loop2"), nullptr);
}

class RocketLevelPlay : public RocketLevelTest, public ::testing::WithParamInterface<int> {};

TEST_P(RocketLevelPlay, AimingAndFiringWinsTheLevelWithinItsTime) {
    const int level = GetParam();
    const RocketLevelLayout layout = content::DefaultRocketLevelLayout(level);
    Build(level, layout);
    const content::LevelRow& row = content::Levels().Levels.at(static_cast<size_t>(level - 1));
    ASSERT_GE(layout.PlaneCount, row.EnemiesToKill);
    // The number of kills must rise from level to level. Level 1 has no level before it and is
    // compared with 0.
    ASSERT_GT(
        row.EnemiesToKill,
        level == 1 ? 0 : content::Levels().Levels[static_cast<size_t>(level - 2)].EnemiesToKill);

    engine.Frame(kFrame);  // level start
    engine.Frame(kFrame);  // the launcher starts
    ASSERT_TRUE(rig.Player->ActiveInHierarchy());
    GameObject& earth = *rig.Planet->FindChild("Earth");
    auto& launcher =
        *rig.Player->FindChild("Main Camera/RocketLauncher")->GetComponent<RocketLauncher>();
    AimingBot bot(engine, earth, launcher, layout.RocketSpeed);

    const double start = engine.GetClock().GameTime();
    // The limit is in game time, which the launcher slows to half speed, so 30 game seconds take
    // 3600 frames of 1/60 s.
    while (controller->DeadEnemies < row.EnemiesToKill &&
           engine.GetClock().GameTime() - start < row.RocketTime) {
        bot.BeforeFrame();
        engine.Frame(kFrame);
    }
    double used = engine.GetClock().GameTime() - start;
    EXPECT_GE(controller->DeadEnemies, row.EnemiesToKill)
        << "shots " << bot.shots << " in " << used << " of " << row.RocketTime << " s";
    std::printf("level %d: %d planes down with %d shots in %.1f of %.0f game seconds\n", level,
                controller->DeadEnemies, bot.shots, used, row.RocketTime);
}

// Levels 4 and 8 are played on foot.
INSTANTIATE_TEST_SUITE_P(EveryPlanetLevel, RocketLevelPlay, ::testing::Values(1, 2, 3, 5, 6, 7, 9));

}  // namespace
