/*
 * Steps the Bullet simulation and answers ray casts against it. A step or a query first applies
 * pending changes to the world, so neither runs on outdated shapes. A ray becomes a finite
 * segment, Bullet tests it through a callback that filters by layer and trigger, and the accepted
 * hits are converted from fractions of that segment into points and distances. The segment's
 * length has to travel along with its two ends, because a fraction has no meaning without it.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/world_internals.h"

namespace engine {

namespace {

using physics_detail::ColliderRecord;
using physics_detail::FromBt;
using physics_detail::ToBt;
using physics_detail::World;

// Beyond this a ray is cut at the edge of the world: Bullet takes a segment, and a very long
// one loses precision in its hit fraction.
constexpr float kLongRay = 1e4f;

struct Filter {
    unsigned layerMask;
    bool triggers;

    bool Accepts(const Collider& c) const {
        if (!triggers && c.IsTrigger()) return false;
        int layer = c.Owner().Layer();
        // The range test comes first because shifting by a negative or too large count is
        // undefined. With mask 8 (binary 1000), layer 3 gives 8 >> 3 = 1 and passes, while layer 2
        // gives 2, whose lowest bit is 0, and is rejected.
        return layer >= 0 && layer < LayerNames::kCount && ((layerMask >> layer) & 1u);
    }
};

// Colliders standing alone are filtered before Bullet tests their shape; a body's parts one by
// one as they are hit.
bool NeedsTest(const World& world, const Filter& filter, const btBroadphaseProxy* proxy) {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() != physics_detail::kColliderRecord) return true;
    return filter.Accepts(*world.RecordOf(object, -1)->collider);
}

ColliderRecord* AcceptedRecord(const World& world, const Filter& filter,
                               const btCollisionWorld::LocalRayResult& r) {
    // For a compound shape Bullet reports the child's index in m_triangleIndex, for a mesh the
    // triangle's. A plain convex shape comes without shape info, so -1 says there is no part.
    int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* record = world.RecordOf(r.m_collisionObject, part);
    return record && filter.Accepts(*record->collider) ? record : nullptr;
}

btVector3 WorldNormal(const btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    // A local normal is only rotated; applying the whole transform would add the object's position
    // to a direction.
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Normalizing a near-zero vector would divide by almost nothing, so it is passed on as it is.
    return n.fuzzyZero() ? n : n.normalized();
}

class ClosestHit final : public btCollisionWorld::RayResultCallback {
  public:
    ClosestHit(const World& world, Filter filter) : world_(world), filter_(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return NeedsTest(world_, filter_, proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        ColliderRecord* record = AcceptedRecord(world_, filter_, r);
        // Returning the unchanged fraction lets Bullet go on testing up to the same distance, so a
        // filtered-out collider does not hide those behind it.
        if (!record || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        record_ = record;
        normal_ = WorldNormal(r, normalInWorldSpace);
        // The returned fraction shortens the ray for the rest of the test: after a hit at 0.5, one
        // at 0.7 is dropped and one at 0.3 takes over.
        return r.m_hitFraction;
    }

    // Still null after the ray test when no accepted collider was hit.
    ColliderRecord* record_ = nullptr;
    btVector3 normal_{0, 0, 0};

  private:
    const World& world_;
    Filter filter_;
};

class AllHits final : public btCollisionWorld::RayResultCallback {
  public:
    struct Hit {
        ColliderRecord* record;
        btScalar fraction;
        btVector3 normal;
    };

    AllHits(const World& world, Filter filter) : world_(world), filter_(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return NeedsTest(world_, filter_, proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        if (ColliderRecord* record = AcceptedRecord(world_, filter_, r)) {
            m_collisionObject = r.m_collisionObject;
            hits_.push_back({record, r.m_hitFraction, WorldNormal(r, normalInWorldSpace)});
        }
        // Left at its starting value of 1, so the ray is never shortened and colliders behind a
        // hit are still reported.
        return m_closestHitFraction;
    }

    std::vector<Hit> hits_;

  private:
    const World& world_;
    Filter filter_;
};

float Axis(Vector3 v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// The segment Bullet tests for a ray; false when nothing can be hit.
bool Segment(World& world, const Ray& ray, float maxDistance, btVector3& from, btVector3& to,
             float& length) {
    // Unit length makes `length` and the hit distances come out in metres.
    Vector3 direction = ray.direction.Normalized();
    if (direction.SqrMagnitude() == 0 || !std::isfinite(direction.SqrMagnitude())) {
        Log::Error("ray cast refused: the direction has no length");
        return false;
    }
    // Written as a negation so that a NaN distance is refused too.
    if (!(maxDistance > 0) || world.colliders.empty()) return false;
    length = maxDistance;
    if (length > kLongRay) {
        btVector3 low, high;
        world.broadphase.getBroadphaseAabb(low, high);
        // Where the ray leaves the world's bounds (slab test), a metre beyond.
        float enter = 0, leave = length;
        // With bounds from 10 to 20 on x, a ray from the origin along +x gets t0 = 9 and t1 = 21,
        // and is cut at 21 if the other axes allow it.
        for (int axis = 0; axis < 3; ++axis) {
            float o = Axis(ray.origin, axis), d = Axis(direction, axis);
            float lo = low[axis] - 1, hi = high[axis] + 1;
            // A ray parallel to this pair of planes never crosses them: it lies between them
            // throughout or misses the box, and dividing by d would be meaningless.
            if (std::fabs(d) < 1e-12f) {
                if (o < lo || o > hi) return false;
                continue;
            }
            float t0 = (lo - o) / d, t1 = (hi - o) / d;
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
        }
        // Empty when the ray misses the box, or when the box lies behind the origin, since `enter`
        // starts at 0.
        if (leave <= enter) return false;
        length = leave;
    }
    // The segment starts at the ray's origin, not at `enter`, so that fractions measure distance
    // from the origin.
    from = ToBt(ray.origin);
    to = ToBt(ray.origin + direction * length);
    return true;
}

void Fill(RaycastHit& hit, const ColliderRecord& record, const btVector3& from, const btVector3& to,
          btScalar fraction, const btVector3& normal, float length) {
    hit.collider = Ref<Collider>(record.collider);
    hit.object = Ref<GameObject>(record.collider->Owner());
    hit.rigidbody = Ref<Rigidbody>(record.follows);
    hit.point = FromBt(from.lerp(to, fraction));
    hit.normal = FromBt(normal);
    // `length` is the cut length, not the caller's maxDistance, which may be infinite: fraction
    // 0.25 of a 40 metre segment is 10 metres.
    hit.distance = fraction * length;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : world_(std::make_unique<World>(engine)) {}

// Defined here because the header only forward-declares World, and unique_ptr needs the complete
// type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::PhysicsStep(float step) {
    world_->ApplyChanges();
    world_->SyncPoses();
    world_->Step(step);
    world_->WriteBack();
    // Collect has to finish before Dispatch, whose hooks may destroy colliders, and both follow
    // WriteBack so that hooks find objects at their new poses.
    world_->contacts.Collect(*world_);
    world_->contacts.Dispatch();
}

void PhysicsWorld::SyncTransforms() {
    world_->ApplyChanges();
    world_->SyncPoses();
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, unsigned layerMask,
                           TriggerQuery triggers) {
    // Clears results of an earlier cast, so a miss leaves a default hit.
    hit = RaycastHit{};
    world_->ApplyChanges();
    btVector3 from, to;
    float length = 0;
    if (!Segment(*world_, ray, maxDistance, from, to, length)) return false;
    ClosestHit callback(*world_, {layerMask, triggers == TriggerQuery::Hit});
    world_->dynamics.rayTest(from, to, callback);
    if (!callback.record_) return false;
    Fill(hit, *callback.record_, from, to, callback.m_closestHitFraction, callback.normal_, length);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance,
                                                 unsigned layerMask, TriggerQuery triggers) {
    std::vector<RaycastHit> hits;
    world_->ApplyChanges();
    btVector3 from, to;
    float length = 0;
    if (!Segment(*world_, ray, maxDistance, from, to, length)) return hits;
    AllHits callback(*world_, {layerMask, triggers == TriggerQuery::Hit});
    world_->dynamics.rayTest(from, to, callback);
    // Bullet does not report hits in order along the ray; the stable sort keeps equal fractions in
    // the order they were reported.
    std::stable_sort(callback.hits_.begin(), callback.hits_.end(),
                     [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    hits.resize(callback.hits_.size());
    for (size_t i = 0; i < hits.size(); ++i) {
        const auto& h = callback.hits_[i];
        Fill(hits[i], *h.record, from, to, h.fraction, h.normal, length);
    }
    return hits;
}

size_t PhysicsWorld::ColliderCount() const {
    return world_->colliders.size();
}

}  // namespace engine
