#pragma once

#include <string_view>

// The switches and the look sensitivity that the player sets, kept in the preference store
// so that they outlast the run. The master sound flag has its own key and stored form
// (SoundManager::kSoundsSettingsKey).
namespace game::PlayerSettings {

inline constexpr const char* kMusicKey = "music_enabled";
inline constexpr const char* kEffectsKey = "effects_enabled";
inline constexpr const char* kVibrationKey = "vibration_enabled";
inline constexpr const char* kLookSensitivityKey = "look_sensitivity";

// The stored switch, or `fallback` when none is stored or the stored text is not a boolean
// word.
bool ReadSwitch(std::string_view key, bool fallback);
// Stores the switch as "True" or "False".
void StoreSwitch(std::string_view key, bool value);
// The stored number, or `fallback` when none is stored or it does not read as a finite number.
float ReadNumber(std::string_view key, float fallback);
void StoreNumber(std::string_view key, float value);

}  // namespace game::PlayerSettings
