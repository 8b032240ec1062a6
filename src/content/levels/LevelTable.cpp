#include "content/levels/LevelTable.h"

#include "platform/core/log.h"
#include "platform/json/json.h"

namespace content {

// The text of levels.json, compiled in.
extern const char* const kLevelTableJson;

namespace {

constexpr int32_t kMostEnemiesToKill = 64;  // the most planes a rocket level flies

bool IsLevelTime(float seconds) {
    return seconds >= 0 && seconds <= kLongestLevelTime;
}

// Why the table cannot serve the game, or "". Levels are looked up by number, so a row out of
// place would give another level's settings; a time or count out of range breaks the HUD.
std::string Fault(const LevelTable& table) {
    if (table.Levels.size() > static_cast<size_t>(kLevelsPerMode))
        return std::to_string(table.Levels.size()) + " rows; a mode has " +
               std::to_string(kLevelsPerMode) + " levels";
    for (size_t i = 0; i < table.Levels.size(); ++i) {
        const LevelRow& row = table.Levels[i];
        const std::string where = "row " + std::to_string(i + 1);
        if (row.Level != static_cast<int32_t>(i + 1))
            return where + " has Level " + std::to_string(row.Level);
        if (!IsLevelTime(row.LaserTime) || !IsLevelTime(row.RocketTime))
            return where + ": a time is not between 0 and " +
                   std::to_string(static_cast<int>(kLongestLevelTime)) + " seconds";
        if (row.EnemiesToKill < 1 || row.EnemiesToKill > kMostEnemiesToKill)
            return where + ": EnemiesToKill " + std::to_string(row.EnemiesToKill) +
                   " is not between 1 and " + std::to_string(kMostEnemiesToKill);
    }
    return {};
}

}  // namespace

LevelTable ReadLevelTable(std::string_view text) {
    LevelTable table;
    try {
        engine::json::FromJson(text, table);
    } catch (const engine::json::JsonError& error) {
        engine::Log::Error(std::string("the level table does not parse: ") + error.what());
        table = {};
    }
    if (std::string fault = Fault(table); !fault.empty()) {
        engine::Log::Error("the level table is refused: " + fault);
        table = {};
    }
    // Every level the selection screens offer needs a row.
    for (int32_t level = static_cast<int32_t>(table.Levels.size()) + 1; level <= kLevelsPerMode;
         ++level) {
        LevelRow row;
        row.Level = level;
        row.Objective = "Clear the level before the time runs out.";
        table.Levels.push_back(row);
    }
    return table;
}

const LevelTable& Levels() {
    static const LevelTable table = ReadLevelTable(kLevelTableJson);
    return table;
}

}  // namespace content
