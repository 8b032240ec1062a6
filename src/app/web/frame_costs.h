#pragma once

#include <cstddef>
#include <deque>
#include <vector>

namespace app {

// What each frame cost the engine, in milliseconds, until someone takes them: the newest
// kKept frames, so a page nobody reads keeps a bounded list.
class FrameCosts {
  public:
    static constexpr size_t kKept = 4096;

    // Adds one frame's cost, dropping the oldest past kKept.
    void Add(double milliseconds);
    // The costs added since the last Take, oldest first; the list is empty after it.
    std::vector<double> Take();

  private:
    std::deque<double> costs_;
};

}  // namespace app
