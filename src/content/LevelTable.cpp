#include "content/LevelTable.h"

#include "platform/core/log.h"
#include "platform/json/json.h"

namespace content {

// The text of levels.json, compiled in.
extern const char* const kLevelTableJson;

namespace {

LevelTable Load() {
    LevelTable table;
    try {
        engine::json::FromJson(kLevelTableJson, table);
    } catch (const engine::json::JsonError& error) {
        engine::Log::Error(std::string("the level table does not parse: ") + error.what());
        table = {};
    }
    // Every level the selection screens offer needs a row.
    for (int32_t level = static_cast<int32_t>(table.Levels.size()) + 1; level <= 9; ++level) {
        LevelRow row;
        row.Level = level;
        row.Objective = "Clear the level before the time runs out.";
        table.Levels.push_back(row);
    }
    return table;
}

}  // namespace

const LevelTable& Levels() {
    static const LevelTable table = Load();
    return table;
}

}  // namespace content
