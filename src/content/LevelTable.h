#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/LaserLevelBuilder.h"
#include "content/RocketLevelBuilder.h"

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

// The table built into the game, read once; a table that does not parse is logged and the
// game falls back to nine default rows, so it still starts.
const LevelTable& Levels();

}  // namespace content
