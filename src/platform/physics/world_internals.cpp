#include "platform/physics/world_internals.h"

#include <algorithm>

namespace engine::physics_detail {

namespace {

constexpr float kAngularDamping = 0.05f;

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

Pose RelativePose(const Pose& parent, const Pose& child) {
    Quaternion inverse = parent.rotation.Inverse();
    return {inverse * (child.position - parent.position), (inverse * child.rotation).Normalized(),
            child.scale};
}

btTransform ToTransform(const Pose& pose, const btVector3& offset) {
    btTransform t(ToBt(pose.rotation), ToBt(pose.position));
    if (!offset.isZero()) t.setOrigin(t * offset);
    return t;
}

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

World::World(Engine& e) : engine(e) {
    dynamics.setGravity(btVector3(0, -9.81f, 0));
    // Static colliders are many and rarely move: their bounds are refreshed when they do.
    dynamics.setForceUpdateAllAabbs(false);
}

World::~World() {
    for (auto& r : colliders)
        if (r->object) dynamics.removeCollisionObject(r->object.get());
    for (auto& b : bodies)
        if (b->inWorld) dynamics.removeRigidBody(b->body.get());
}

ColliderRecord* World::Add(Collider& collider) {
    auto record = std::make_unique<ColliderRecord>();
    record->collider = &collider;
    record->id = nextId++;
    record->slot = colliders.size();
    ColliderRecord* raw = record.get();
    colliders.push_back(std::move(record));
    dirty = true;
    return raw;
}

void World::Remove(ColliderRecord* record) {
    Detach(*record);
    SwapRemove(colliders, record);
}

void World::MarkDirty(ColliderRecord* record) {
    record->dirty = true;
    dirty = true;
}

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
    for (ColliderRecord* part : record->parts) {
        part->body = nullptr;
        MarkDirty(part);
    }
    for (auto& r : colliders)
        if (r->follows == record->rigidbody) MarkDirty(r.get());
    SwapRemove(bodies, record);
}

void World::MarkDirty(BodyRecord* record) {
    if (record->inWorld) dynamics.removeRigidBody(record->body.get());
    record->inWorld = false;
    record->dirty = true;
    dirty = true;
}

void World::ApplyChanges() {
    if (!dirty) return;
    dirty = false;
    for (size_t i = 0; i < colliders.size(); ++i)
        if (colliders[i]->dirty) Place(*colliders[i]);
    for (size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i]->dirty) Rebuild(*bodies[i]);
}

Rigidbody* World::BodyFor(const Collider& collider) const {
    for (const GameObject* o = &collider.Owner(); o; o = o->Parent())
        if (Rigidbody* body = o->GetComponent<Rigidbody>(); body && Access::Record(*body))
            return body;
    return nullptr;
}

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
    bool part = follows && !collider.IsTrigger() && shape.kind != ColliderShape::Kind::Mesh;
    Detach(r);
    r.follows = follows;
    r.dirty = false;
    Pose pose = WorldPose(collider.Owner());
    if (!BuildShape(shape, pose.scale, r.built)) return;
    if (part) {
        BodyRecord* body = Access::Record(*follows);
        r.pose = RelativePose(WorldPose(follows->Owner()), pose);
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
    object->setUserIndex(kColliderRecord);
    object->setWorldTransform(ToTransform(r.pose, r.built.offset));
    object->forceActivationState(DISABLE_DEACTIVATION);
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
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
    for (ColliderRecord* part : b.parts)
        compound->addChildShape(ToTransform(part->pose, part->built.offset),
                                part->built.shape.get());
    bool kinematic = rb.IsKinematic();
    btScalar mass = kinematic ? 0 : rb.Mass();
    btVector3 inertia(0, 0, 0);
    if (!kinematic && compound->getNumChildShapes() > 0)
        compound->calculateLocalInertia(mass, inertia);
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
        b.body = std::make_unique<btRigidBody>(info);
        b.pose = WorldPose(rb.Owner());
        b.body->setCenterOfMassTransform(ToTransform(b.pose));
        b.body->setLinearVelocity(ToBt(Access::StoredVelocity(rb)));
        b.body->setAngularVelocity(ToBt(Access::StoredAngularVelocity(rb) * kDegToRad));
        b.body->setUserPointer(&b);
        b.body->setUserIndex(kBodyRecord);
        b.body->setDamping(0, kAngularDamping);
    } else {
        b.body->setCollisionShape(compound.get());
        b.body->setMassProps(mass, inertia);
    }
    b.compound = std::move(compound);
    int flags = b.body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    int bodyFlags = b.body->getFlags();
    if (rb.UseGravity()) {
        b.body->setFlags(bodyFlags & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        b.body->setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(btVector3(0, 0, 0));
    }
    b.body->setAngularFactor(rb.FreezeRotation() ? 0 : 1);
    b.body->updateInertiaTensor();
    b.body->forceActivationState(DISABLE_DEACTIVATION);
    // Fast small bodies (rockets) would pass through thin targets in one step.
    if (!kinematic && b.compound->getNumChildShapes() > 0) {
        btVector3 low, high;
        b.compound->getAabb(btTransform::getIdentity(), low, high);
        btScalar extent = std::min({high.x() - low.x(), high.y() - low.y(), high.z() - low.z()});
        b.body->setCcdMotionThreshold(extent * 0.5f);
        b.body->setCcdSweptSphereRadius(extent * 0.4f);
    }
    if (!kinematic) {
        Vector3& force = Access::PendingForce(rb);
        if (force.SqrMagnitude() > 0) b.body->applyCentralForce(ToBt(force));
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
        Pose pose = WorldPose(b.rigidbody->Owner());
        if (!(pose == b.pose)) {
            // Code moved the object: a kinematic body sweeps there (and gets the velocity of
            // that move), a dynamic one is put there.
            if (b.rigidbody->IsKinematic())
                b.body->setWorldTransform(ToTransform(pose));
            else
                b.body->setCenterOfMassTransform(ToTransform(pose));
            b.pose = pose;
        }
        for (size_t k = 0; k < b.parts.size(); ++k) {
            ColliderRecord& part = *b.parts[k];
            Pose relative = RelativePose(pose, WorldPose(part.collider->Owner()));
            if (relative == part.pose) continue;
            if (!(relative.scale == part.pose.scale)) {
                MarkDirty(&part);
                continue;
            }
            part.pose = relative;
            b.compound->updateChildTransform(static_cast<int>(k),
                                             ToTransform(relative, part.built.offset), true);
        }
        b.velocityBeforeStep = b.body->getLinearVelocity();
    }
    ApplyChanges();
}

void World::Step(float step) {
    // No substeps: the engine's physics step is the simulation's step.
    dynamics.stepSimulation(step, 0);
}

void World::WriteBack() {
    for (auto& b : bodies) {
        if (!b->inWorld || b->rigidbody->IsKinematic()) continue;
        const btTransform& t = b->body->getWorldTransform();
        GameObject& object = b->rigidbody->Owner();
        object.SetPosition(FromBt(t.getOrigin()));
        object.SetRotation(FromBt(t.getRotation()));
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
            return body->parts.size() == 1 ? body->parts.front() : nullptr;
        }
        default:
            return nullptr;
    }
}

bool World::IsDynamic(const ColliderRecord& record) const {
    return record.body && !record.body->rigidbody->IsKinematic();
}

btVector3 World::VelocityBeforeStep(const ColliderRecord& record) const {
    if (record.body) return record.body->velocityBeforeStep;
    return btVector3(0, 0, 0);
}

}  // namespace engine::physics_detail
