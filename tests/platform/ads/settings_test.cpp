/*
 * Checks how ad test settings are read from JSON text, overridden by options and loaded from a
 * file. ReadAdSettings returns an empty string on success and a fault message otherwise, and a
 * faulty text must leave the config untouched. ApplyOverrides then goes on top of what was read,
 * and LoadAdSettings falls back to the defaults when a file cannot be used. Table rows pair a text
 * with a check or with a part of the expected message.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/ads/ad_settings_file.h"
#include "platform/core/log.h"

using namespace engine;

namespace {

struct GoodCase {
    const char* text;
    std::function<void(const AdTestConfig&)> check;
};

struct BadCase {
    // Matched as a part of the message, so a row may give just the start or the telling piece of
    // it.
    const char* text;
    const char* fault;
};

}  // namespace

TEST(AdSettings, GoodTextSetsWhatItNamesAndLeavesTheRest) {
    const std::vector<GoodCase> table = {
        {"{}",
         [](const AdTestConfig& c) {
             // No unit is named in the text, so resolving an arbitrary id gives the general
             // values, here the defaults.
             const AdTestConfig::Resolved r = c.For("any");
             EXPECT_EQ(r.fillChance, 1);
             EXPECT_EQ(r.loadLatency, 0.5);
             EXPECT_EQ(r.outcome, AdOutcome::Finished);
             EXPECT_EQ(r.videoLength, 5);
             EXPECT_EQ(c.interstitialCap, 60);
         }},
        {R"({"interstitialCap": 0})",
         [](const AdTestConfig& c) { EXPECT_EQ(c.interstitialCap, 0); }},
        {R"({"fill": false, "latency": 0, "outcome": "skipped", "videoLength": 2.5, "seed": 9})",
         [](const AdTestConfig& c) {
             // The fill setting takes a boolean or a number: false is stored as a chance of 0, and
             // true as 1.
             EXPECT_EQ(c.fillChance, 0);
             EXPECT_EQ(c.loadLatency, 0);
             EXPECT_EQ(c.outcome, AdOutcome::Skipped);
             EXPECT_EQ(c.videoLength, 2.5);
             EXPECT_EQ(c.seed, 9u);
         }},
        {R"({"fill": 0.25})", [](const AdTestConfig& c) { EXPECT_EQ(c.fillChance, 0.25); }},
        {R"({"fill": true, "latency": 3, "units": {"Rewarded_Android": {"outcome": "failed"},
             "ca-unit/1": {"fill": false, "latency": 0.1}}})",
         [](const AdTestConfig& c) {
             EXPECT_EQ(c.For("Rewarded_Android").outcome, AdOutcome::Failed);
             // The unit sets just its outcome, so its latency comes from the general value of 3,
             // not from the default of 0.5.
             EXPECT_EQ(c.For("Rewarded_Android").loadLatency, 3) << "a unit's unset value";
             EXPECT_EQ(c.For("ca-unit/1").fillChance, 0);
             EXPECT_EQ(c.For("ca-unit/1").loadLatency, 0.1);
             EXPECT_EQ(c.For("other").fillChance, 1);
         }},
    };
    for (const GoodCase& row : table) {
        SCOPED_TRACE(row.text);
        AdTestConfig config;
        EXPECT_EQ(ReadAdSettings(row.text, config), "");
        row.check(config);
    }
}

TEST(AdSettings, BadTextSaysWhatIsWrongAndChangesNothing) {
    const std::vector<BadCase> table = {
        {"", "not a JSON object: empty text"},
        {"{\"fill\": ", "not a JSON object: syntax error"},
        {"[1]", "not a JSON object: found an array"},
        {R"({"latncy": 1})", "unknown key \"latncy\" (known: fill, latency, outcome"},
        {R"({"fill": "yes"})", "fill needs true, false or a chance from 0 to 1"},
        {R"({"fill": 1.5})", "fill needs true, false or a chance from 0 to 1"},
        {R"({"latency": -1})", "latency needs a number of seconds from 0 to 86400"},
        {R"({"latency": 1e9})", "latency needs a number of seconds from 0 to 86400"},
        {R"({"videoLength": 0})", "videoLength needs a number of seconds above 0"},
        {R"({"outcome": "won"})", "outcome needs \"finished\", \"skipped\" or \"failed\""},
        {R"({"outcome": 1})", "outcome needs \"finished\""},
        {R"({"seed": -3})", "seed needs a whole number from 0 to 2147483647"},
        {R"({"interstitialCap": -1})", "interstitialCap needs a number of seconds from 0"},
        {R"({"units": {"a": {"interstitialCap": 5}}})", "units.\"a\".unknown key"},
        {R"({"seed": 1.5})", "seed needs a whole number"},
        {R"({"units": [1]})", "units needs an object keyed by ad-unit id or placement id"},
        {R"({"units": {"a": 1}})", "units.\"a\" needs an object"},
        {R"({"units": {"a": {"seed": 1}}})", "units.\"a\".unknown key \"seed\""},
        {R"({"latency": 2, "units": {"a": {"fill": -0.1}}})", "units.\"a\".fill needs"},
    };
    for (const BadCase& row : table) {
        SCOPED_TRACE(row.text);
        AdTestConfig config;
        // Differs from the default of 0.5 and from the latencies in the table, so both a reset and
        // a partial change would show. The last row needs this: its latency of 2 is valid and the
        // fault comes later, inside a unit.
        config.loadLatency = 7;
        const std::string fault = ReadAdSettings(row.text, config);
        EXPECT_NE(fault.find(row.fault), std::string::npos) << fault;
        EXPECT_EQ(config.loadLatency, 7) << "a bad text changed the settings";
        EXPECT_TRUE(config.units.empty());
    }
}

TEST(AdSettings, OptionsHoldOverTheFileForEveryUnit) {
    AdTestConfig config;
    ASSERT_EQ(ReadAdSettings(R"({"fill": 0.5, "seed": 4,
        "units": {"a": {"fill": 1, "outcome": "failed", "latency": 3}}})",
                             config),
              "");
    AdTestOverrides overrides;
    // Must win over both the general 0.5 and unit a's own chance of 1, since a unit's value
    // otherwise hides the general one.
    overrides.fillChance = 0;
    overrides.outcome = AdOutcome::Skipped;
    ApplyOverrides(config, overrides);
    EXPECT_EQ(config.For("a").fillChance, 0);
    EXPECT_EQ(config.For("a").outcome, AdOutcome::Skipped);
    // The overrides left latency unset, so the unit keeps its 3 s.
    EXPECT_EQ(config.For("a").loadLatency, 3) << "a value no option gave was lost";
    EXPECT_EQ(config.seed, 4u);
}

TEST(AdSettings, FileThatDoesNotReadKeepsTheDefaultsWithOneErrorLine) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("orbit-ads-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the file is loaded.
    std::ofstream(dir / "bad.json") << R"({"latency": "soon"})";
    std::ofstream(dir / "good.json") << R"({"latency": 2})";
    LogCapture log;

    EXPECT_EQ(LoadAdSettings(dir / "good.json", true).loadLatency, 2);
    // The flag tells whether the file has to exist: with false a missing one gives the defaults
    // silently, with true it also logs an error.
    EXPECT_EQ(LoadAdSettings(dir / "missing.json", false).loadLatency, 0.5);
    EXPECT_TRUE(log.Lines().empty()) << "a missing ads.json is no fault";

    // A file that exists but does not read is an error even when it was optional.
    EXPECT_EQ(LoadAdSettings(dir / "bad.json", false).loadLatency, 0.5);
    EXPECT_EQ(LoadAdSettings(dir / "missing.json", true).loadLatency, 0.5);
    EXPECT_EQ(LoadAdSettings(dir, true).loadLatency, 0.5);
    // One line each for the bad text, the required file that is missing and the directory given as
    // a file.
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Error, "bad.json': latency needs a number of seconds"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "missing.json': no such file"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "a directory, not a file"), 1);
    fs::remove_all(dir);
}
