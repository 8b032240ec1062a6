#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/levels/LaserLevelBuilder.h"
#include "content/levels/RocketLevelBuilder.h"

namespace content {

// One level's row of the designer's level table (src/content/levels.json). Levels are
// numbered 1 to 9; objective texts and hints serve both modes.
struct LevelRow {
    int32_t Level = 0;
    std::string Objective;
    float LaserTime = 60;       // mode 1 countdown, whole seconds
    float RocketTime = 60;      // mode 2 countdown, whole seconds
    int32_t EnemiesToKill = 1;  // mode 2 targets
    LaserLevelLayout Laser;     // mode 1's planet and shapes
    RocketLevelLayout Rocket;   // mode 2's planet and planes

    template <class V>
    void Members(V& v) {
        v("Level", Level);
        v("Objective", Objective);
        v("LaserTime", LaserTime);
        v("RocketTime", RocketTime);
        v("EnemiesToKill", EnemiesToKill);
        v("Laser", Laser);
        v("Rocket", Rocket);
    }
};

struct LevelTable {
    std::vector<LevelRow> Levels;

    template <class V>
    void Members(V& v) {
        v("Levels", Levels);
    }
};

// The most levels a mode has (the selection screens offer this many).
inline constexpr int32_t kLevelsPerMode = 9;
// The longest countdown a row may set, in seconds: a day.
inline constexpr float kLongestLevelTime = 24 * 60 * 60;

// Reads a level table text: at most kLevelsPerMode rows, numbered 1, 2, 3... in order, with
// times from 0 to kLongestLevelTime and from 1 to 64 enemies to kill (layouts are clamped
// when a level is built). A table that does not parse or breaks one of these rules is logged
// and read as empty; the rows missing up to kLevelsPerMode are filled with defaults.
LevelTable ReadLevelTable(std::string_view text);

// The table built into the game, read once with ReadLevelTable.
const LevelTable& Levels();

}  // namespace content
