#pragma once

#include "platform/physics/collider.h"

namespace engine {

// A capsule along one of its object's axes. The height runs end to end, caps included; the
// scale along the axis scales the height, the larger of the other two the radius.
class CapsuleCollider final : public Collider {
  public:
    enum Axis { kX = 0, kY = 1, kZ = 2 };

    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);
    float Radius() const { return radius_; }
    // A negative radius is refused with an error line.
    void SetRadius(float radius);
    float Height() const { return height_; }
    // A negative height is refused with an error line; one below twice the radius is a sphere.
    void SetHeight(float height);
    int Direction() const { return axis_; }
    // An axis outside 0..2 is refused with an error line.
    void SetDirection(int axis);

    ColliderShape Shape() const override;

  private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2;
    int axis_ = kY;
};

}  // namespace engine
