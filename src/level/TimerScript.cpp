/*
 * Counts the selected level's time down through a chain of one-second sequences. OnFrame starts a
 * tick whenever none is under way, the tick lowers and shows the time, waits, and then either
 * frees the way for the next or raises time-up at zero. The clock flag keeps ticks from
 * overlapping, and OnDisable saves the rest of a cut tick for OnFrame to resume.
 */
#include "level/TimerScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "level/GamePlayHandler.h"
#include "level/UIManager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "state/GameManager.h"

namespace game {

using namespace engine;

namespace {

// The selected level's countdown start, or nothing (with an error line) without one.
const LevelSetting* SelectedLevelSetting() {
    GamePlayHandler* level = GamePlayHandler::SharedInstance.Get();
    GameManager* manager = GameManager::Instance.Get();
    if (!level || !manager) {
        Log::Error("TimerScript: no level controller or game manager to read the level time");
        return nullptr;
    }
    // Mode and level count from one; a zero wraps to a huge index and fails the bounds test below.
    size_t mode = static_cast<size_t>(manager->SelectedMode - 1);
    size_t index = static_cast<size_t>(manager->SelectedLevel - 1);
    if (mode >= level->GameModes.size() || index >= level->GameModes[mode].GameLevel.size()) {
        Log::Error("TimerScript: no time configured for level " +
                   std::to_string(manager->SelectedLevel) + " of mode " +
                   std::to_string(manager->SelectedMode));
        return nullptr;
    }
    return &level->GameModes[mode].GameLevel[index];
}

}  // namespace

std::string TimerScript::Format(float seconds) {
    // Past this the minutes would not fit an int; NaN shows as nothing left.
    constexpr float kLongestShown = 1e8f;
    float shown = seconds > 0 ? std::min(seconds, kLongestShown) : 0.0f;
    int minutes = static_cast<int>(std::floor(shown / 60));
    // 75.9 seconds gives 1 minute and 15 whole seconds, shown as 01:15.
    int rest = static_cast<int>(std::floor(std::fmod(shown, 60.0f)));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, rest);
    return buffer;
}

void TimerScript::StopForOutcome() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return;
    for (TimerScript* countdown : engine->FindComponents<TimerScript>(true))
        countdown->LevelCompleteOrFailed = true;
}

void TimerScript::OnStart() {
    const LevelSetting* level = SelectedLevelSetting();
    if (!level) return;
    float start = level->Time;
    // Time-up needs the count to land on exactly zero: whole seconds only.
    if (!std::isfinite(start) || start < 0) {
        Log::Error("TimerScript: level time " + std::to_string(start) + " is not a duration");
        start = 0;
    } else if (start != std::ceil(start)) {
        Log::Warning("TimerScript: level time " + std::to_string(start) +
                     " rounded up to whole seconds");
        start = std::ceil(start);
    }
    timeLeft = start;
}

void TimerScript::OnFrame() {
    if (LevelCompleteOrFailed || clock) return;
    // Checked before the time left, because a tick cut short while showing 00:00 still has to
    // finish and raise time-up.
    if (interruptedWait_ >= 0) {
        clock = true;
        float wait = interruptedWait_;
        interruptedWait_ = -1;
        StartSequence(Tick(false, wait));
        return;
    }
    // After zero no new tick starts, even when a deactivation has cleared the clock flag.
    if (timeLeft <= 0) return;
    clock = true;
    StartSequence(Tick(true, 1));
}

Sequence TimerScript::Tick(bool countDown, float wait) {
    // The time drops at the start of the second: a 60-second level shows 00:59 at once, 00:00
    // after 59 seconds, and runs out after 60. A resumed tick skips this, since its second was
    // already taken off.
    if (countDown) {
        timeLeft -= 1;
        if (Text* display = text.Get()) display->text = Format(timeLeft);
    }
    tickWaiting_ = true;
    tickEndsAt_ = Time::GameTime() + wait;
    co_await Seconds(wait);
    tickWaiting_ = false;
    // Asked again because an outcome panel may have opened during the wait.
    if (LevelCompleteOrFailed) co_return;
    if (timeLeft == 0) {
        // The clock flag stays set here, so the countdown rests after raising time-up.
        if (UIManager* hud = UIManager::Instance.Get()) hud->OnTimesUp.Invoke();
    } else {
        clock = false;
    }
}

void TimerScript::OnDisable() {
    if (tickWaiting_) {
        StopAllSequences();
        tickWaiting_ = false;
        // Cut 0.4 seconds into its second, a tick leaves 0.6 to wait; the floor of 0 keeps an
        // overdue one from reading as the negative "none".
        interruptedWait_ = std::max(0.0f, static_cast<float>(tickEndsAt_ - Time::GameTime()));
    }
    clock = false;
}

}  // namespace game
