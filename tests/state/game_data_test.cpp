/*
 * Checks how the game's saved counters are added and how a run's data is merged with a stored
 * copy. Sums must stop at the 32-bit limits, and a merge must not lose progress from either side.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "state/GameData.h"

using namespace game;

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

}  // namespace

TEST(GameDataCounters, AddingPastTheLimitsHoldsAtThemInsteadOfWrapping) {
    struct Case {
        int32_t counter, amount, sum;
    };
    // The kMax + kMin row guards against clamping too eagerly: 2147483647 - 2147483648 is -1,
    // which fits and must come out exact.
    const std::vector<Case> cases = {
        {kMax, 10, kMax},   {kMax - 5, 10, kMax}, {kMin, -1, kMin},  {kMin, kMin, kMin},
        {kMax, kMax, kMax}, {kMax, kMin, -1},     {100, -250, -150},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaturatingAdd(c.counter, c.amount), c.sum) << c.counter << " + " << c.amount;
}

// A save keeps the other copy's larger counters, but a name chosen in this run is not
// replaced by an older stored one.
TEST(GameDataCounters, SaveKeepsTheStoredLargerCountersAndTheRunsOwnName) {
    GameData stored;
    stored.LevelCompleted = 5;
    stored.LevelMode2 = 1;
    stored.TotalScores = 900;
    stored.Cash = 10;
    stored.PlayerName = "Old";
    stored.SetPlayerName = true;

    GameData live;
    live.LevelMode2 = 3;
    live.Coins = 4;
    live.Cash = 60;
    live.PlayerName = "New";
    // Each side leads in some counters: LevelCompleted 5 and TotalScores 900 come from the stored
    // copy, LevelMode2 3 and Cash 60 from the live one.
    live.KeepStoredProgress(stored);
    EXPECT_EQ(live.LevelCompleted, 5);
    EXPECT_EQ(live.LevelMode2, 3);
    EXPECT_EQ(live.TotalScores, 900);
    EXPECT_EQ(live.Coins, 4);
    EXPECT_EQ(live.Cash, 60);
    EXPECT_EQ(live.PlayerName, std::optional<std::string>("New"));
    EXPECT_TRUE(live.SetPlayerName);

    // With no name chosen in this run, the stored one is taken over.
    GameData nameless;
    nameless.KeepStoredProgress(stored);
    EXPECT_EQ(nameless.PlayerName, std::optional<std::string>("Old"));
}
