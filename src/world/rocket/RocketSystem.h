#pragma once

#include "platform/core/component.h"
#include "platform/core/templates.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace game {

// Sits on each rocket: a hit on a plane scores it and destroys it, a hit on anything else only
// shows the impact effect.
class RocketSystem : public engine::Component {
  public:
    engine::TemplateRef HitParticles;   // impact effect on anything but a plane; optional
    engine::TemplateRef PlaneParticle;  // explosion on a plane; optional

  protected:
    // On the first and every later collision. Destroys the plane hit (at the end of the
    // frame) and, with an effect template, this rocket 4 seconds later.
    void OnCollision(const engine::Collision& collision) override;

  private:
    // The effect at the contact, the rocket shrunk away, its first child hidden, and both
    // removed later; the blast sound. Nothing but the sound without a template.
    void ShowImpact(const engine::TemplateRef& effect, engine::Vector3 point,
                    engine::Quaternion rotation);
};

}  // namespace game
