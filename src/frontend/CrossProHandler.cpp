/*
 * Shows the parts of a promotion tile together, from a sequence that starts with the component and
 * waits in real time, whatever the time scale.
 */
#include "frontend/CrossProHandler.h"

#include "panels/PopChain.h"

namespace game {

using namespace engine;

void CrossProHandler::OnStart() {
    StartSequence(Reveal());
}

Sequence CrossProHandler::Reveal() {
    co_await RealSeconds(4.5f);
    panel::SetActive(IconImage, true);
    panel::SetActive(PlayButton, true);
    panel::SetActive(ADBtn, true);
    panel::SetActive(Text, true);
}

}  // namespace game
