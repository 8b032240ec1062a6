#pragma once

#include <map>
#include <optional>
#include <string>

namespace engine {

enum class AdOutcome { Finished, Skipped, Failed };

// How the simulated networks behave in test mode.
struct AdTestConfig {
    struct Unit {
        std::optional<double> fillChance;
        std::optional<double> loadLatency;
        std::optional<AdOutcome> outcome;
        std::optional<double> videoLength;
    };
    double fillChance = 1.0;
    double loadLatency = 0.5;
    AdOutcome outcome = AdOutcome::Finished;
    double videoLength = 5.0;
    unsigned long long seed = 0;
    // Per ad-unit id or placement id; unset fields take the global values.
    std::map<std::string, Unit> units;
};

}  // namespace engine
