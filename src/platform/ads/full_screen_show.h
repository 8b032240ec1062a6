#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ads/ad_networks.h"
#include "platform/ads/ad_test_config.h"
#include "platform/core/handle.h"

namespace engine {

class Clock;
class Engine;
class GameObject;
class Image;
class Text;

enum class AdShowKind { Interstitial, Video };

struct AdShowSetup {
    AdShowKind kind = AdShowKind::Interstitial;
    // Shown on the ad: "unit network", and the ad unit or placement.
    std::string network;
    std::string unitId;
    AdOutcome outcome = AdOutcome::Finished;
    double videoLength = 5;
};

// What happened to a show since the last look; each is reported once.
struct AdShowProgress {
    // The ad is on screen (never for a show that fails).
    bool opened = false;
    // The video played to its end.
    bool watched = false;
    // The show is over, and how.
    std::optional<ShowResult> ended;
};

// One full-screen test ad on the overlay, from its show to its end, timed by the device's
// time. While it is on screen the app is suspended (Clock::RaiseSuspension): the game holds
// still beneath it and takes no input. An interstitial closes by its CloseButton; a video
// counts down and can be skipped, and once watched its CloseButton appears. Each button takes
// presses only once it has been on screen for a moment, so a tap meant for the game as the
// ad appears lands on neither. A show that fails puts nothing on screen. The objects go as
// the show ends; so does the show if something else destroys them.
class FullScreenShow : public std::enable_shared_from_this<FullScreenShow> {
  public:
    // Skipped shows end by themselves this long after they open.
    static constexpr double kSkipAfter = 1;
    // Device seconds a button is on screen before it takes presses.
    static constexpr double kButtonWakeUp = 0.5;

    static std::shared_ptr<FullScreenShow> Start(Engine& engine, AdShowSetup setup);
    ~FullScreenShow();
    FullScreenShow(const FullScreenShow&) = delete;
    FullScreenShow& operator=(const FullScreenShow&) = delete;

    // Moves the show on to the clock's real time now; from a network's input stage.
    AdShowProgress Advance();
    bool Ended() const { return ended_.has_value(); }

  private:
    FullScreenShow(Engine& engine, AdShowSetup setup);
    void Build();
    void BuildVideoParts(GameObject& show);
    void Close();
    void End(ShowResult result);
    void ShowWatched();
    double Elapsed() const;
    // Updates the countdown and the progress bar; the real seconds left.
    double ShowTimeLeft();
    // A button that has just come on screen: it takes presses once it is awake.
    struct WakingButton {
        Ref<GameObject> object;
        double shownAt = 0;
    };
    WakingButton Waking(GameObject& button) const;
    void WakeButtons();

    Engine& engine_;
    const Clock& clock_;
    AdShowSetup setup_;
    double startedAt_;
    Ref<GameObject> object_;
    WakingButton closeButton_;
    WakingButton skipButton_;
    bool suspending_ = false;
    Ref<Text> countdown_;
    Ref<Image> progress_;
    bool watched_ = false;
    bool openedReported_ = false;
    bool watchedReported_ = false;
    bool endReported_ = false;
    std::optional<ShowResult> ended_;
};

}  // namespace engine
