/*
 * Hides its own object and then plays the grab effect; Picked is a switch that is read here but
 * not written.
 */
#include "world/foot/PicableScript.h"

#include "audio/PlayEffect.h"
#include "platform/core/game_object.h"

namespace game {

using namespace engine;

void PicableScript::PickUpDrowUp() {
    if (Picked) return;
    Owner().SetActive(false);
    PlayEffect(&AudioClipsSource::grab);
}

const CallTable* PicableScript::Calls() const {
    static const CallTable table =
        CallTable::Of<PicableScript>({{"PickUpDrowUp", &PicableScript::PickUpDrowUp}});
    return &table;
}

}  // namespace game
