/*
 * Keeps frame costs in a queue that drops its oldest entry when full and empties when taken.
 */
#include "app/web/frame_costs.h"

namespace app {

void FrameCosts::Add(double milliseconds) {
    if (costs_.size() == kKept) costs_.pop_front();
    costs_.push_back(milliseconds);
}

std::vector<double> FrameCosts::Take() {
    std::vector<double> taken(costs_.begin(), costs_.end());
    costs_.clear();
    return taken;
}

}  // namespace app
