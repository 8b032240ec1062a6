/*
 * Turns the contact points left by a physics step into events and delivers them to components.
 * Collect filters the points, files them under a key that does not depend on the order of the two
 * sides, and merges the sorted pairs with those of the previous step to find what began, lasted or
 * ended. Dispatch then calls the hooks from the stored events, reading contact details from
 * points_. It must therefore run before the next Collect, which overwrites both lists.
 */
#include "platform/physics/contacts.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/contact_dispatch.h"
#include "platform/physics/world_internals.h"

namespace engine::physics_detail {

namespace {
bool ShrunkToNothing(const Collider& collider) {
    constexpr float kNothing = 1e-4f;
    // One flattened axis is enough to count as nothing; fabs lets mirrored, negative scales
    // through.
    Vector3 scale = collider.Owner().LossyScale();
    return std::fabs(scale.x) < kNothing || std::fabs(scale.y) < kNothing ||
           std::fabs(scale.z) < kNothing;
}
}  // namespace

void ContactTracker::Collect(World& world) {
    points_.clear();
    int manifolds = world.dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = world.dispatcher.getManifoldByIndexInternal(m);
        bool predicted = world.dynamics.IsPredicted(manifold);
        for (int i = 0; i < manifold->getNumContacts(); ++i) {
            const btManifoldPoint& p = manifold->getContactPoint(i);
            ColliderRecord* r0 = world.RecordOf(manifold->getBody0(), p.m_index0);
            ColliderRecord* r1 = world.RecordOf(manifold->getBody1(), p.m_index1);
            // Either side may have no record, and a contact of a collider with itself is no pair.
            if (!r0 || !r1 || r0 == r1) continue;
            // A collider shrunk to nothing touches nothing (Bullet keeps a sliver of it).
            if (ShrunkToNothing(*r0->collider) || ShrunkToNothing(*r1->collider)) continue;
            // Parts of one body do not touch each other.
            if (r0->follows && r0->follows == r1->follows) continue;
            bool trigger = r0->collider->IsTrigger() || r1->collider->IsTrigger();
            // Triggers count real overlap only; solid pairs keep their resting contacts, which
            // hover around zero from step to step.
            if (trigger && p.getDistance() > 0) continue;
            // A trigger pair is dropped when neither side follows a body, a solid pair when
            // neither side is dynamic.
            if (trigger ? !r0->follows && !r1->follows
                        : !world.IsDynamic(*r0) && !world.IsDynamic(*r1))
                continue;
            // Bullet's normal points from body 1 to body 0.
            Point point;
            Vector3 normal = FromBt(p.m_normalWorldOnB);
            Vector3 on0 = FromBt(p.getPositionWorldOnA()), on1 = FromBt(p.getPositionWorldOnB());
            float separation = p.getDistance();
            if (predicted) {
                // The sweep keeps the centre of its sphere and the gap that sphere had to
                // close; the step closed it, and the bodies meet where the sphere met the
                // other surface.
                btScalar radius = manifold->getBody0()->getCcdSweptSphereRadius();
                // The stored point is the sphere's centre, so stepping back along the normal by
                // the radius reaches its surface: centre x 5, normal x -1 and radius 0.5 give 5.5.
                on0 = on1 = FromBt(p.getPositionWorldOnB() - p.m_normalWorldOnB * radius);
                separation = 0;
            }
            // Ordering by id gives a pair the same key whichever way round Bullet reports it. Ids
            // 7 and 3 become {3, 7}, with the normal flipped to point towards 3.
            if (r0->id < r1->id) {
                point.key = {r0->id, r1->id, trigger};
                point.onA = on0;
                point.onB = on1;
                point.normalTowardsA = normal;
            } else {
                point.key = {r1->id, r0->id, trigger};
                point.onA = on1;
                point.onB = on0;
                point.normalTowardsA = -normal;
            }
            point.separation = separation;
            points_.push_back(point);
            // Compares with the point just before only, so a pair whose points are not consecutive
            // is entered more than once; the erase after sorting removes the repeats.
            if (points_.size() == 1 || !(points_[points_.size() - 2].key == point.key)) {
                // Remember who the ids belong to while the records are at hand.
                bool firstIs0 = r0->id < r1->id;
                ColliderRecord* a = firstIs0 ? r0 : r1;
                ColliderRecord* b = firstIs0 ? r1 : r0;
                Pair pair;
                pair.key = point.key;
                pair.a = Ref<Collider>(a->collider);
                pair.b = Ref<Collider>(b->collider);
                pair.bodyA = Ref<Rigidbody>(a->follows);
                pair.bodyB = Ref<Rigidbody>(b->follows);
                pair.velocityA = FromBt(world.VelocityBeforeStep(*a));
                pair.velocityB = FromBt(world.VelocityBeforeStep(*b));
                current_.push_back(pair);
            }
        }
    }

    // Group the points by pair and drop duplicate pair entries (a pair may span manifolds).
    std::stable_sort(points_.begin(), points_.end(),
                     [](const Point& x, const Point& y) { return x.key < y.key; });
    std::stable_sort(current_.begin(), current_.end(),
                     [](const Pair& x, const Pair& y) { return x.key < y.key; });
    // std::unique drops only neighbouring repeats, so it needs the sort above.
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                   current_.end());
    // Both lists are sorted by the same key, so one forward pass finds each pair's range. Points
    // keyed K, K, L give K the range 0 with count 2 and L the range 2 with count 1.
    size_t p = 0;
    for (Pair& pair : current_) {
        while (p < points_.size() && points_[p].key < pair.key) ++p;
        pair.firstPoint = static_cast<uint32_t>(p);
        while (p < points_.size() && points_[p].key == pair.key) ++p;
        pair.pointCount = static_cast<uint32_t>(p) - pair.firstPoint;
    }

    events_.clear();
    size_t i = 0, j = 0;
    // Merges two sorted lists. For triggers, previous {1,2}, {1,3} against current {1,3}, {2,4}
    // yields Exit, Stay, Enter in that order.
    while (i < current_.size() || j < previous_.size()) {
        if (j == previous_.size() || (i < current_.size() && current_[i].key < previous_[j].key)) {
            const Pair& pair = current_[i++];
            events_.push_back({pair.key.trigger ? Kind::Enter : Kind::Collision, pair});
        } else if (i == current_.size() || previous_[j].key < current_[i].key) {
            const Pair& pair = previous_[j++];
            // Solid pairs report only their start, so one that ends or goes on produces no event.
            // An Exit pair's point range belongs to an earlier points_ and must not be read.
            if (pair.key.trigger) events_.push_back({Kind::Exit, pair});
        } else {
            const Pair& pair = current_[i++];
            ++j;
            if (pair.key.trigger) events_.push_back({Kind::Stay, pair});
        }
    }
    // This step's pairs become the next comparison's baseline; current_ is left empty, as the next
    // Collect appends to it.
    previous_.swap(current_);
    current_.clear();
}

void ContactTracker::Dispatch() {
    for (const Event& event : events_) {
        const Pair& pair = event.pair;
        if (event.kind == Kind::Collision) {
            Collision toA = MakeCollision(pair, true);
            Deliver(pair.a, pair.bodyA, pair.b, event.kind, &toA);
            // Built after side A's hooks have run, since those may have destroyed something;
            // Deliver checks both colliders again.
            Collision toB = MakeCollision(pair, false);
            Deliver(pair.b, pair.bodyB, pair.a, event.kind, &toB);
        } else {
            Deliver(pair.a, pair.bodyA, pair.b, event.kind, nullptr);
            Deliver(pair.b, pair.bodyB, pair.a, event.kind, nullptr);
        }
    }
    // Each event is delivered once; another Dispatch without a Collect does nothing.
    events_.clear();
}

Collision ContactTracker::MakeCollision(const Pair& pair, bool forA) const {
    Collision c;
    c.collider = forA ? pair.b : pair.a;
    // The other collider may already be gone, in which case the object reference stays empty.
    Collider* other = c.collider.Get();
    c.object = other ? Ref<GameObject>(other->Owner()) : Ref<GameObject>();
    c.rigidbody = forA ? pair.bodyB : pair.bodyA;
    // With A moving at 3 and B at -2 along an axis, A is told -5 and B is told 5.
    c.relativeVelocity = forA ? pair.velocityB - pair.velocityA : pair.velocityA - pair.velocityB;
    c.contacts.reserve(pair.pointCount);
    for (uint32_t k = pair.firstPoint; k < pair.firstPoint + pair.pointCount; ++k) {
        const Point& p = points_[k];
        // The point lies on the other collider's surface; the normal leaves it.
        if (forA)
            c.contacts.push_back({p.onB, p.normalTowardsA, p.separation});
        else
            c.contacts.push_back({p.onA, -p.normalTowardsA, p.separation});
    }
    return c;
}

void ContactTracker::Deliver(const Ref<Collider>& self, const Ref<Rigidbody>& selfBody,
                             const Ref<Collider>& other, Kind kind, const Collision* collision) {
    Collider* receiver = self.Get();
    if (!receiver || !other) return;
    // The collider's own object hears it, and so does the body's object it moves with.
    Ref<GameObject> objects[2] = {Ref<GameObject>(receiver->Owner()), {}};
    // When the body sits on the collider's own object the second slot stays empty, so its
    // components are not called twice.
    if (Rigidbody* body = selfBody.Get(); body && &body->Owner() != &receiver->Owner())
        objects[1] = Ref<GameObject>(body->Owner());
    for (const Ref<GameObject>& objectRef : objects) {
        GameObject* object = objectRef.Get();
        if (!object) continue;
        // Hooks may add or remove components, so the list is copied as references first instead of
        // walking the object's own list while calling them.
        receivers_.clear();
        for (const auto& component : object->Components())
            receivers_.push_back(Ref<Component>(component.get()));
        for (size_t k = 0; k < receivers_.size(); ++k) {
            Component* c = receivers_[k].Get();
            Collider* otherCollider = other.Get();
            // Checked again before every hook, because the one before may have destroyed the other
            // collider or this object.
            if (!otherCollider || !objectRef) return;
            // A component that an earlier hook destroyed or disabled is skipped, and the rest
            // still hear the event.
            if (!c || !ContactDispatch::Receives(*c)) continue;
            switch (kind) {
                case Kind::Enter:
                    ContactDispatch::TriggerEnter(*c, *otherCollider);
                    break;
                case Kind::Stay:
                    ContactDispatch::TriggerStay(*c, *otherCollider);
                    break;
                case Kind::Exit:
                    ContactDispatch::TriggerExit(*c, *otherCollider);
                    break;
                case Kind::Collision:
                    ContactDispatch::CollisionEnter(*c, *collision);
                    break;
            }
        }
    }
}

}  // namespace engine::physics_detail
