#include "platform/ads/simulated_placement_network.h"

#include <utility>

namespace engine {

SimulatedPlacementNetwork::SimulatedPlacementNetwork(Engine& engine, AdTestConfig config)
    : engine_(engine), config_(std::move(config)) {}

SimulatedPlacementNetwork::~SimulatedPlacementNetwork() = default;

void SimulatedPlacementNetwork::Initialize(const std::string&, bool) {}
bool SimulatedPlacementNetwork::IsReady() const {
    return false;
}
bool SimulatedPlacementNetwork::IsReady(const std::string&) const {
    return false;
}
void SimulatedPlacementNetwork::Show(Component&, std::function<void(ShowResult)>) {}
void SimulatedPlacementNetwork::Show(Component&, const std::string&,
                                     std::function<void(ShowResult)>) {}

}  // namespace engine
