/*
 * Keeps switches and numbers as text in Prefs and reads them back, giving the caller's fallback
 * for missing or malformed text.
 */
#include "state/PlayerSettings.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/json/number_text.h"
#include "platform/prefs/prefs.h"
#include "state/BooleanWord.h"

namespace game::PlayerSettings {

using namespace engine;

bool ReadSwitch(std::string_view key, bool fallback) {
    if (!Prefs::HasKey(key)) return fallback;
    return ParseBooleanWord(Prefs::GetString(key)).value_or(fallback);
}

void StoreSwitch(std::string_view key, bool value) {
    Prefs::SetString(key, value ? "True" : "False");
}

float ReadNumber(std::string_view key, float fallback) {
    if (!Prefs::HasKey(key)) return fallback;
    const std::string stored = Prefs::GetString(key);
    float value = 0;
    auto [end, error] =
        engine::NumberFromChars(stored.data(), stored.data() + stored.size(), value);
    // The whole text must be used up: "1.5" is read, while "1.5x" stops early and gives the
    // fallback.
    if (error != std::errc() || end != stored.data() + stored.size() || !std::isfinite(value))
        return fallback;
    return value;
}

void StoreNumber(std::string_view key, float value) {
    // std::to_string writes six decimals, so 0.25 is stored as "0.250000" and 0.0000001 as zero.
    Prefs::SetString(key, std::to_string(value));
}

}  // namespace game::PlayerSettings
