#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace engine {

// What every drawn component shares: a material and whether it shows. It shows while it is
// enabled on an active object.
//
// Materials: `SharedMaterial` is the one this renderer draws with and may be shared with
// other renderers; editing it changes them all. `GetMaterial` gives this renderer its own
// copy on first call (unless the material is already its own), so edits through it change
// this renderer only.
class Renderer : public Component {
  public:
    const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
    // Draws with `material`, shared with whoever else holds it. Null is refused with a
    // warning line and replaced by a fresh copy of the renderer's default material.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material; the first call may replace the shared one by a copy.
    Material& GetMaterial();
    // Whether the renderer draws this frame.
    bool Visible() const { return IsActiveAndEnabled(); }

    // Draw order among see-through renderers: lower first.
    int sortingOrder = 0;

  protected:
    // With `material` null the renderer draws with its own copy of `defaultMaterial`.
    Renderer(std::shared_ptr<Material> material, const Material& defaultMaterial);

  private:
    std::shared_ptr<Material> material_;
    Material defaultMaterial_;
    bool ownsMaterial_ = false;
};

}  // namespace engine
