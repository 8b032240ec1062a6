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
// A body part's pose relative to its body's object; exactly none for a collider on that object.
Pose PartPose(const GameObject& part, const GameObject& body, const Pose& bodyPose);
btTransform ToTransform(const Pose& pose, const btVector3& offset = btVector3(0, 0, 0));

// Broadphase groups. Contacts need a body on at least one side, so colliders that never move
// with a body are not paired with each other; kinematic bodies are not paired with them either
// unless they are triggers.
enum Group : int {
    kStaticGroup = 1,          // a solid collider without a body
    kStaticTriggerGroup = 2,   // a trigger without a body
    kBodyGroup = 4,            // a dynamic body
    kKinematicGroup = 8,       // a kinematic body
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
    // Several parts, or none, are children of a compound. A single part's own shape is the
    // body's shape (the library sweeps fast bodies only when their shape is convex), and the
    // body stands where that shape's centre is.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRecord*> parts;  // in the compound's child order
    Pose pose;                           // the object's pose last read or written
    // The simulation's body frame (its centre of mass) in the object's space: the single
    // part's centre, or identity for a compound.
    btTransform centre = btTransform::getIdentity();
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

// The library's world, able to tell the contacts its sweep of a fast body predicted (where the
// body would meet something within the step) from the ones its shapes touch with.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    // True for a manifold the last step's sweep made; its first body is the swept one.
    bool IsPredicted(const btPersistentManifold* manifold) const;
};

struct World {
    explicit World(Engine& engine);
    ~World();

    ColliderRecord* Add(Collider& collider);
    void Remove(ColliderRecord* record);
    void MarkDirty(ColliderRecord* record);
    BodyRecord* Add(Rigidbody& body);
    void Remove(BodyRecord* record);
    // Takes the body out of the simulation until it is rebuilt: its shape may be, or point at,
    // shapes that are about to go.
    void MarkDirty(BodyRecord* record);

    // Builds what was added or changed since the last call; cheap when nothing was.
    void ApplyChanges();
    // Moves the simulation's copies to where the objects stand now.
    void SyncPoses();
    void Step(float step);
    void WriteBack();

    // The collider behind a Bullet object; `part` is the compound child index for bodies
    // (any value for a body of one part).
    ColliderRecord* RecordOf(const btCollisionObject* object, int part) const;
    bool IsDynamic(const ColliderRecord& record) const;
    btVector3 VelocityBeforeStep(const ColliderRecord& record) const;

    Engine& engine;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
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
    // Puts the simulation's body where its object stands, as code moving the object does.
    void PlaceBody(BodyRecord& record, const Pose& pose);
    Rigidbody* BodyFor(const Collider& collider) const;
};

}  // namespace engine::physics_detail
