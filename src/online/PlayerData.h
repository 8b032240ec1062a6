#pragma once

#include <cstdint>
#include <string>

namespace game {

// One leaderboard entry as the backend gave it; copied, never shared.
struct PlayerData {
    std::string DisplayName;  // may be empty
    std::string PlayerFabId;
    int32_t Position = 0;  // the backend's rank; neither ordering nor display uses it
    int32_t Score = 0;
    // How the account was first logged in, in the backend's words ("GooglePlay",
    // "GameCenter", "CustomId"...); empty when the entry carries none.
    std::string origination;
};

}  // namespace game
