#pragma once

#include <cstdint>
#include <string_view>

namespace backend {

// The protocol's rules for the texts a request carries. Each check throws the ApiError that
// names its rule.
inline constexpr size_t kMaxBodyBytes = 64 * 1024;
inline constexpr size_t kMaxValueBytes = 32 * 1024;
inline constexpr size_t kMaxKeysPerRequest = 16;
// The default of what one player's user data may hold in all, keys and values.
inline constexpr std::uint64_t kUserDataQuotaBytes = 256 * 1024;
inline constexpr int kMaxLeaderboardResults = 100;

void CheckTitleId(std::string_view titleId);
// A custom, device or game-service id.
void CheckLoginId(std::string_view id);
void CheckDisplayName(std::string_view name);
void CheckDataKey(std::string_view key);
void CheckDataValue(std::string_view value);
void CheckStatisticName(std::string_view name);

}  // namespace backend
