/*
 * Turns the JSON settings of the test ads into an AdTestConfig, and any fault into one line of
 * text that says where it stands. ReadAdSettings parses the text and lets ReadSettings walk it:
 * unknown keys are refused first, then the shared values are read, then each entry of "units" goes
 * through the same ReadUnit. Faults travel up as exceptions and become the returned string at
 * ReadAdSettings. LoadAdSettings puts the file handling around that and falls back to plain
 * defaults when the text is refused.
 */
#include "platform/ads/ad_settings_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/core/log.h"
#include "platform/json/json.h"

namespace engine {

namespace {

// A fault in the settings, with the key path where it stands.
class SettingsFault : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Stops at the first name that is not in `known`. `where` is the key path put ahead of the
// message, so a misspelt "fil" in unit "a" reads: units."a".unknown key "fil" (known: fill,
// latency, outcome, videoLength).
void RefuseUnknownKeys(const json::Node& object, const std::string& where,
                       std::initializer_list<std::string_view> known) {
    for (const std::string& name : object.MemberNames()) {
        bool found = false;
        for (std::string_view key : known) found = found || key == name;
        if (found) continue;
        std::string list;
        for (std::string_view key : known) list += (list.empty() ? "" : ", ") + std::string(key);
        throw SettingsFault(where + "unknown key " + Quoted(name) + " (known: " + list + ")");
    }
}

// `need` completes the message, as in "latency needs a number of seconds from 0 to 86400". The
// type is tested first, so the range check runs on numbers alone.
double Number(const json::Node& value, const std::string& key, bool (*valid)(double),
              const char* need) {
    if (!value.IsNumber() || !valid(value.Double())) throw SettingsFault(key + " needs " + need);
    return value.Double();
}

double FillChance(const json::Node& value, const std::string& key) {
    // true becomes chance 1 and false chance 0; anything else has to pass as a number, so 0.5 is
    // taken and "yes" is refused.
    if (value.IsBool()) return value.Bool() ? 1 : 0;
    return Number(value, key, ValidFillChance, "true, false or a chance from 0 to 1");
}

AdOutcome Outcome(const json::Node& value, const std::string& key) {
    // A value that is not a string leaves this empty, just as an unknown word does, so both end in
    // the same message below.
    std::optional<AdOutcome> outcome;
    try {
        outcome = ParseAdOutcome(value.String());
    } catch (const json::JsonError&) {
    }
    if (!outcome) throw SettingsFault(key + " needs \"finished\", \"skipped\" or \"failed\"");
    return *outcome;
}

// The values a unit and the whole file share, under `prefix` ("" or units."id".).
void ReadUnit(const json::Node& object, const std::string& prefix, AdTestConfig::Unit& unit) {
    // A key that is left out leaves its optional unset, which is what lets value_or fall back to
    // the wider value later.
    if (auto v = object.Find("fill")) unit.fillChance = FillChance(v, prefix + "fill");
    if (auto v = object.Find("latency"))
        unit.loadLatency =
            Number(v, prefix + "latency", ValidLatency, "a number of seconds from 0 to 86400");
    if (auto v = object.Find("outcome")) unit.outcome = Outcome(v, prefix + "outcome");
    if (auto v = object.Find("videoLength"))
        unit.videoLength = Number(v, prefix + "videoLength", ValidVideoLength,
                                  "a number of seconds above 0, up to 86400");
}

void ReadSettings(const json::Node& root, AdTestConfig& config) {
    RefuseUnknownKeys(
        root, "",
        {"fill", "latency", "outcome", "videoLength", "seed", "interstitialCap", "units"});
    // The top-level values go through a Unit as well, so they meet the same checks as a unit's
    // own. Those the text leaves out keep what `config` already held.
    AdTestConfig::Unit global;
    ReadUnit(root, "", global);
    config.fillChance = global.fillChance.value_or(config.fillChance);
    config.loadLatency = global.loadLatency.value_or(config.loadLatency);
    config.outcome = global.outcome.value_or(config.outcome);
    config.videoLength = global.videoLength.value_or(config.videoLength);
    if (auto v = root.Find("seed")) {
        // -1 stands for "no usable number": it survives when Int() throws, so the one test below
        // refuses both a wrong type and a negative seed.
        int32_t seed = -1;
        try {
            seed = v.Int();
        } catch (const json::JsonError&) {
        }
        if (seed < 0) throw SettingsFault("seed needs a whole number from 0 to 2147483647");
        config.seed = static_cast<uint32_t>(seed);
    }
    if (auto v = root.Find("interstitialCap"))
        config.interstitialCap = Number(v, "interstitialCap", ValidInterstitialCap,
                                        "a number of seconds from 0 (no cap) to 86400");
    auto units = root.Find("units");
    if (!units) return;
    std::vector<std::string> ids;
    try {
        ids = units.MemberNames();
    } catch (const json::JsonError&) {
        throw SettingsFault("units needs an object keyed by ad-unit id or placement id");
    }
    for (const std::string& id : ids) {
        const std::string prefix = "units." + Quoted(id) + ".";
        json::Node unit = units.Find(id);
        try {
            unit.ExpectObject();
        } catch (const json::JsonError&) {
            throw SettingsFault("units." + Quoted(id) + " needs an object");
        }
        RefuseUnknownKeys(unit, prefix, {"fill", "latency", "outcome", "videoLength"});
        // units[id] creates the entry if there is none; an existing one is changed key by key and
        // keeps the rest. An empty object gives an entry with nothing set, which resolves to the
        // global values.
        ReadUnit(unit, prefix, config.units[id]);
    }
}

}  // namespace

std::string ReadAdSettings(std::string_view text, AdTestConfig& config) {
    // All reading goes into a copy, so a fault halfway through, say in the third unit, leaves the
    // caller's config untouched.
    AdTestConfig read = config;
    try {
        const json::Document document(text);
        ReadSettings(document.Root(), read);
    } catch (const json::JsonError& error) {
        return error.Member().empty() ? error.Reason() : error.Member() + ": " + error.Reason();
    } catch (const SettingsFault& fault) {
        return fault.what();
    }
    config = std::move(read);
    return {};
}

AdTestConfig LoadAdSettings(const std::filesystem::path& file, bool required) {
    AdTestConfig config;
    // Returns a fresh AdTestConfig, so one bad key discards the whole file's settings and not just
    // that key.
    auto refuse = [&](const std::string& what) {
        Log::Error("ad settings '" + file.string() + "': " + what +
                   "; test ads keep their defaults");
        return AdTestConfig{};
    };
    std::error_code error;
    // The error_code overload does not throw; a check that itself fails gives false and is treated
    // as a missing file.
    if (!std::filesystem::exists(file, error)) {
        if (required) return refuse("no such file");
        return config;
    }
    // Tested before opening, because on some platforms a directory opens as a stream and the
    // failure would show up only on reading.
    if (std::filesystem::is_directory(file, error)) return refuse("a directory, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) return refuse(std::string("cannot be read: ") + std::strerror(errno));
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (std::string fault = ReadAdSettings(text, config); !fault.empty()) return refuse(fault);
    return config;
}

}  // namespace engine
