#include "state/GameData.h"

#include <algorithm>
#include <limits>

namespace game {

void GameData::RaiseCompletedLevel(int mode, int level) {
    int32_t& counter = mode == 2 ? LevelMode2 : LevelCompleted;
    counter = std::max(counter, static_cast<int32_t>(level));
}

void GameData::RaiseCountersTo(const GameData& other) {
    LevelCompleted = std::max(LevelCompleted, other.LevelCompleted);
    LevelMode2 = std::max(LevelMode2, other.LevelMode2);
    TotalScores = std::max(TotalScores, other.TotalScores);
    Coins = std::max(Coins, other.Coins);
    Cash = std::max(Cash, other.Cash);
    if (other.SetPlayerName) SetPlayerName = true;
}

void GameData::KeepStoredProgress(const GameData& stored) {
    RaiseCountersTo(stored);
    if (!PlayerName) PlayerName = stored.PlayerName;
}

int32_t SaturatingAdd(int32_t counter, int32_t amount) {
    constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(int64_t{counter} + int64_t{amount}, kLowest, kHighest));
}

}  // namespace game
