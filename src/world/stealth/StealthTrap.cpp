/*
 * Springs a trap and settles the result at that moment: the creature is either on the plate and
 * dies, or the trap is set again after a wait. Sprung blocks a second springing, and Caught blocks
 * Rearm for good.
 */
#include "world/stealth/StealthTrap.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/tween/tween.h"

namespace game {

namespace {
constexpr float kSnapSeconds = 0.15f;
constexpr float kOpenSeconds = 0.5f;
constexpr float kJawShut = 80;  // degrees each jaw turns up about its hinge
constexpr float kFallSeconds = 0.6f;

engine::Sequence RearmLater(engine::Ref<StealthTrap> trap, float seconds) {
    co_await engine::Seconds(seconds);
    // The handle is looked up only after the wait, so a trap destroyed meanwhile is left alone.
    if (StealthTrap* t = trap.Get()) t->Rearm();
}
}  // namespace

// The first jaw turns by -shut and the others by +shut, so 80 closes them against each other and 0
// opens them, more slowly.
void StealthTrap::TurnJaws(float shut) {
    for (size_t i = 0; i < Jaws.size(); ++i)
        if (engine::GameObject* jaw = Jaws[i].Get())
            engine::Tween::RotateLocal(*this, *jaw, {i == 0 ? -shut : shut, 0, 0},
                                       shut > 0 ? kSnapSeconds : kOpenSeconds);
}

bool StealthTrap::ClownOnPlate() const {
    const game::EnemyScript* clown = Clown.Get();
    if (!clown) return false;
    engine::Vector3 feet = clown->Owner().Position(), middle = Owner().Position();
    // The plate is a square along the world axes and height is ignored: with PlateHalf 1, an
    // offset of 0.9 on both axes counts.
    return std::fabs(feet.x - middle.x) <= PlateHalf && std::fabs(feet.z - middle.z) <= PlateHalf;
}

void StealthTrap::Spring() {
    if (Sprung) return;
    Sprung = true;
    TurnJaws(kJawShut);
    game::EnemyScript* clown = Clown.Get();
    if (!clown || !ClownOnPlate()) {
        engine::Log::Info("Trap sprung on nothing");
        StartSequence(RearmLater(engine::Ref<StealthTrap>(*this), RearmSeconds));
        return;
    }
    Caught = true;
    engine::Log::Info("Trap sprung on the clown");
    // DeadPlayer stops the creature and ClownDie wins the level; the second alone would leave it
    // hunting.
    clown->DeadPlayer();
    clown->ClownDie();
    // The figure (the creature's first child) falls on its back.
    if (engine::GameObject* figure = clown->Owner().Child(0))
        engine::Tween::RotateLocal(*this, *figure, {-90, 0, 0}, kFallSeconds);
}

void StealthTrap::Rearm() {
    if (Caught || !Sprung) return;
    Sprung = false;
    TurnJaws(0);
    engine::Log::Info("Trap set again");
}

bool StealthTrap::SpringIfAimed(const engine::GameObject* aimed) {
    if (Sprung || !aimed || (aimed != &Owner() && aimed != Lever.Get())) return false;
    Spring();
    return true;
}

const engine::CallTable* StealthTrap::Calls() const {
    static const engine::CallTable table =
        engine::CallTable::Of<StealthTrap>({{"Spring", &StealthTrap::Spring}});
    return &table;
}

}  // namespace game
