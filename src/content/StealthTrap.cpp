/*
 * Springs a trap once: the jaws swing shut, and the linked creature is put through its death calls
 * and tipped over. Spring does all the work and is reachable by name through Calls, while
 * SpringIfAimed guards it with a test of the aimed object; both rely on the Sprung flag.
 */
#include "content/StealthTrap.h"

#include "platform/tween/tween.h"

namespace content {

namespace {
constexpr float kSnapSeconds = 0.15f;
constexpr float kJawShut = 80;  // degrees each jaw turns up about its hinge
constexpr float kFallSeconds = 0.6f;
}  // namespace

void StealthTrap::Spring() {
    if (Sprung) return;
    // Set before anything else runs, so a call made while the trap is springing returns at once.
    Sprung = true;
    // The first jaw turns by -80 degrees and the others by +80, so a pair closes towards each
    // other. Empty references are skipped.
    for (size_t i = 0; i < Jaws.size(); ++i)
        if (engine::GameObject* jaw = Jaws[i].Get())
            engine::Tween::RotateLocal(*this, *jaw, {i == 0 ? -kJawShut : kJawShut, 0, 0},
                                       kSnapSeconds);
    game::EnemyScript* clown = Clown.Get();
    // With no creature linked the trap still shuts and stays spent.
    if (!clown) return;
    clown->DeadPlayer();
    clown->ClownDie();
    // The figure (the creature's first child) falls on its back.
    if (engine::GameObject* figure = clown->Owner().Child(0))
        engine::Tween::RotateLocal(*this, *figure, {-90, 0, 0}, kFallSeconds);
}

bool StealthTrap::SpringIfAimed(const engine::GameObject* aimed) {
    // A null `aimed` cannot equal the owner's address, so aiming at nothing gives false.
    if (Sprung || aimed != &Owner()) return false;
    Spring();
    return true;
}

const engine::CallTable* StealthTrap::Calls() const {
    // One table serves all traps and is built on the first call. The string is what bindings look
    // up, so it has to stay "Spring" even if the method is renamed.
    static const engine::CallTable table =
        engine::CallTable::Of<StealthTrap>({{"Spring", &StealthTrap::Spring}});
    return &table;
}

}  // namespace content
