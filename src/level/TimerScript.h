#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/text.h"

namespace game {

// The level's countdown: shows the time left as "MM:SS", one tick per second of game time,
// and raises the HUD's OnTimesUp one second after it shows 00:00.
class TimerScript : public engine::Component {
  public:
    float timeLeft = 10;                 // seconds
    engine::Ref<engine::Text> text;      // the countdown display
    bool clock = false;                  // a tick is under way
    bool LevelCompleteOrFailed = false;  // while true the countdown neither ticks nor runs out

    // Stops every countdown of the scene for good, active or not: called when an outcome
    // panel opens, so that time-up never fails a level already won (or fails it twice).
    static void StopForOutcome();

    // "MM:SS" of whole seconds, minutes with at least two digits; below zero reads 00:00.
    static std::string Format(float seconds);

  protected:
    // Reads the selected level's time.
    void OnStart() override;
    // Starts the next tick when none is under way (or resumes one cut short).
    void OnFrame() override;
    // Deactivation ends the tick's sequence: remember the rest of its second, so the
    // countdown carries on where it stopped once the object is shown again.
    void OnDisable() override;

  private:
    engine::Sequence Tick(bool countDown, float wait);

    bool tickWaiting_ = false;
    double tickEndsAt_ = 0;       // game time at which the waiting tick's second is over
    float interruptedWait_ = -1;  // rest of a tick cut short by deactivation; < 0: none
};

}  // namespace game
