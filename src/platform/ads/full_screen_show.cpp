/*
 * Puts one full-screen test ad on the overlay, times it by the device clock and reports its
 * course. Start builds the ad, repeated calls of Advance move it on and hand out news, and End
 * takes it down. Button presses and Advance both finish a show through End, which keeps the first
 * result; the next report then carries it. The suspension of the app is raised once in Build and
 * lowered once, by End or by the destructor if the show is dropped early.
 */
#include "platform/ads/full_screen_show.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/ad_overlay.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/press_blocker.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace engine {

namespace {

constexpr Color kBackdrop{0.06f, 0.07f, 0.09f, 0.97f};
constexpr Color kPanel{0.18f, 0.22f, 0.3f, 1};
constexpr Color kTrack{0.3f, 0.33f, 0.4f, 1};
constexpr Color kBar{0.95f, 0.75f, 0.2f, 1};
constexpr Color kLight{0.95f, 0.95f, 0.97f, 1};
constexpr Vector2 kPanelSize{420, 190};
constexpr Vector2 kTopRight{1, 1}, kTopLeft{0, 1}, kBottomRight{1, 0}, kCenter{0.5f, 0.5f};
constexpr float kMargin = 14;

}  // namespace

std::shared_ptr<FullScreenShow> FullScreenShow::Start(Engine& engine, AdShowSetup setup) {
    // Build runs after the shared_ptr exists because it calls weak_from_this, which is still empty
    // inside the constructor. A failing show gets its result directly: with nothing built and no
    // suspension raised, there is nothing for End to undo.
    std::shared_ptr<FullScreenShow> show(new FullScreenShow(engine, std::move(setup)));
    if (show->setup_.outcome == AdOutcome::Failed)
        show->ended_ = ShowResult::Failed;
    else
        show->Build();
    return show;
}

FullScreenShow::FullScreenShow(Engine& engine, AdShowSetup setup)
    : engine_(engine),
      clock_(engine.GetClock()),
      setup_(std::move(setup)),
      startedAt_(clock_.DeviceTime()) {}

// Cleans up a show dropped before its end. After End both conditions are false, so nothing is
// destroyed or lowered a second time.
FullScreenShow::~FullScreenShow() {
    if (GameObject* object = object_.Get()) object->GetEngine().Destroy(*object);
    if (suspending_) engine_.GetClock().LowerSuspension();
}

void FullScreenShow::Build() {
    const bool video = setup_.kind == AdShowKind::Video;
    GameObject& root = AdOverlay::Root(engine_);
    GameObject& show = engine_.CreateObject(
        video ? AdOverlay::kRewardedVideoName : AdOverlay::kInterstitialName, &root);
    object_ = show;
    engine_.GetClock().RaiseSuspension();
    // Records that this show owes one LowerSuspension; whoever lowers it must go by this flag, or
    // the raises and lowers stop matching.
    suspending_ = true;
    show.AddComponent<UIRect>().FillParent();
    show.AddComponent<Image>().color = kBackdrop;
    show.AddComponent<PressBlocker>();

    GameObject& panel = AdOverlay::AddElement(show, "AdPanel", kCenter, kPanelSize);
    auto& face = panel.AddComponent<Image>();
    face.color = kPanel;
    face.raycastTarget = false;
    GameObject& label = AdOverlay::AddElement(show, AdOverlay::kLabelName, kCenter,
                                              {kPanelSize.x - 30, kPanelSize.y - 40});
    AdOverlay::AddText(label,
                       std::string(video ? "Test video ad" : "Test ad") + " \u00b7 " +
                           setup_.network + " \u00b7 " + setup_.unitId,
                       20, kLight);

    // The listener holds the show weakly, so a button does not keep its own show alive. The lock
    // inside it keeps the show alive while Close runs.
    std::weak_ptr<FullScreenShow> self = weak_from_this();
    Button& close =
        AdOverlay::AddButton(show, "CloseButton", kTopRight, {-kMargin, -kMargin}, "Close");
    close.onClick.AddListener([self] {
        if (auto show = self.lock()) show->Close();
    });
    closeButton_ = Waking(close.Owner());
    if (video) BuildVideoParts(show);
}

// Switches the button off and stamps the present time; WakeButtons turns it on again kButtonWakeUp
// later.
FullScreenShow::WakingButton FullScreenShow::Waking(GameObject& button) const {
    if (auto* face = button.GetComponent<Button>()) face->interactable = false;
    return {button, clock_.DeviceTime()};
}

void FullScreenShow::WakeButtons() {
    for (const WakingButton* waking : {&closeButton_, &skipButton_}) {
        GameObject* object = waking->object.Get();
        // Skips a button that is missing, as the skip button of an interstitial is, or hidden, as
        // the close button of a video is until the video has been watched.
        if (!object || !object->ActiveInHierarchy()) continue;
        // The small addend absorbs rounding, so a difference that comes out a hair under 0.5 still
        // counts as half a second.
        if (clock_.DeviceTime() - waking->shownAt + 1e-9 < kButtonWakeUp) continue;
        if (auto* button = object->GetComponent<Button>()) button->interactable = true;
    }
}

void FullScreenShow::BuildVideoParts(GameObject& show) {
    // Hidden until ShowWatched brings it back, so Build must have made the close button before
    // this call.
    closeButton_.object->SetActive(false);
    std::weak_ptr<FullScreenShow> self = weak_from_this();
    Button& skip =
        AdOverlay::AddButton(show, "SkipButton", kBottomRight, {-kMargin, kMargin}, "Skip");
    skip.onClick.AddListener([self] {
        if (auto show = self.lock()) show->End(ShowResult::Skipped);
    });
    skipButton_ = Waking(skip.Owner());

    GameObject& countdown =
        AdOverlay::AddElement(show, "Countdown", kTopLeft, {120, 40}, {kMargin, -kMargin});
    countdown_ = AdOverlay::AddText(countdown, "", 26, kLight);
    countdown_->bold = true;

    // The offset is -(190 / 2 + 18) = -113 points. The panel ends 95 points below the centre and
    // the 8-point track starts at 109, which leaves a gap of 14.
    GameObject& track = AdOverlay::AddElement(show, "ProgressTrack", kCenter, {kPanelSize.x, 8},
                                              {0, -(kPanelSize.y / 2 + 18)});
    auto& trackFace = track.AddComponent<Image>();
    trackFace.color = kTrack;
    trackFace.raycastTarget = false;
    GameObject& bar = engine_.CreateObject("Progress", &track);
    bar.AddComponent<UIRect>().FillParent();
    progress_ = bar.AddComponent<Image>();
    progress_->color = kBar;
    progress_->raycastTarget = false;
    progress_->type = ImageType::Filled;
    // Fills in the count and the bar at once, so neither waits for the first Advance.
    ShowTimeLeft();
}

double FullScreenShow::Elapsed() const {
    return clock_.DeviceTime() - startedAt_;
}

double FullScreenShow::ShowTimeLeft() {
    const double left = std::max(0.0, setup_.videoLength - Elapsed());
    if (Text* countdown = countdown_.Get())
        countdown->text = std::to_string(static_cast<int>(std::ceil(left)));
    if (Image* progress = progress_.Get())
        progress->SetFillAmount(static_cast<float>(1 - left / setup_.videoLength));
    return left;
}

// Settles the state first and reports afterwards, so a change made in this call is reported by it.
// One call can carry several items: a show closed before its first Advance reports opened and
// ended together.
AdShowProgress FullScreenShow::Advance() {
    // Something else destroyed the objects. The show still needs a result: an interstitial or a
    // watched video counts as finished, a video cut short as skipped.
    if (!ended_ && !object_)
        End(watched_ || setup_.kind == AdShowKind::Interstitial ? ShowResult::Finished
                                                                : ShowResult::Skipped);
    if (!ended_ && setup_.outcome == AdOutcome::Skipped && Elapsed() >= kSkipAfter)
        End(ShowResult::Skipped);
    // ShowTimeLeft stands before the watched_ test on purpose: it also redraws the countdown, so
    // it must run whether or not the video has been watched. A video set to be skipped does not
    // become watched, even if it is shorter than kSkipAfter.
    if (!ended_ && setup_.kind == AdShowKind::Video && ShowTimeLeft() <= 0 && !watched_ &&
        setup_.outcome == AdOutcome::Finished)
        ShowWatched();
    if (!ended_) WakeButtons();
    AdShowProgress progress;
    if (!openedReported_ && setup_.outcome != AdOutcome::Failed) {
        openedReported_ = true;
        progress.opened = true;
    }
    if (watched_ && !watchedReported_) {
        watchedReported_ = true;
        progress.watched = true;
    }
    if (ended_ && !endReported_) {
        endReported_ = true;
        progress.ended = ended_;
    }
    return progress;
}

// Being watched does not end the show: it stays up, with the app suspended, until the close button
// is pressed or its objects are destroyed.
void FullScreenShow::ShowWatched() {
    watched_ = true;
    if (GameObject* skip = skipButton_.object.Get()) skip->SetActive(false);
    if (GameObject* close = closeButton_.object.Get()) {
        close->SetActive(true);
        // Stamped afresh, because the time from Build is long past: after a 5-second video the
        // button would take presses at once instead of half a second later.
        closeButton_ = Waking(*close);
    }
}

void FullScreenShow::Close() {
    if (setup_.kind == AdShowKind::Video)
        End(watched_ ? ShowResult::Finished : ShowResult::Skipped);
    else
        End(setup_.outcome == AdOutcome::Skipped ? ShowResult::Skipped : ShowResult::Finished);
}

void FullScreenShow::End(ShowResult result) {
    // The first result stands. Setting it before the objects are destroyed also turns a nested
    // call into a no-op.
    if (ended_) return;
    ended_ = result;
    if (GameObject* object = object_.Get()) engine_.Destroy(*object);
    object_ = nullptr;
    if (suspending_) engine_.GetClock().LowerSuspension();
    suspending_ = false;
}

}  // namespace engine
