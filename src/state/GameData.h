#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace game {

// The progress record: one for the whole run, shared by every component that needs it.
// Saved as JSON in this declaration order, followed by `name`.
struct GameData {
    int32_t LevelCompleted = 0;
    int32_t LevelMode2 = 0;
    int32_t TotalScores = 0;
    int32_t Coins = 0;
    int32_t Cash = 0;
    std::optional<std::string> PlayerName;  // none until a name is chosen or loaded
    bool SetPlayerName = false;
    // The record's own object name, written after the fields; readers ignore it.
    std::string name = "GameData";

    template <class Visitor>
    void Members(Visitor& v) {
        v("LevelCompleted", LevelCompleted);
        v("LevelMode2", LevelMode2);
        v("TotalScores", TotalScores);
        v("Coins", Coins);
        v("Cash", Cash);
        v("PlayerName", PlayerName);
        v("SetPlayerName", SetPlayerName);
        v.WriteOnly("name", name);
    }

    // Raises the completed-level counter of `mode` (1 or 2) to `level` if it is lower.
    void RaiseCompletedLevel(int mode, int level);
};

}  // namespace game
