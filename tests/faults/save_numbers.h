#pragma once

#include <cstdint>
#include <string>

#include "state/GameData.h"

namespace faults {

// What save number `n` writes. Every value moves with `n`, and the texts change length (up to
// a few pages of the store), so a half-written value could not pass for a whole one.
inline game::GameData RecordNumber(int32_t n) {
    game::GameData data;
    data.LevelCompleted = n;
    data.LevelMode2 = n / 2;
    data.TotalScores = n * 10;
    data.Coins = n % 7;
    data.Cash = n * 25;
    data.PlayerName = std::string(static_cast<size_t>(n % 3000), 'a' + static_cast<char>(n % 26));
    data.SetPlayerName = n % 2 == 1;
    return data;
}
// Save number `n` as the store keeps it over earlier saves, whose larger counters and set name
// flag it merges in: for `read`, the record found, that is its coins and its flag when they
// are no smaller than the save's own.
inline game::GameData RecordAsSaved(int32_t n, const game::GameData& read) {
    game::GameData data = RecordNumber(n);
    if (read.Coins >= data.Coins) data.Coins = read.Coins;
    data.SetPlayerName = data.SetPlayerName || read.SetPlayerName;
    return data;
}
inline std::string NameNumber(int32_t n) {
    return "name " + std::to_string(n) + std::string(static_cast<size_t>(n * 7 % 9000), 'z');
}

// The preference keys a save writes, in this order: the record through the backend
// manager, then the player name and the name flag as the menu stores them.
inline constexpr const char* kRecordKey = "GameData";
inline constexpr const char* kNameKey = "name";
inline constexpr const char* kNumberKey = "SetPlayerName";

}  // namespace faults
