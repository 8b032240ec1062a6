#include "app/web/frame_costs_page.h"

#include <emscripten.h>

#include <vector>

#include "app/web/frame_costs.h"

namespace {

app::FrameCosts costs;
std::vector<double> taken;

}  // namespace

extern "C" {

void orbit_frame_costs_install();

// Moves the costs kept so far into a buffer the page reads; returns how many there are.
EMSCRIPTEN_KEEPALIVE int orbit_frame_costs_take() {
    taken = costs.Take();
    return static_cast<int>(taken.size());
}

// The buffer orbit_frame_costs_take filled, valid until its next call.
EMSCRIPTEN_KEEPALIVE const double* orbit_frame_costs_data() {
    return taken.data();
}
}

namespace app {

void InstallFrameCosts() {
    orbit_frame_costs_install();
}

double StartTimedFrame() {
    return emscripten_get_now();
}

void EndTimedFrame(double start) {
    costs.Add(emscripten_get_now() - start);
}

}  // namespace app
