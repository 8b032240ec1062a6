#pragma once

#include "platform/physics/collider.h"

namespace engine {

// An axis-aligned box in its object's space, scaled with the object on each axis.
class BoxCollider final : public Collider {
  public:
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);
    Vector3 Size() const { return size_; }
    // Edge lengths; a negative one is refused with an error line.
    void SetSize(Vector3 size);

    ColliderShape Shape() const override;

  private:
    Vector3 center_;
    Vector3 size_ = Vector3::One();
};

}  // namespace engine
