/*
 * Fits out an engine for a run and settles its first scene. The order matters at the end: the
 * scenes are registered before FirstScene looks up the asked name or position among them. Services
 * are handed over as unique_ptrs, so the caller gives up `prefs` with the call.
 */
#include "app/runner/game_setup.h"

#include <cstdint>
#include <optional>

#include "app/runner/printable_text.h"
#include "app/script/text_numbers.h"
#include "content/art/GeneratedSprites.h"
#include "content/scenes/Scenes.h"
#include "platform/ads/simulated_placement_network.h"
#include "platform/ads/simulated_unit_network.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/ui_event_system.h"

namespace app {

namespace {

// The scene a run starts with: a name of the scene list or a position in it; "" when there
// is no such scene (after an error line naming the choices).
std::string FirstScene(engine::SceneManager& scenes, const std::string& asked) {
    if (asked.empty()) return scenes.NameAt(0);
    // Names go before positions, so a scene named "2" would win over the third in the list.
    if (scenes.IndexOf(asked) >= 0) return asked;
    // Positions count from 0: with five scenes "4" is the last, while "5" and "-1" reach the error
    // below. The range is checked in 64 bits, before the cast to int could cut a large number down
    // to a valid one.
    if (std::optional<int64_t> index = ParseWhole(asked);
        index && *index >= 0 && *index < scenes.Count())
        return scenes.NameAt(static_cast<int>(*index));
    std::string known;
    for (int i = 0; i < scenes.Count(); ++i) known += (i ? ", " : "") + scenes.NameAt(i);
    engine::Log::Error("--scene: there is no scene named '" + Printable(asked, 200) +
                       "' and no position of that number in the scene list (" + known + ")");
    return {};
}

}  // namespace

std::string SetUpGame(engine::Engine& engine, std::unique_ptr<engine::PrefsStore> prefs,
                      const engine::AdTestConfig& ads, const LaunchOptions& options) {
    engine.System<engine::InputSystem>();
    engine.System<engine::UIEventSystem>();
    engine.SetService<engine::PrefsStore>(std::move(prefs));
    engine.SetService<engine::SpriteSource>(std::make_unique<content::GeneratedSprites>());
    engine.SetService<engine::UnitAdNetwork>(
        std::make_unique<engine::SimulatedUnitNetwork>(engine, ads));
    engine.SetService<engine::PlacementAdNetwork>(
        std::make_unique<engine::SimulatedPlacementNetwork>(engine, ads));
    content::RegisterScenes(engine.GetScenes(), {options.mode, options.level});
    return FirstScene(engine.GetScenes(), options.scene);
}

}  // namespace app
