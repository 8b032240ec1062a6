#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/ads/ad_test_config.h"

namespace engine {

// The simulated networks' settings, a JSON object in which every key may be left out:
//
//     {"fill": true, "latency": 0.5, "outcome": "finished", "videoLength": 5, "seed": 7,
//      "units": {"<ad-unit id or placement id>": {"fill": 0.5, "outcome": "skipped"}}}
//
// "fill" is true, false or a chance from 0 to 1; "outcome" is "finished", "skipped" or
// "failed"; a unit takes "fill", "latency", "outcome" and "videoLength". An unknown key is an
// error, so that a misspelt one does not quietly change nothing.
inline constexpr const char* kAdSettingsFile = "ads.json";

// Reads settings text over `config`: "" when it reads, else what is wrong (and then `config`
// is as it was).
std::string ReadAdSettings(std::string_view text, AdTestConfig& config);

// The settings of a file over the defaults. A missing file gives the defaults, silently
// unless `required`; a file that cannot be read gives them after one error line that names
// the file and the fault.
AdTestConfig LoadAdSettings(const std::filesystem::path& file, bool required);

}  // namespace engine
