#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace game {

// The progress record: one for the whole run, shared by every component that needs it.
// Saved as JSON in this declaration order, followed by `name`.
struct GameData {
    // The most characters a player name has: what the main menu's name entry takes.
    static constexpr size_t kPlayerNameLimit = 16;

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
    // Every counter takes `other`'s where that is larger; a true name-set flag is kept.
    void RaiseCountersTo(const GameData& other);
    // What a save keeps of the copy it replaces: the larger counters, and the stored name only
    // where this record has none (a name chosen in this run is newer than the stored one).
    void KeepStoredProgress(const GameData& stored);
};

// `text` cut after its first `characters` UTF-8 characters (a byte that starts no character
// counts as one); true when it was longer.
bool CutToCharacters(std::string& text, size_t characters);

// `counter` + `amount`, held at the 32-bit limits instead of wrapping.
int32_t SaturatingAdd(int32_t counter, int32_t amount);

}  // namespace game
