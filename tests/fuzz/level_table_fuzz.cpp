// Fuzz target: the level table reader.
//
// Checks on every input: whatever the text, the table has one row per level, numbered in
// order, with times the countdown can show and a count of enemies a level can fly.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/levels/LevelTable.h"
#include "level/TimerScript.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const content::LevelTable table =
        content::ReadLevelTable(std::string_view(reinterpret_cast<const char*>(data), size));
    Check(table.Levels.size() == static_cast<size_t>(content::kLevelsPerMode));
    for (size_t i = 0; i < table.Levels.size(); ++i) {
        const content::LevelRow& row = table.Levels[i];
        Check(row.Level == static_cast<int32_t>(i + 1));
        for (float time : {row.LaserTime, row.RocketTime}) {
            Check(time >= 0 && time <= content::kLongestLevelTime);
            Check(!game::TimerScript::Format(time).empty());
        }
        Check(row.EnemiesToKill >= 1 && row.EnemiesToKill <= 64);
    }
    return 0;
}
