/*
 * Sets the sky box angle from total game time rather than adding steps, so 10 seconds give 5
 * degrees at any frame rate.
 */
#include "world/planet/SkyRotation.h"

#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/render/render_settings.h"

namespace game {

using namespace engine;

void SkyRotation::OnFrame() {
    auto& sky = RenderSettings::Of(Owner().GetEngine()).skybox;
    if (sky)
        sky->SetFloat(RenderSettings::kRotation,
                      static_cast<float>(Time::GameTime()) * rotationSpeed);
}

}  // namespace game
