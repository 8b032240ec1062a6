#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "content/levels/LevelTable.h"
#include "content/test_scenes/StressLayouts.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

// The words of a text, lower case, without punctuation.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words(1);
    for (char c : text) {
        if (std::isalpha(static_cast<unsigned char>(c)))
            words.back() += char(std::tolower(static_cast<unsigned char>(c)));
        else if (!words.back().empty())
            words.emplace_back();
    }
    if (words.back().empty()) words.pop_back();
    return words;
}

TEST(LevelTable, EveryObjectiveReadsRightInBothModes) {
    // One text serves a level of either mode, so it names no piece that only one mode has.
    const char* const oneModesWords[] = {"laser",  "beam",   "shape",     "shapes",
                                         "damage", "rocket", "rockets",   "plane",
                                         "planes", "fire",   "crosshair", "launcher"};
    // Nor a rule of one mode in other words: the laser's damage from hits on the bare planet,
    // or on the house's walls and floors.
    const char* const oneModesRules[] = {"bare planet", "off the planet", "walls whole",
                                         "shots off", "burn"};
    // About eight seconds of typing: read before the level gets going.
    constexpr size_t kLongestObjective = 120;
    const std::vector<content::LevelRow>& rows = content::Levels().Levels;
    ASSERT_EQ(rows.size(), 9u);
    for (const content::LevelRow& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.Level) + ": " + row.Objective);
        std::vector<std::string> words = Words(row.Objective);
        EXPECT_GE(words.size(), 5u) << "no objective worth the panel";
        EXPECT_LE(row.Objective.size(), kLongestObjective);
        for (const std::string& word : words)
            for (const char* own : oneModesWords) EXPECT_NE(word, own);
        std::string lower;
        for (const std::string& word : words) lower += word + " ";
        for (const char* rule : oneModesRules)
            EXPECT_EQ(lower.find(rule), std::string::npos) << rule;
    }
}

TEST(LevelTable, ATableThatWouldMisleadTheLevelsIsRefusedForDefaultRows) {
    // Each row below once passed the reader: a level number out of place made the hint arrow
    // compute Level - 1 past the int range, a time of 1e30 overflowed the countdown's minutes.
    struct Case {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"not json", "{"},
        {"row out of place", R"({"Levels":[{"Level":2}]})"},
        {"lowest level number", R"({"Levels":[{"Level":-2147483648}]})"},
        {"time past a day", R"({"Levels":[{"Level":1,"LaserTime":1e30}]})"},
        {"negative time", R"({"Levels":[{"Level":1,"RocketTime":-1}]})"},
        {"no enemy to kill", R"({"Levels":[{"Level":1,"EnemiesToKill":0}]})"},
        {"ten rows", R"({"Levels":[{"Level":1},{"Level":2},{"Level":3},{"Level":4},{"Level":5},)"
                     R"({"Level":6},{"Level":7},{"Level":8},{"Level":9},{"Level":10}]})"},
    };
    const content::LevelRow defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const content::LevelTable table = content::ReadLevelTable(c.text);
        ASSERT_EQ(table.Levels.size(), 9u);
        for (size_t i = 0; i < table.Levels.size(); ++i) {
            EXPECT_EQ(table.Levels[i].Level, static_cast<int32_t>(i + 1));
            EXPECT_EQ(table.Levels[i].LaserTime, defaults.LaserTime);
            EXPECT_EQ(table.Levels[i].EnemiesToKill, defaults.EnemiesToKill);
        }
    }
}

TEST(LevelTable, AShortTableKeepsItsRowsAndIsFilledUpToNine) {
    const content::LevelTable table = content::ReadLevelTable(
        R"({"Levels":[{"Level":1,"LaserTime":30,"EnemiesToKill":2},{"Level":2,"RocketTime":86400}]})");
    ASSERT_EQ(table.Levels.size(), 9u);
    EXPECT_EQ(table.Levels[0].LaserTime, 30);
    EXPECT_EQ(table.Levels[0].EnemiesToKill, 2);
    EXPECT_EQ(table.Levels[1].RocketTime, 86400);
    EXPECT_EQ(table.Levels[8].Level, 9);
}

}  // namespace

// The growth benches stand on these: ten times the heaviest levels' shapes and planes must
// be built as asked, not cut back by the builders' range checks.
TEST(StressLayouts, TenTimesTheHeaviestLevelsAreBuiltWithoutCorrection) {
    engine::LogCapture log;
    engine::Engine engine;
    content::LaserLevelLayout laser = content::StressedLaserLayout(10);
    content::RocketLevelLayout rocket = content::StressedRocketLayout(10);
    EXPECT_EQ(laser.ShapeCount, 10 * content::DefaultLaserLevelLayout(9).ShapeCount);
    EXPECT_EQ(rocket.PlaneCount, 10 * content::DefaultRocketLevelLayout(9).PlaneCount);
    content::BuildLaserLevel(engine, content::kHeaviestPlanetLevel, laser);
    content::BuildRocketLevel(engine, content::kHeaviestPlanetLevel, rocket);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, ""), 0);
    EXPECT_TRUE(
        engine.Find("Mode1Level9Planet/Earth/Shape" + std::to_string(laser.ShapeCount), true));
    EXPECT_TRUE(engine.Find("Mode2Level9Planet/Earth/Loop" + std::to_string(rocket.PlaneCount) +
                                "/Plane" + std::to_string(rocket.PlaneCount),
                            true));
}
