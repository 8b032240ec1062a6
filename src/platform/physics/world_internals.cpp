/*
 * Keeps a Bullet world matched to the engine's colliders and rigidbodies, each held as a record.
 * Marking a record dirty defers the work to ApplyChanges, which places colliders and then rebuilds
 * bodies. A solid collider that is no mesh and has a body above it becomes a part of that body's
 * shape; others get a collision object of their own. SyncPoses carries object poses into Bullet
 * before a step, and WriteBack carries dynamic bodies' poses out after it. RecordOf leads from a
 * Bullet object back to its collider.
 */
#include "platform/physics/world_internals.h"

#include <algorithm>

namespace engine::physics_detail {

namespace {

// Bullet multiplies the spin by 0.95 to the power of the seconds passed, so a free body loses
// about 5 % of it per second.
constexpr float kAngularDamping = 0.05f;

// Removes in constant time by moving the last record into the gap: taking A from A, B, C leaves C,
// B, and C's slot becomes 0. The record is destroyed here, so the caller's pointer is dead
// afterwards, and list order is not kept.
template <class Record>
void SwapRemove(std::vector<std::unique_ptr<Record>>& list, Record* record) {
    size_t slot = record->slot;
    if (slot >= list.size() || list[slot].get() != record) return;
    if (slot + 1 != list.size()) {
        list[slot] = std::move(list.back());
        list[slot]->slot = slot;
    }
    list.pop_back();
}

}  // namespace

Pose WorldPose(const GameObject& object) {
    return {object.Position(), object.Rotation(), object.LossyScale()};
}

// Position and rotation become relative to the parent, but the scale stays the child's world
// scale, because that is what its shape is built with.
Pose RelativePose(const Pose& parent, const Pose& child) {
    Quaternion inverse = parent.rotation.Inverse();
    return {inverse * (child.position - parent.position), (inverse * child.rotation).Normalized(),
            child.scale};
}

Pose PartPose(const GameObject& part, const GameObject& body, const Pose& bodyPose) {
    // Exact for the common case, so a turning body does not refit its shape at every step.
    if (&part == &body) return {Vector3(), Quaternion::Identity(), bodyPose.scale};
    return RelativePose(bodyPose, WorldPose(part));
}

btTransform ToTransform(const Pose& pose, const btVector3& offset) {
    btTransform t(ToBt(pose.rotation), ToBt(pose.position));
    // The offset is turned by the rotation before it is added. Scale plays no part, as shape and
    // offset already contain it.
    if (!offset.isZero()) t.setOrigin(t * offset);
    return t;
}

// Bullet pairs two objects only when each one's group is in the other's mask, so a pair must be
// changed in both cases at once. Static, kinematic and moving solid colliders do not pair among
// themselves: none of them can be pushed. Bodies and moving triggers take the default and meet all
// groups.
int GroupMask(int group) {
    switch (group) {
        case kStaticGroup:
            return kBodyGroup | kMovingTriggerGroup;
        case kStaticTriggerGroup:
            return kBodyGroup | kKinematicGroup | kMovingTriggerGroup | kMovingSolidGroup;
        case kKinematicGroup:
            return kBodyGroup | kStaticTriggerGroup | kMovingTriggerGroup;
        case kMovingSolidGroup:
            return kBodyGroup | kStaticTriggerGroup | kMovingTriggerGroup;
        default:
            return kAllGroups;
    }
}

// Predictive manifolds are the ones Bullet makes ahead of the move for swept bodies; this tells
// them from ordinary contacts.
bool DynamicsWorld::IsPredicted(const btPersistentManifold* manifold) const {
    for (int i = 0; i < m_predictiveManifolds.size(); ++i)
        if (m_predictiveManifolds[i] == manifold) return true;
    return false;
}

World::World(Engine& e) : engine(e) {
    dynamics.setGravity(btVector3(0, -9.81f, 0));
    // Static colliders are many and rarely move: their bounds are refreshed when they do.
    dynamics.setForceUpdateAllAabbs(false);
    // Pairs are looked for once a step, over the trees of what moved. By default each moved
    // bound searches both trees at once, from their roots, so every pair of two moving
    // colliders is found twice and a sky full of planes costs more per plane the fuller it is.
    broadphase.m_deferedcollide = true;
}

// Bullet holds plain pointers to these objects, so they leave its world before their records free
// them.
World::~World() {
    for (auto& r : colliders)
        if (r->object) dynamics.removeCollisionObject(r->object.get());
    for (auto& b : bodies)
        if (b->inWorld) dynamics.removeRigidBody(b->body.get());
}

ColliderRecord* World::Add(Collider& collider) {
    auto record = std::make_unique<ColliderRecord>();
    record->collider = &collider;
    // Colliders and bodies draw from one counter, so a collider and a body do not share an id
    // either.
    record->id = nextId++;
    record->slot = colliders.size();
    ColliderRecord* raw = record.get();
    colliders.push_back(std::move(record));
    dirty = true;
    return raw;
}

void World::Remove(ColliderRecord* record) {
    // Detach comes first because SwapRemove frees the record, which Bullet or a body may still
    // point to.
    Detach(*record);
    SwapRemove(colliders, record);
}

void World::MarkDirty(ColliderRecord* record) {
    record->dirty = true;
    dirty = true;
}

// The colliders are only marked, not placed: BodyFor needs the Rigidbody's own record pointer,
// which OnEnable stores after this returns. A collider with a nearer body is marked as well, and
// Place simply finds that body again.
BodyRecord* World::Add(Rigidbody& body) {
    auto record = std::make_unique<BodyRecord>();
    record->rigidbody = &body;
    record->id = nextId++;
    record->slot = bodies.size();
    record->pose = WorldPose(body.Owner());
    BodyRecord* raw = record.get();
    bodies.push_back(std::move(record));
    dirty = true;
    // The colliders below it now belong to it.
    for (Collider* c : body.Owner().GetComponentsInChildren<Collider>(true))
        if (ColliderRecord* r = Access::Record(*c)) MarkDirty(r);
    return raw;
}

void World::Remove(BodyRecord* record) {
    if (record->inWorld) dynamics.removeRigidBody(record->body.get());
    record->inWorld = false;
    // The parts forget the body before it is freed; otherwise Detach would later reach into a dead
    // record.
    for (ColliderRecord* part : record->parts) {
        part->body = nullptr;
        MarkDirty(part);
    }
    // Triggers and meshes that follow the body are not in its parts, so they have to be searched
    // for.
    for (auto& r : colliders)
        if (r->follows == record->rigidbody) MarkDirty(r.get());
    SwapRemove(bodies, record);
}

// The body leaves Bullet's world at once, since the caller may be about to free a shape it uses.
// The btRigidBody itself is kept, and with it the velocity.
void World::MarkDirty(BodyRecord* record) {
    if (record->inWorld) dynamics.removeRigidBody(record->body.get());
    record->inWorld = false;
    record->dirty = true;
    dirty = true;
}

void World::ApplyChanges() {
    if (!dirty) return;
    // Lowered before the passes so that a mark made during them is not lost. Place marks bodies
    // and so raises it again, at the price of one idle pass in the next call.
    dirty = false;
    // Colliders go first, because placing them changes the parts of bodies and marks those bodies
    // for the second loop.
    for (size_t i = 0; i < colliders.size(); ++i)
        if (colliders[i]->dirty) Place(*colliders[i]);
    for (size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i]->dirty) Rebuild(*bodies[i]);
}

// The nearest body wins, starting with the collider's own object. A Rigidbody without a record,
// one not in the world, is passed over.
Rigidbody* World::BodyFor(const Collider& collider) const {
    for (const GameObject* o = &collider.Owner(); o; o = o->Parent())
        if (Rigidbody* body = o->GetComponent<Rigidbody>(); body && Access::Record(*body))
            return body;
    return nullptr;
}

// The shape is freed last: by then MarkDirty has taken the body out of Bullet's world and the lone
// object has been removed, so nothing simulated still uses it.
void World::Detach(ColliderRecord& r) {
    if (r.body) {
        std::erase(r.body->parts, &r);
        MarkDirty(r.body);
        r.body = nullptr;
    }
    if (r.object) {
        dynamics.removeCollisionObject(r.object.get());
        r.object.reset();
    }
    r.built.Reset();
}

void World::Place(ColliderRecord& r) {
    Collider& collider = *r.collider;
    ColliderShape shape = collider.Shape();
    Rigidbody* follows = BodyFor(collider);
    // Triggers stay apart because the flag against contact response belongs to a whole Bullet
    // object, not to one child. Meshes stay apart because Bullet's BVH triangle shape is made for
    // objects that are not dynamic.
    bool part = follows && !collider.IsTrigger() && shape.kind != ColliderShape::Kind::Mesh;
    Detach(r);
    r.follows = follows;
    r.dirty = false;
    Pose pose = WorldPose(collider.Owner());
    // Without a shape the record stays in the list with neither object nor body until it is marked
    // dirty again.
    if (!BuildShape(shape, pose.scale, r.built)) return;
    if (part) {
        BodyRecord* body = Access::Record(*follows);
        r.pose = PartPose(collider.Owner(), follows->Owner(), WorldPose(follows->Owner()));
        r.body = body;
        body->parts.push_back(&r);
        MarkDirty(body);
    } else {
        r.pose = pose;
        AddAlone(r);
    }
}

void World::AddAlone(ColliderRecord& r) {
    bool trigger = r.collider->IsTrigger();
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(r.built.shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setUserPointer(&r);
    // The index tells RecordOf which record type the untyped user pointer holds.
    object->setUserIndex(kColliderRecord);
    object->setWorldTransform(ToTransform(r.pose, r.built.offset));
    // One that moves with a body stays awake. The others sleep: the library then leaves their
    // bounds alone at each step and keeps them in its tree of fixed proxies; SyncPoses
    // refreshes one when code moves its object.
    object->forceActivationState(r.follows ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    int group = trigger ? (r.follows ? kMovingTriggerGroup : kStaticTriggerGroup)
                        : (r.follows ? kMovingSolidGroup : kStaticGroup);
    dynamics.addCollisionObject(object.get(), group, GroupMask(group));
    r.object = std::move(object);
}

void World::Rebuild(BodyRecord& b) {
    b.dirty = false;
    if (b.inWorld) dynamics.removeRigidBody(b.body.get());
    b.inWorld = false;
    Rigidbody& rb = *b.rigidbody;
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = nullptr;
    btTransform centre = btTransform::getIdentity();
    // A single convex part is used directly, so Bullet can sweep it. centre then leads from the
    // object's origin to the body's: with the object at (5, 0, 0) and a sphere centred at (0, 1,
    // 0), unrotated, the body sits at (5, 1, 0).
    if (b.parts.size() == 1 && b.parts.front()->built.shape->isConvex()) {
        ColliderRecord& part = *b.parts.front();
        shape = part.built.shape.get();
        centre = ToTransform(part.pose, part.built.offset);
    } else {
        // Children are added in the order of parts, so child k is parts[k]; RecordOf and SyncPoses
        // rely on that.
        compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
        for (ColliderRecord* part : b.parts)
            compound->addChildShape(ToTransform(part->pose, part->built.offset),
                                    part->built.shape.get());
        shape = compound.get();
    }
    bool empty = compound && compound->getNumChildShapes() == 0;
    bool kinematic = rb.IsKinematic();
    // Bullet takes mass 0 as immovable.
    btScalar mass = kinematic ? 0 : rb.Mass();
    btVector3 inertia(0, 0, 0);
    if (!kinematic && !empty) shape->calculateLocalInertia(mass, inertia);
    // Only the first build reads the stored velocities. A later one keeps the btRigidBody and the
    // motion it has.
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        b.body = std::make_unique<btRigidBody>(info);
        b.pose = WorldPose(rb.Owner());
        b.centre = centre;
        b.body->setCenterOfMassTransform(ToTransform(b.pose) * b.centre);
        b.body->setLinearVelocity(ToBt(Access::StoredVelocity(rb)));
        b.body->setAngularVelocity(ToBt(Access::StoredAngularVelocity(rb) * kDegToRad));
        b.body->setUserPointer(&b);
        b.body->setUserIndex(kBodyRecord);
        b.body->setDamping(0, kAngularDamping);
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(mass, inertia);
        if (!(centre == b.centre)) {
            // The shape's centre moved within the object; the object itself did not move.
            b.centre = centre;
            b.body->setCenterOfMassTransform(ToTransform(b.pose) * b.centre);
        }
    }
    // The former compound is freed only now, when the body already points to its new shape.
    b.compound = std::move(compound);
    // Bullet marks a body of mass 0 as static when its mass is set, so that flag is cleared before
    // the kinematic one is added.
    int flags = b.body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    int bodyFlags = b.body->getFlags();
    if (rb.UseGravity()) {
        b.body->setFlags(bodyFlags & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        // addRigidBody gives the body the world's gravity unless this flag is set, so it has to be
        // set before that call. The line below drops gravity left from an earlier build.
        b.body->setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(btVector3(0, 0, 0));
    }
    b.body->setAngularFactor(rb.FreezeRotation() ? 0 : 1);
    b.body->updateInertiaTensor();
    b.body->forceActivationState(DISABLE_DEACTIVATION);
    // Fast small bodies (rockets) would pass through thin targets in one step. The library
    // sweeps a body only when its shape is convex, so a body of several colliders goes without.
    btScalar threshold = 0, sweptRadius = 0;
    if (!kinematic && shape->isConvex()) {
        btVector3 low, high;
        shape->getAabb(btTransform::getIdentity(), low, high);
        btScalar extent = std::min({high.x() - low.x(), high.y() - low.y(), high.z() - low.z()});
        // Bullet sweeps a body once it moves farther than the threshold in a step; 0 turns
        // sweeping off. A box of 1 x 2 x 0.4 gets a threshold of 0.2 and a swept sphere of radius
        // 0.16, which fits inside it.
        threshold = extent * 0.5f;
        sweptRadius = extent * 0.4f;
    }
    b.body->setCcdMotionThreshold(threshold);
    b.body->setCcdSweptSphereRadius(sweptRadius);
    if (!kinematic) {
        Vector3& force = Access::PendingForce(rb);
        if (force.SqrMagnitude() > 0) b.body->applyCentralForce(ToBt(force));
        // Emptied once handed over, so a later rebuild does not apply the same force again.
        force = {};
    }
    int group = kinematic ? kKinematicGroup : kBodyGroup;
    dynamics.addRigidBody(b.body.get(), group, GroupMask(group));
    b.inWorld = true;
}

void World::SyncPoses() {
    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderRecord& r = *colliders[i];
        if (!r.object) continue;
        Pose pose = WorldPose(r.collider->Owner());
        if (pose == r.pose) continue;
        // A new scale needs a new shape, which the ApplyChanges at the end builds; a plain move
        // only needs the transform and bounds.
        if (!(pose.scale == r.pose.scale)) {
            MarkDirty(&r);
            continue;
        }
        r.pose = pose;
        r.object->setWorldTransform(ToTransform(pose, r.built.offset));
        dynamics.updateSingleAabb(r.object.get());
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
        BodyRecord& b = *bodies[i];
        if (!b.body) continue;
        const GameObject& object = b.rigidbody->Owner();
        Pose pose = WorldPose(object);
        // Code moved the object, or a body of one part moved that part within it.
        bool moved = !(pose == b.pose);
        for (size_t k = 0; k < b.parts.size(); ++k) {
            ColliderRecord& part = *b.parts[k];
            Pose relative = PartPose(part.collider->Owner(), object, pose);
            if (relative == part.pose) continue;
            if (!(relative.scale == part.pose.scale)) {
                // Marking the part is enough: Place detaches it and marks its body in turn.
                MarkDirty(&part);
                continue;
            }
            part.pose = relative;
            btTransform child = ToTransform(relative, part.built.offset);
            if (b.compound) {
                b.compound->updateChildTransform(static_cast<int>(k), child, true);
            } else {
                b.centre = child;
                moved = true;
            }
        }
        if (moved) PlaceBody(b, pose);
        // Kept because the step changes velocities when it resolves contacts; VelocityBeforeStep
        // reads it afterwards.
        b.velocityBeforeStep = b.body->getLinearVelocity();
    }
    ApplyChanges();
}

void World::PlaceBody(BodyRecord& b, const Pose& pose) {
    // A kinematic body sweeps there (and gets the velocity of that move), a dynamic one is put
    // there.
    btTransform t = ToTransform(pose) * b.centre;
    // This call leaves the former transform in Bullet's interpolation state, and the next step
    // derives the velocity from the difference: 0.1 m in a step of 0.02 s gives 5 m/s. The call
    // for dynamic bodies overwrites both, so a jump adds no speed.
    if (b.rigidbody->IsKinematic())
        b.body->setWorldTransform(t);
    else
        b.body->setCenterOfMassTransform(t);
    b.pose = pose;
}

void World::Step(float step) {
    // No substeps: the engine's physics step is the simulation's step.
    dynamics.stepSimulation(step, 0);
}

void World::WriteBack() {
    for (auto& b : bodies) {
        if (!b->inWorld || b->rigidbody->IsKinematic()) continue;
        // Undoes the shift from the object's origin to the body's centre: a body at (5, 1, 0) with
        // centre (0, 1, 0), unrotated, puts the object at (5, 0, 0).
        btTransform t = b->body->getWorldTransform() * b->centre.inverse();
        GameObject& object = b->rigidbody->Owner();
        object.SetPosition(FromBt(t.getOrigin()));
        object.SetRotation(FromBt(t.getRotation()));
        // Read back from the object instead of taken from t, so rounding on the way does not look
        // to SyncPoses like a move made by code.
        b->pose = WorldPose(object);
    }
}

ColliderRecord* World::RecordOf(const btCollisionObject* object, int part) const {
    switch (object->getUserIndex()) {
        case kColliderRecord:
            return static_cast<ColliderRecord*>(object->getUserPointer());
        case kBodyRecord: {
            auto* body = static_cast<BodyRecord*>(object->getUserPointer());
            if (part >= 0 && static_cast<size_t>(part) < body->parts.size())
                return body->parts[static_cast<size_t>(part)];
            // A body with one part needs no index. With several and no valid index the collider is
            // unknown, so callers must expect null.
            return body->parts.size() == 1 ? body->parts.front() : nullptr;
        }
        default:
            return nullptr;
    }
}

// False also for triggers and meshes that follow a dynamic body, as they have no body record of
// their own.
bool World::IsDynamic(const ColliderRecord& record) const {
    return record.body && !record.body->rigidbody->IsKinematic();
}

btVector3 World::VelocityBeforeStep(const ColliderRecord& record) const {
    // Only parts of a body have a stored velocity; a collider standing alone gets zero even when
    // it moves with a body.
    if (record.body) return record.body->velocityBeforeStep;
    return btVector3(0, 0, 0);
}

}  // namespace engine::physics_detail
