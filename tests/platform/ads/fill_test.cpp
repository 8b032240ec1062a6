/*
 * Checks AdFill, which decides whether a simulated ad load fills. The decision depends on the
 * seed, the unit's name and how many loads that unit has had, so a run can be repeated exactly.
 * The last test checks the same through whole ad scenes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ad_scene.h"
#include "platform/ads/ad_fill.h"

using namespace engine;

namespace {

// Each call moves the unit on by one load, so a second call continues the sequence instead of
// repeating it.
std::vector<bool> Loads(AdFill& fill, const std::string& unit, int count, double chance) {
    std::vector<bool> fills;
    for (int i = 0; i < count; ++i) fills.push_back(fill.NextLoadFills(unit, chance));
    return fills;
}

}  // namespace

TEST(AdFill, NthLoadOfAUnitDecidesAlikeWhateverOtherUnitsDo) {
    AdFill alone(7), busy(7);
    const std::vector<bool> expected = Loads(alone, "unit-a", 40, 0.5);
    std::vector<bool> interleaved;
    for (int i = 0; i < 40; ++i) {
        // Between 0 and 2 loads of the other unit come before each load of "unit-a"; a sequence
        // shared by the units would shift and differ.
        Loads(busy, "unit-b", i % 3, 0.5);
        interleaved.push_back(busy.NextLoadFills("unit-a", 0.5));
    }
    EXPECT_EQ(interleaved, expected);
    AdFill reseeded(8);
    EXPECT_NE(Loads(reseeded, "unit-a", 40, 0.5), expected) << "the seed changes nothing";
    AdFill other(7);
    EXPECT_NE(Loads(other, "unit-c", 40, 0.5), expected) << "every unit draws alike";
}

TEST(AdFill, ChanceIsTheShareOfLoadsThatFill) {
    AdFill fill(3);
    int filled = 0;
    for (int i = 0; i < 4000; ++i) filled += fill.NextLoadFills("unit", 0.25);
    // The standard deviation of the share over 4000 loads is about 0.007, so 0.03 leaves more than
    // four of them.
    EXPECT_NEAR(filled / 4000.0, 0.25, 0.03);
    for (bool fills : Loads(fill, "unit", 50, 1)) EXPECT_TRUE(fills);
    for (bool fills : Loads(fill, "unit", 50, 0)) EXPECT_FALSE(fills);
}

TEST(AdFill, NetworksWithTheSameSeedShowTheSameBanners) {
    AdTestConfig config;
    config.fillChance = 0.5;
    config.seed = 11;
    auto shownLoads = [&config] {
        AdScene s(config);
        std::vector<bool> shown;
        for (int i = 0; i < 12; ++i) {
            auto banner = s.units.CreateBanner("banner-unit", AdSize::Banner, AdPosition::Top);
            banner->LoadAd({});
            s.StepSeconds(0.6);
            // The previous banner's view ended with its loop pass and the steps above removed its
            // object, so what is found belongs to this load.
            shown.push_back(s.Find("AdBanner") != nullptr);
        }
        return shown;
    };
    const std::vector<bool> first = shownLoads();
    EXPECT_EQ(shownLoads(), first);
    // Both outcomes must occur, or two equal runs would prove nothing.
    EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), false), 0);
}
