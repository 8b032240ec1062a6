#pragma once

namespace game {

// How long an outcome request waits before its panel opens, and on which clock.
struct OutcomeWait {
    float seconds = 0;
    bool realTime = false;

    static OutcomeWait Game(float seconds) { return {seconds, false}; }
    static OutcomeWait Real(float seconds) { return {seconds, true}; }
};

// The failure panel's line saying why the level was lost.
namespace loss {
inline constexpr const char* kTimeUp = "Time is up";
inline constexpr const char* kPlanetHits = "Too many hits on the planet";
inline constexpr const char* kCaughtByGhost = "Caught by the ghost";
inline constexpr const char* kCaughtByClown = "Caught by the clown";
inline constexpr const char* kCameraSaw = "A camera saw you";
// A failure nothing explains (a designer's binding, a refused second chance): the line stays
// empty rather than give a wrong reason.
inline constexpr const char* kNoReason = "";
}  // namespace loss

}  // namespace game
