/*
 * Fills the information panel's contents in step by step when it opens, and empties them when it
 * closes. The main menu pops the body in and then calls the opening; closing is done here, the
 * panel root included.
 */
#include "frontend/InfoPannelHandler.h"

#include "panels/PopChain.h"
#include "platform/core/game_object.h"

namespace game {

using namespace engine;

using Kind = PopStep::Kind;

void InfoPannelHandler::InfoPannelOpening() {
    // InfoPannelClose leaves CompanyLogo's own scale alone, so on a later opening this first step
    // is a pause before the fills.
    panel::PopChain(*this,
                    {
                        {CompanyLogo, Kind::Scale, 1.3f, 0.25f, Ease::OutBounce, TweenClock::Game},
                        {FaceBookBtn, Kind::Fill, 1, 0.2f, Ease::OutQuad, TweenClock::Game},
                        {YoutubeBtn, Kind::Fill, 1, 0.2f, Ease::OutQuad, TweenClock::Game},
                        {TwitterBtn, Kind::Fill, 1, 0.2f, Ease::OutQuad, TweenClock::Game},
                    },
                    [&h = *this] { panel::SetActive(h.BackBtn, true); });
}

void InfoPannelHandler::InfoPannelClose() {
    PopScale(*this, SharePanel, 0, 0.5f, Ease::InOutBack, TweenClock::Game, [&h = *this] {
        // SharePanel is the body, so the root is its parent. If either is missing, the steps below
        // still run.
        if (GameObject* body = h.SharePanel.Get())
            if (GameObject* root = body->Parent()) root->SetActive(false);
        // The images must be empty again for the next opening, whose fills run to 1 and would show
        // nothing on full images.
        PopFill(h, h.FaceBookBtn, 0, 0.1f, Ease::OutQuad, TweenClock::Game);
        PopFill(h, h.YoutubeBtn, 0, 0.1f, Ease::OutQuad, TweenClock::Game);
        PopFill(h, h.TwitterBtn, 0, 0.1f, Ease::OutQuad, TweenClock::Game);
        panel::SetActive(h.BackBtn, false);
    });
}

const CallTable* InfoPannelHandler::Calls() const {
    static const CallTable table = CallTable::Of<InfoPannelHandler>({
        {"InfoPannelOpening", &InfoPannelHandler::InfoPannelOpening},
        {"InfoPannelClose", &InfoPannelHandler::InfoPannelClose},
    });
    return &table;
}

}  // namespace game
