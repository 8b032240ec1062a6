#pragma once

#include "platform/physics/collider.h"

namespace engine {

// A sphere in its object's space; the object's largest scale axis scales the radius.
class SphereCollider final : public Collider {
  public:
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);
    float Radius() const { return radius_; }
    // A negative radius is refused with an error line.
    void SetRadius(float radius);

    ColliderShape Shape() const override;

  private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace engine
