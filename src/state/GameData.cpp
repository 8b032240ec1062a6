/*
 * Raises one of two progress counters; a mode other than 2 counts as 1.
 */
#include "state/GameData.h"

#include <algorithm>

namespace game {

void GameData::RaiseCompletedLevel(int mode, int level) {
    int32_t& counter = mode == 2 ? LevelMode2 : LevelCompleted;
    counter = std::max(counter, static_cast<int32_t>(level));
}

}  // namespace game
