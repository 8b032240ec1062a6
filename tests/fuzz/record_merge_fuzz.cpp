// Fuzz target: a stored "GameData" text merged into the live record by the backend manager
// (GetSavedSettings), then written back.
//
// Checks on every input: each counter ends at the larger of the live and the stored value;
// a stored true SetPlayerName sticks and a false one clears nothing; a stored name (cut to the
// name entry's length) replaces the live one and reaches the menu; an unreadable text changes
// nothing and is kept aside; and the entry written back is the live record's JSON, which reads back
// to the same record.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "online/PlayFabManager.h"
#include "platform/core/engine.h"
#include "platform/json/json.h"
#include "platform/prefs/memory_prefs_store.h"

namespace {

using game::GameData;
using game::PlayFabManager;

void Check(bool condition) {
    if (!condition) std::abort();
}

struct World {
    engine::Engine engine;
    engine::PrefsStore* store = nullptr;
    PlayFabManager* manager = nullptr;
    std::optional<std::string> nameArrived;

    World() {
        store =
            &engine.SetService<engine::PrefsStore>(std::make_unique<engine::MemoryPrefsStore>());
        manager = &engine.CreateObject("PlayFabManager").AddComponent<PlayFabManager>();
        manager->Gdata = std::make_shared<GameData>();
        PlayFabManager::PlayerNameArrived = [this](const std::string& name) { nameArrived = name; };
    }
};

// A live record that varies with the input, so both sides of every comparison are met.
GameData LiveRecord(size_t size) {
    GameData live;
    live.LevelCompleted = 4;
    live.LevelMode2 = static_cast<int32_t>(size % 10);
    live.TotalScores = 1000;
    live.Coins = 0;
    live.Cash = -5;
    if (size % 3 != 0) live.PlayerName = "Live";
    live.SetPlayerName = size % 2 == 1;
    return live;
}

bool SameRecord(const GameData& a, const GameData& b) {
    return a.LevelCompleted == b.LevelCompleted && a.LevelMode2 == b.LevelMode2 &&
           a.TotalScores == b.TotalScores && a.Coins == b.Coins && a.Cash == b.Cash &&
           a.PlayerName == b.PlayerName && a.SetPlayerName == b.SetPlayerName;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Never destroyed: the engine's handle table, a static of its own, may go first at exit.
    static World& world = *new World;
    const std::string stored(reinterpret_cast<const char*>(data), size);
    const GameData before = LiveRecord(size);
    *world.manager->Gdata = before;
    world.nameArrived.reset();
    world.store->DeleteAll();
    world.store->SetString("GameData", stored);

    world.manager->GetSavedSettings();
    const GameData& live = *world.manager->Gdata;

    std::optional<GameData> loaded;
    try {
        GameData read;
        engine::json::FromJson(stored, read);
        loaded = read;
    } catch (const engine::json::JsonError&) {
    }
    if (loaded) {
        // A name longer than the name entry takes is cut to it.
        if (loaded->PlayerName)
            game::CutToCharacters(*loaded->PlayerName, GameData::kPlayerNameLimit);
        Check(live.LevelCompleted == std::max(before.LevelCompleted, loaded->LevelCompleted));
        Check(live.LevelMode2 == std::max(before.LevelMode2, loaded->LevelMode2));
        Check(live.TotalScores == std::max(before.TotalScores, loaded->TotalScores));
        Check(live.Coins == std::max(before.Coins, loaded->Coins));
        Check(live.Cash == std::max(before.Cash, loaded->Cash));
        Check(live.SetPlayerName == (before.SetPlayerName || loaded->SetPlayerName));
        Check(live.PlayerName == (loaded->PlayerName ? loaded->PlayerName : before.PlayerName));
        Check(world.nameArrived == loaded->PlayerName);
        Check(!world.store->HasKey(PlayFabManager::kUnreadableKey));
    } else {
        Check(SameRecord(live, before));
        Check(!world.nameArrived);
        Check(world.store->GetString(PlayFabManager::kUnreadableKey) == stored);
    }

    const std::string written = world.store->GetString("GameData");
    Check(written == engine::json::ToJson(live));
    GameData again;
    engine::json::FromJson(written, again);
    Check(SameRecord(again, live));
    return 0;
}
