/*
 * Works out which ad settings hold for a unit and keeps the rules that the sources of settings
 * share. For lays a unit's own values over the global ones, and ApplyOverrides changes the stored
 * config beforehand, so it has to run before For is asked. The outcome names and the range checks
 * serve whoever reads settings from text.
 */
#include "platform/ads/ad_test_config.h"

#include <array>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// A day: anything longer is a typo, and would keep a unit loading for the whole run anyway.
constexpr double kLongestSeconds = 24 * 60 * 60;

// One table for both directions, so ParseAdOutcome and AdOutcomeName cannot disagree. A new
// outcome needs its row here.
constexpr std::array<std::pair<AdOutcome, const char*>, 3> kOutcomeNames = {{
    {AdOutcome::Finished, "finished"},
    {AdOutcome::Skipped, "skipped"},
    {AdOutcome::Failed, "failed"},
}};

}  // namespace

AdTestConfig::Resolved AdTestConfig::For(std::string_view unitId) const {
    Resolved resolved{fillChance, loadLatency, outcome, videoLength};
    auto found = units.find(unitId);
    if (found == units.end()) return resolved;
    const Unit& unit = found->second;
    // Each value falls back by itself: with a global chance of 1 and latency of 0.5, a unit that
    // sets only a chance of 0.2 resolves to 0.2 and 0.5.
    resolved.fillChance = unit.fillChance.value_or(fillChance);
    resolved.loadLatency = unit.loadLatency.value_or(loadLatency);
    resolved.outcome = unit.outcome.value_or(outcome);
    resolved.videoLength = unit.videoLength.value_or(videoLength);
    return resolved;
}

void ApplyOverrides(AdTestConfig& config, const AdTestOverrides& overrides) {
    if (overrides.fillChance) config.fillChance = *overrides.fillChance;
    if (overrides.loadLatency) config.loadLatency = *overrides.loadLatency;
    if (overrides.outcome) config.outcome = *overrides.outcome;
    if (overrides.seed) config.seed = *overrides.seed;
    if (overrides.interstitialCap) config.interstitialCap = *overrides.interstitialCap;
    // A unit's own value would win over the global one in For, so it is cleared wherever an
    // override is given. Seed and cap have no per-unit value to clear.
    for (auto& [id, unit] : config.units) {
        if (overrides.fillChance) unit.fillChance.reset();
        if (overrides.loadLatency) unit.loadLatency.reset();
        if (overrides.outcome) unit.outcome.reset();
    }
}

std::optional<AdOutcome> ParseAdOutcome(std::string_view text) {
    for (const auto& [outcome, name] : kOutcomeNames)
        if (text == name) return outcome;
    return std::nullopt;
}

const char* AdOutcomeName(AdOutcome outcome) {
    for (const auto& [known, name] : kOutcomeNames)
        if (known == outcome) return name;
    return "finished";
}

bool ValidFillChance(double chance) {
    // NaN fails both comparisons, so it is refused without a separate test.
    return chance >= 0 && chance <= 1;
}

bool ValidLatency(double seconds) {
    return std::isfinite(seconds) && seconds >= 0 && seconds <= kLongestSeconds;
}

bool ValidInterstitialCap(double seconds) {
    return ValidLatency(seconds);
}

bool ValidVideoLength(double seconds) {
    // Zero is refused here, unlike for a latency: the progress bar of a video divides by its
    // length.
    return std::isfinite(seconds) && seconds > 0 && seconds <= kLongestSeconds;
}

}  // namespace engine
