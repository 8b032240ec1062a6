#include "frontend/PausePannelHandler.h"

#include "ads/AdRequests.h"
#include "level/GamePlayHandler.h"
#include "level/UIManager.h"
#include "panels/PopChain.h"
#include "platform/core/clock.h"
#include "platform/core/game_object.h"

namespace game {

using namespace engine;

using Kind = PopStep::Kind;

void PausePannelHandler::OnPausePannelOpen() {
    panel::PopChain(*this,
                    {
                        {MainMenu, Kind::Scale, 0.8f, 0.25f, Ease::OutBounce, TweenClock::Real},
                        {Restart, Kind::Scale, 0.8f, 0.25f, Ease::OutBounce, TweenClock::Real},
                        {Resume, Kind::Scale, 0.8f, 0.25f, Ease::OutBounce, TweenClock::Real},
                    },
                    [&h = *this] { h.PauseIfStillOpen(); });
}

void PausePannelHandler::OnPausePannelClose() {
    ++closingChains_;
    panel::PopChain(*this,
                    {
                        {Resume, Kind::Scale, 0, 0.1f, Ease::OutBounce, TweenClock::Real},
                        {Restart, Kind::Scale, 0, 0.1f, Ease::OutBounce, TweenClock::Real},
                        {MainMenu, Kind::Scale, 0, 0.1f, Ease::OutBounce, TweenClock::Real},
                        {Ref<GameObject>(PanelBody(PanelRoot())), Kind::Scale, 0, 0.25f,
                         Ease::OutQuad, TweenClock::Real},
                    },
                    [&h = *this] { h.FinishClosing(); });
}

// The HUD's pause panel; this handler's own object when no HUD names one.
GameObject* PausePannelHandler::PanelRoot() {
    if (UIManager* hud = UIManager::Instance.Get())
        if (GameObject* root = hud->PausePannel.Get()) return root;
    return &Owner();
}

// A resume pressed while the buttons were still popping in has already restarted the game
// and begun hiding the panel: stopping time now would freeze play with no panel to resume
// from, so the game stops only while the panel is open and not closing.
void PausePannelHandler::PauseIfStillOpen() {
    ads::AskForInterstitial();
    GameObject* root = PanelRoot();
    if (closingChains_ == 0 && root->ActiveInHierarchy()) Time::SetScale(0);
}

void PausePannelHandler::FinishClosing() {
    --closingChains_;
    PanelRoot()->SetActive(false);
    if (GamePlayHandler* level = GamePlayHandler::SharedInstance.Get())
        if (GameObject* hud = level->HudRoot()) hud->SetActive(true);
    ads::HideBigBanner();
}

const CallTable* PausePannelHandler::Calls() const {
    static const CallTable table = CallTable::Of<PausePannelHandler>({
        {"OnPausePannelOpen", &PausePannelHandler::OnPausePannelOpen},
        {"OnPausePannelClose", &PausePannelHandler::OnPausePannelClose},
    });
    return &table;
}

}  // namespace game
