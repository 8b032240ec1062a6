/*
 * Registers a new catalogue in Instance unless a live one is there.
 */
#include "audio/AudioClipsSource.h"

#include "state/SharedInstance.h"

namespace game {

void AudioClipsSource::OnCreate() {
    SharedInstanceRule::RegisterIfEmptyElseSurvive(Instance, *this);
}

}  // namespace game
