#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// How a test ad's show ends: played to its end, skipped a second in, or not shown at all.
enum class AdOutcome { Finished, Skipped, Failed };

// How the simulated networks behave. With no settings at all every unit fills after half a
// second, every show finishes and videos last five seconds, so ads work out of the box.
struct AdTestConfig {
    // One ad unit or placement; an unset value takes the global one.
    struct Unit {
        std::optional<double> fillChance;
        std::optional<double> loadLatency;
        std::optional<AdOutcome> outcome;
        std::optional<double> videoLength;
    };
    // The values that hold for one unit.
    struct Resolved {
        double fillChance;
        double loadLatency;
        AdOutcome outcome;
        double videoLength;
    };

    // The chance, 0 to 1, that a load fills.
    double fillChance = 1;
    // Real seconds from a load to its ad.
    double loadLatency = 0.5;
    AdOutcome outcome = AdOutcome::Finished;
    // Real seconds a video plays before it counts as watched.
    double videoLength = 5;
    // With the same seed, the n-th load of a unit fills or not the same way in every run.
    uint32_t seed = 0;
    // The frequency cap: at most one interstitial per this many seconds of the device's
    // time, counted from its show, whichever network shows it; 0 turns it off. For the whole
    // app, never per unit.
    double interstitialCap = 60;
    // By ad-unit id or placement id.
    std::map<std::string, Unit, std::less<>> units;

    Resolved For(std::string_view unitId) const;
};

// The runner's options over the settings file: a value given here holds for every unit,
// whatever the file says for one.
struct AdTestOverrides {
    std::optional<double> fillChance;
    std::optional<double> loadLatency;
    std::optional<AdOutcome> outcome;
    std::optional<uint32_t> seed;
    std::optional<double> interstitialCap;
};
void ApplyOverrides(AdTestConfig& config, const AdTestOverrides& overrides);

// "finished", "skipped" or "failed", as the settings file and the options write them.
std::optional<AdOutcome> ParseAdOutcome(std::string_view text);
const char* AdOutcomeName(AdOutcome outcome);

// The ranges every source of settings checks against.
bool ValidFillChance(double chance);
bool ValidLatency(double seconds);
bool ValidVideoLength(double seconds);
bool ValidInterstitialCap(double seconds);

}  // namespace engine
