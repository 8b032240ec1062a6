/*
 * Checks that a FrameCosts past kKept entries drops its oldest, and that Take empties it.
 */
#include "app/web/frame_costs.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(FrameCosts, APageThatReadsLateGetsTheNewestFramesOnceInOrder) {
    FrameCosts costs;
    // Adds 0 to kKept + 2, so 0, 1 and 2 drop out.
    for (size_t i = 0; i < FrameCosts::kKept + 3; ++i) costs.Add(static_cast<double>(i));
    std::vector<double> taken = costs.Take();
    ASSERT_EQ(taken.size(), FrameCosts::kKept);
    EXPECT_EQ(taken.front(), 3.0);
    EXPECT_EQ(taken.back(), static_cast<double>(FrameCosts::kKept + 2));
    EXPECT_TRUE(costs.Take().empty());
    costs.Add(7.5);
    EXPECT_EQ(costs.Take(), std::vector<double>{7.5});
}

}  // namespace
}  // namespace app
