/*
 * Looks up the current engine's ad networks and, where none is installed, makes a simulated one
 * that engine's service. Later calls then find the same object, and a network installed beforehand
 * is left in place.
 */
#include <memory>

#include "platform/ads/ad_networks.h"
#include "platform/ads/simulated_placement_network.h"
#include "platform/ads/simulated_unit_network.h"
#include "platform/core/engine.h"

namespace engine::Ads {

UnitAdNetwork& Units() {
    Engine& engine = Engine::Current();
    if (auto* network = engine.FindService<UnitAdNetwork>()) return *network;
    return engine.SetService<UnitAdNetwork>(std::make_unique<SimulatedUnitNetwork>(engine));
}

PlacementAdNetwork& Placements() {
    Engine& engine = Engine::Current();
    if (auto* network = engine.FindService<PlacementAdNetwork>()) return *network;
    return engine.SetService<PlacementAdNetwork>(
        std::make_unique<SimulatedPlacementNetwork>(engine));
}

}  // namespace engine::Ads
