#pragma once

// The simulation behind PhysicsWorld. Only this folder (and the benchmark that measures the
// bare library beside it) includes this header.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/physics/collider.h"
#include "platform/physics/contacts.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shapes.h"

namespace engine::physics_detail {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// Where an object stands in the world. Compared exactly: an object nobody moved reads the
// same floats every time.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();
    bool operator==(const Pose&) const = default;
};
Pose WorldPose(const GameObject& object);
// `child` seen from `parent` (position and rotation); the scale stays the world one.
Pose RelativePose(const Pose& parent, const Pose& child);
btTransform ToTransform(const Pose& pose, const btVector3& offset = btVector3(0, 0, 0));

// Broadphase groups. Contacts need a body on at least one side, so colliders that never move
// with a body are not paired with each other; kinematic bodies are not paired with them either
// unless they are triggers.
enum Group : int {
    kStaticGroup = 1,          // a solid collider without a body
    kStaticTriggerGroup = 2,   // a trigger without a body
    kBodyGroup = 4,            // a dynamic body's compound
    kKinematicGroup = 8,       // a kinematic body's compound
    kMovingTriggerGroup = 16,  // a trigger that follows a body
    kMovingSolidGroup = 32,    // a mesh that follows a body
};
inline constexpr int kAllGroups = 63;
int GroupMask(int group);

// What a Bullet object's user pointer holds, by its user index.
enum RecordKind : int { kColliderRecord = 1, kBodyRecord = 2 };

struct BodyRecord;

struct ColliderRecord {
    Collider* collider = nullptr;
    uint64_t id = 0;  // new at every entry into the world
    size_t slot = 0;
    BuiltShape built;
    // Set when it stands alone (static solid or trigger); otherwise it is a part of `body`.
    std::unique_ptr<btCollisionObject> object;
    BodyRecord* body = nullptr;
    Rigidbody* follows = nullptr;  // the body it moves with, part or not
    // Alone: its world pose. A part: its pose relative to the body.
    Pose pose;
    bool dirty = true;
};

struct BodyRecord {
    Rigidbody* rigidbody = nullptr;
    uint64_t id = 0;
    size_t slot = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRecord*> parts;  // in the compound's child order
    Pose pose;                           // the object's pose last read or written
    btVector3 velocityBeforeStep{0, 0, 0};
    bool inWorld = false;
    bool dirty = true;
};

// Reaches the components' private links to their records.
struct Access {
    static ColliderRecord* Record(const Collider& c) { return c.record_; }
    static BodyRecord* Record(const Rigidbody& b) { return b.record_; }
    static World& Of(PhysicsWorld& w) { return *w.world_; }
    static Vector3& StoredVelocity(Rigidbody& b) { return b.velocity_; }
    static Vector3& StoredAngularVelocity(Rigidbody& b) { return b.angularVelocity_; }
    static Vector3& PendingForce(Rigidbody& b) { return b.pendingForce_; }
};

struct World {
    explicit World(Engine& engine);
    ~World();

    ColliderRecord* Add(Collider& collider);
    void Remove(ColliderRecord* record);
    void MarkDirty(ColliderRecord* record);
    BodyRecord* Add(Rigidbody& body);
    void Remove(BodyRecord* record);
    // Takes the body out of the simulation until it is rebuilt: its compound may point at
    // shapes that are about to go.
    void MarkDirty(BodyRecord* record);

    // Builds what was added or changed since the last call; cheap when nothing was.
    void ApplyChanges();
    // Moves the simulation's copies to where the objects stand now.
    void SyncPoses();
    void Step(float step);
    void WriteBack();

    // The collider behind a Bullet object; `part` is the compound child index for bodies.
    ColliderRecord* RecordOf(const btCollisionObject* object, int part) const;
    bool IsDynamic(const ColliderRecord& record) const;
    btVector3 VelocityBeforeStep(const ColliderRecord& record) const;

    Engine& engine;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    ContactTracker contacts;
    uint64_t nextId = 1;
    bool dirty = false;

  private:
    void Place(ColliderRecord& record);
    void Detach(ColliderRecord& record);
    void AddAlone(ColliderRecord& record);
    void Rebuild(BodyRecord& record);
    Rigidbody* BodyFor(const Collider& collider) const;
};

}  // namespace engine::physics_detail
