/*
 * Merges progress records by keeping the larger of each counter, so repeating a merge changes
 * nothing, and adds helpers for cutting UTF-8 text and for adding without overflow.
 */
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

bool CutToCharacters(std::string& text, size_t characters) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes look like 10xxxxxx and start no character. Cutting "aéb" to 2
        // characters passes over the second byte of "é" and cuts at index 3, before "b".
        const bool continues = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (continues && i > 0) continue;
        if (seen++ == characters) {
            text.resize(i);
            return true;
        }
    }
    return false;
}

int32_t SaturatingAdd(int32_t counter, int32_t amount) {
    constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();
    // The 64-bit sum of two 32-bit values cannot overflow: 2147483647 + 1 is computed exactly,
    // then held at 2147483647.
    return static_cast<int32_t>(std::clamp(int64_t{counter} + int64_t{amount}, kLowest, kHighest));
}

}  // namespace game
