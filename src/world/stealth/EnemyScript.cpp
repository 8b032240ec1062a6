/*
 * Runs a creature as a small state machine driven by its distance to the player. OnFrame picks the
 * state, speed and animation; while patrolling it also steers from point to point, but while
 * chasing the steering is left to the repeating SetDestination, which acts only in the Chasing
 * state. Catch and OnCollision are two separate ways to fail the level, and DeactivateAll and
 * ClownDie are two ways to win it. All outcomes go through the HUD, and without one no outcome is
 * reported.
 */
#include "world/stealth/EnemyScript.h"

#include <limits>

#include "audio/PlayEffect.h"
#include "level/GamePlayHandler.h"
#include "level/UIManager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collision.h"
#include "state/SharedInstance.h"

namespace game {

using namespace engine;

namespace {

constexpr float kChaseRadius = 20;
constexpr float kCatchRadius = 3;
constexpr float kWaypointReach = 0.6f;
constexpr float kPatrolSpeed = 3.1f;
constexpr float kChaseSpeed = 4.2f;
constexpr float kCatchTimeScale = 0.5f;
constexpr float kFirstDestinationRefresh = 0.3f;
constexpr float kEndCameraWait = 4.2f;           // real seconds
constexpr float kContactWait = 2;                // game seconds
constexpr float kWinWaitAfterDeactivate = 1.5f;  // real seconds
constexpr float kWinWaitAfterClownDie = 2;       // game seconds

UIManager* Hud() {
    return UIManager::Instance.Get();
}

}  // namespace

void EnemyScript::OnCreate() {
    SharedInstanceRule::FirstLiveOneWins(Instance, *this);
}

void EnemyScript::OnStart() {
    waypoints.clear();
    for (GameObject* point : FindGameObjectsWithTag("Way")) waypoints.emplace_back(point);
    anim = Ref<Animator>(Owner().GetComponent<Animator>());
    agent = Ref<NavMeshAgent>(Owner().GetComponent<NavMeshAgent>());
    // A period of zero or less cannot space out the repeating call, so one second stands in for
    // it; decisionDelay itself is left as it was.
    float period = decisionDelay;
    if (period <= 0) {
        Log::Warning("EnemyScript on '" + Owner().Path() +
                     "': decisionDelay must be positive; refreshing every second");
        period = 1;
    }
    InvokeRepeating("SetDestination", kFirstDestinationRefresh, period);
    // Gives the agent a destination before the first decision step; the index is checked because
    // it is a public field and the list has just been rebuilt.
    if (currentState == EnemyStates::Patrolling && !waypoints.empty()) {
        if (currentWaypoint < 0 || currentWaypoint >= static_cast<int32_t>(waypoints.size()))
            currentWaypoint = 0;
        if (GameObject* point = waypoints[static_cast<size_t>(currentWaypoint)].Get())
            HeadFor(*point);
    }
}

void EnemyScript::OnFrame() {
    if (!EnemyAlive) return;
    Log::Info("Enemy aLIVE");
    // Without patrol points the creature neither chases nor catches, since this returns before the
    // distance is looked at.
    if (waypoints.empty()) {
        Log::Info("Player Have no WayPoints");
        Trigger("idle");
        currentState = EnemyStates::Idle;
        return;
    }
    // A missing player counts as infinitely far and so leads to patrolling. Once PlayerCaptured is
    // set, this branch is closed whatever the distance.
    if (PlayerDistance() > kChaseRadius && !PlayerCaptured) {
        SetSpeed(kPatrolSpeed);
        Trigger("walk");
        currentState = EnemyStates::Patrolling;
        RearmCry();
    } else {
        // At 12 units the creature chases, and at exactly 3 it catches. After a catch
        // PlayerCaptured leads here on the following frames, so the state goes from Catch back to
        // Chasing.
        if (PlayerDistance() > kCatchRadius || PlayerCaptured) {
            currentState = EnemyStates::Chasing;
            Trigger("run");
            SetSpeed(kChaseSpeed);
            if (soundCheck) {
                soundCheck = false;
                ndCheck = true;
                PlayEffect(&AudioClipsSource::Wailer);
            }
        } else if (!UpdateCheck) {
            Catch();
        }
        // Chasing and a completed catch have both left Patrolling by now. Only a catch refused
        // because the level is decided can leave that state in place, and then the patrol goes on.
        if (currentState != EnemyStates::Patrolling) return;
    }
    WaypointStep();
}

void EnemyScript::WaypointStep() {
    const auto count = static_cast<int32_t>(waypoints.size());
    if (currentWaypoint < 0 || currentWaypoint >= count) currentWaypoint = 0;
    GameObject* point = waypoints[static_cast<size_t>(currentWaypoint)].Get();
    // A point destroyed since the start counts as passed, so the loop goes on over the rest.
    if (!point || Distance(Owner().Position(), point->Position()) <= kWaypointReach) {
        if (point) Log::Info("current WayPoint up");
        // With 4 points the index runs 0, 1, 2, 3 and back to 0. The new point is read at once, so
        // the agent turns to it in the same frame; if that one is gone too, the next frame passes
        // it.
        currentWaypoint = currentWaypoint + 1 >= count ? 0 : currentWaypoint + 1;
        point = waypoints[static_cast<size_t>(currentWaypoint)].Get();
    }
    if (point) HeadFor(*point);
}

void EnemyScript::Catch() {
    // Leaving before any change means a decided level keeps its time scale, its HUD and its
    // camera.
    if (UIManager::LevelDecided()) return;
    RearmCry();
    Time::SetScale(kCatchTimeScale);
    if (GamePlayHandler* level = GamePlayHandler::SharedInstance.Get())
        if (GameObject* hud = level->HudRoot()) hud->SetActive(false);
    UpdateCheck = true;
    PlayerCaptured = true;
    Trigger("attack");
    Log::Info("Catched");
    currentState = EnemyStates::Catch;
    if (GameObject* camera = DeadCamera.Get()) camera->SetActive(true);
    // The wait is in real seconds because time has just been slowed: at half speed 4.2 real
    // seconds are only 2.1 game seconds.
    if (UIManager* hud = Hud()) hud->FailLevel(CatchReason, OutcomeWait::Real(kEndCameraWait));
}

// The two flags hand over to each other: playing the cry clears soundCheck and sets ndCheck, and
// this reverses it. So the cry sounds once per chase and is armed again by a return to patrol or
// by a catch.
void EnemyScript::RearmCry() {
    if (ndCheck) {
        soundCheck = true;
        ndCheck = false;
    }
}

void EnemyScript::SetDestination() {
    if (currentState != EnemyStates::Chasing) return;
    NavMeshAgent* walker = agent.Get();
    GameObject* player = objectToChase.Get();
    if (walker && player) walker->SetDestination(player->Position());
}

// Clearing EnemyAlive stops the decision step but not the repeating SetDestination, which may
// still refresh the destination if the state was Chasing; the zero speed is what holds the
// creature in place. The level's outcome is not touched here.
void EnemyScript::DeadPlayer() {
    Trigger("dead");
    EnemyAlive = false;
    SetSpeed(0);
    PlayEffect(&AudioClipsSource::PlayerDead);
}

void EnemyScript::DeactivateAll() {
    EnemyAlive = false;
    SetSpeed(0);
    if (UIManager* hud = Hud()) hud->CompleteLevel(OutcomeWait::Real(kWinWaitAfterDeactivate));
}

// Reports only the win. A caller that wants the creature stopped as well calls DeadPlayer first,
// as StealthTrap does.
void EnemyScript::ClownDie() {
    if (UIManager* hud = Hud()) hud->CompleteLevel(OutcomeWait::Game(kWinWaitAfterClownDie));
}

void EnemyScript::Attack() {
    Trigger("attack");
}

void EnemyScript::OnCollision(const Collision& collision) {
    GameObject* other = collision.object.Get();
    if (!other || !other->CompareTag("Player") || UIManager::LevelDecided()) return;
    Log::Info("pakra gaya");
    if (GameObject* player = objectToChase.Get()) {
        // The player's first child goes off before the second comes on, so the child order of the
        // player object matters here.
        if (GameObject* view = player->Child(0)) view->SetActive(false);
        // The first child's hooks may have changed the player's children.
        if (GameObject* caught = objectToChase ? objectToChase->Child(1) : nullptr)
            caught->SetActive(true);
    }
    if (UIManager* hud = Hud()) hud->FailLevel(CatchReason, OutcomeWait::Game(kContactWait));
}

float EnemyScript::PlayerDistance() const {
    const GameObject* player = objectToChase.Get();
    // Infinity is greater than every radius, so the comparisons in OnFrame need no separate case
    // for a missing player.
    if (!player) return std::numeric_limits<float>::infinity();
    return Distance(Owner().Position(), player->Position());
}

void EnemyScript::Trigger(const char* name) {
    if (Animator* animator = anim.Get()) animator->SetTrigger(name);
}

void EnemyScript::SetSpeed(float speed) {
    if (NavMeshAgent* walker = agent.Get()) walker->speed = speed;
}

void EnemyScript::HeadFor(const GameObject& point) {
    if (NavMeshAgent* walker = agent.Get()) walker->SetDestination(point.Position());
}

const CallTable* EnemyScript::Calls() const {
    static const CallTable table = CallTable::Of<EnemyScript>({
        {"SetDestination", &EnemyScript::SetDestination},
        {"DeadPlayer", &EnemyScript::DeadPlayer},
        {"DeactivateAll", &EnemyScript::DeactivateAll},
        {"ClownDie", &EnemyScript::ClownDie},
        {"Attack", &EnemyScript::Attack},
        {"FadeIIn", &EnemyScript::FadeIIn},
        {"FadeOOut", &EnemyScript::FadeOOut},
    });
    return &table;
}

}  // namespace game
