/*
 * Assembles a level's stealth pieces as trees of coloured primitives, colliders and game scripts
 * under a parent the caller supplies: two creatures, a sweeping camera, a trap with its lever, and
 * an on-screen direction marker. The shared helpers create child objects, figures, walking bodies
 * and end cameras; the Place functions combine them, fill in the script's references and return
 * the piece for further wiring. Build order follows the references: the trap takes the chasing
 * creature's script, and the lever takes the trap. The marker's template, and its canvas within
 * one parent, are reused by later calls.
 */
#include "content/foot/StealthPieces.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/foot/FirstPersonPlayer.h"
#include "content/levels/PaintedShapes.h"
#include "content/scenes/GamePlayScene.h"
#include "content/scenes/GeneratedClips.h"
#include "content/scenes/UiLayout.h"
#include "platform/ads/ad_overlay.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/math/angles.h"
#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/ui/canvas.h"

namespace content {

using engine::Animator;
using engine::AnimatorTransition;
using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Quaternion;
using engine::Ref;
using engine::StateMotion;
using engine::Vector3;
using kit::Paint;
using kit::Shape;

namespace {

// The direction script refers to its marker by this name, so the registration and that reference
// must use the same text.
constexpr const char* kMarkerTemplate = "WayPointMarker";
constexpr const char* kMarkerCanvas = "WorldPointCanvas";
// The end of the camera head's sweep, as its class turns it (world Euler degrees).
const Vector3 kSweepEnd{-4.8f, 50, -31.43f};
// Half the opening of a camera's view cone.
constexpr float kViewHalfAngle = 18;
// The creatures' bodies: capsules standing on their origin.
constexpr float kBodyRadius = 0.4f;
constexpr float kBodyHeight = 1.9f;

// The offset is in the parent's space and defaults to its origin, which holders and figures use.
GameObject& Child(GameObject& parent, const std::string& name, Vector3 at = {}) {
    GameObject& child = parent.GetEngine().CreateObject(name, &parent);
    child.SetLocalPosition(at);
    return child;
}

// Answers every trigger of `pairs` ({trigger, state}) from any state, with a stand-in motion
// for each moving state on `figure`.
Animator& AddAnimator(GameObject& creature, GameObject& figure,
                      std::initializer_list<std::pair<const char*, const char*>> pairs,
                      std::initializer_list<StateMotion> motions) {
    auto& animator = creature.AddComponent<Animator>();
    // Motions move the figure, not the creature's root, so the capsule, the agent and the end
    // camera on the root don't bob or rock with it.
    animator.motionTarget = Ref<GameObject>(figure);
    for (const auto& [trigger, state] : pairs)
        animator.transitions.push_back(AnimatorTransition{trigger, state, ""});
    // A state without an entry here, such as the clown's Dead, has a transition but no motion.
    animator.motions.assign(motions);
    return animator;
}

// The agent and the kinematic capsule a creature walks and touches with.
engine::NavMeshAgent& AddWalkingBody(GameObject& creature) {
    auto& agent = creature.AddComponent<engine::NavMeshAgent>();
    agent.angularSpeed = 360;
    // Kinematic, so the agent's walking sets the position and physics forces don't push the
    // creature about.
    creature.AddComponent<engine::Rigidbody>().SetKinematic(true);
    auto& body = creature.AddComponent<engine::CapsuleCollider>();
    body.SetRadius(kBodyRadius);
    body.SetHeight(kBodyHeight);
    // Half the height raises the capsule's centre: 1.9 / 2 = 0.95, so it spans 0 to 1.9 above the
    // origin and its foot meets the floor.
    body.SetCenter({0, kBodyHeight / 2, 0});
    return agent;
}

// Named points under a holder, "waypoints1"... as the array field's elements.
std::vector<Ref<GameObject>> PlacePoints(GameObject& holder, const std::vector<Vector3>& points,
                                         const char* tag) {
    // The handles come back in the order of `points`. A null `tag` leaves the objects untagged:
    // the patrolling creature is given the list itself, while the chasing one's points are marked
    // by tag instead.
    std::vector<Ref<GameObject>> placed;
    for (size_t i = 0; i < points.size(); ++i) {
        GameObject& point = Child(holder, "waypoints" + std::to_string(i + 1), points[i]);
        if (tag) point.SetTag(tag);
        placed.emplace_back(point);
    }
    return placed;
}

// A clown of primitives, 2.2 m to the hat's tip, facing +Z, standing on its origin.
void BuildClownFigure(engine::Engine& e, GameObject& figure) {
    auto suit = Paint("ClownSuit", {0.85f, 0.18f, 0.22f, 1});
    auto pants = Paint("ClownPants", {0.25f, 0.3f, 0.85f, 1});
    auto face = Paint("ClownFace", {0.96f, 0.95f, 0.92f, 1});
    auto hair = Paint("ClownHair", {1.0f, 0.55f, 0.1f, 1});
    auto nose = Paint("ClownNose", {1.0f, 0.05f, 0.05f, 1}, false);
    auto dark = Paint("ClownEyes", {0.05f, 0.05f, 0.05f, 1}, false);
    auto hat = Paint("ClownHat", {0.2f, 0.75f, 0.3f, 1});
    // Cylinder and capsule meshes are two units tall, so their Y scale is half the height: a leg
    // at 0.42 with scale 0.42 spans 0 to 0.84, and the body at 1.1 spans 0.68 to 1.52, just
    // overlapping the head, which begins at 1.5.
    Shape(e, figure, "LegLeft", PrimitiveType::Cylinder, pants, {-0.15f, 0.42f, 0},
          {0.22f, 0.42f, 0.22f});
    Shape(e, figure, "LegRight", PrimitiveType::Cylinder, pants, {0.15f, 0.42f, 0},
          {0.22f, 0.42f, 0.22f});
    Shape(e, figure, "Body", PrimitiveType::Capsule, suit, {0, 1.1f, 0}, {0.62f, 0.42f, 0.48f});
    Shape(e, figure, "ArmLeft", PrimitiveType::Capsule, suit, {-0.42f, 1.12f, 0.05f},
          {0.15f, 0.3f, 0.15f}, {0, 0, -20});
    Shape(e, figure, "ArmRight", PrimitiveType::Capsule, suit, {0.42f, 1.12f, 0.05f},
          {0.15f, 0.3f, 0.15f}, {0, 0, 20});
    Shape(e, figure, "Ruff", PrimitiveType::Cylinder, face, {0, 1.47f, 0}, {0.6f, 0.04f, 0.6f});
    Shape(e, figure, "Head", PrimitiveType::Sphere, face, {0, 1.72f, 0}, {0.42f, 0.44f, 0.42f});
    Shape(e, figure, "Nose", PrimitiveType::Sphere, nose, {0, 1.7f, 0.22f}, {0.11f, 0.11f, 0.11f});
    Shape(e, figure, "EyeLeft", PrimitiveType::Sphere, dark, {-0.09f, 1.8f, 0.18f},
          {0.07f, 0.09f, 0.05f});
    Shape(e, figure, "EyeRight", PrimitiveType::Sphere, dark, {0.09f, 1.8f, 0.18f},
          {0.07f, 0.09f, 0.05f});
    Shape(e, figure, "HairLeft", PrimitiveType::Sphere, hair, {-0.22f, 1.76f, -0.03f},
          {0.2f, 0.2f, 0.2f});
    Shape(e, figure, "HairRight", PrimitiveType::Sphere, hair, {0.22f, 1.76f, -0.03f},
          {0.2f, 0.2f, 0.2f});
    // A cone is one unit tall, so 0.32 around a centre of 2.06 runs from 1.90 to 2.22 and overlaps
    // the top of the head at 1.94.
    Shape(e, figure, "Hat", PrimitiveType::Cone, hat, {0, 2.06f, 0}, {0.22f, 0.32f, 0.22f});
}

// A hooded ghost of primitives, 1.9 m tall, facing +Z, standing on its origin.
void BuildGhostFigure(engine::Engine& e, GameObject& figure) {
    auto robe = Paint("GhostRobe", {0.3f, 0.18f, 0.42f, 1});
    auto hood = Paint("GhostHood", {0.16f, 0.1f, 0.24f, 1});
    auto glow = Paint("GhostEyes", {0.7f, 1.0f, 0.3f, 1}, false);
    // The robe's cone spans 0 to 1.5 and the hood about 1.33 to 1.88, so the hood covers the
    // cone's tip.
    Shape(e, figure, "Robe", PrimitiveType::Cone, robe, {0, 0.75f, 0}, {0.9f, 1.5f, 0.9f});
    Shape(e, figure, "Hood", PrimitiveType::Sphere, hood, {0, 1.6f, 0}, {0.5f, 0.55f, 0.5f});
    Shape(e, figure, "EyeLeft", PrimitiveType::Sphere, glow, {-0.1f, 1.62f, 0.21f},
          {0.08f, 0.06f, 0.05f});
    Shape(e, figure, "EyeRight", PrimitiveType::Sphere, glow, {0.1f, 1.62f, 0.21f},
          {0.08f, 0.06f, 0.05f});
}

// The end camera: in front of a creature's face, `faceHeight` up, looking back at it, drawn
// over every view.
GameObject& BuildDeadCamera(GameObject& creature, float faceHeight) {
    // Hangs off the creature rather than the animated figure, so it turns with the creature and
    // stays 1.6 m ahead of it without swaying in the motions.
    GameObject& view = Child(creature, "DeadCamera", {0, faceHeight, 1.6f});
    // The half turn looks back along the creature's forward, and the 4 degrees tip the view
    // slightly down.
    view.SetLocalEulerAngles({4, 180, 0});
    auto& camera = view.AddComponent<engine::Camera>();
    camera.fieldOfView = 55;
    camera.nearClipPlane = 0.1f;
    camera.depth = 10;
    // Left inactive so that it doesn't cover the player's view until it is switched on.
    view.SetActive(false);
    return view;
}

// Pitch is positive downwards and heading turns about the vertical, so {35, 90} looks towards +X,
// 35 degrees below the horizontal.
Quaternion LookOf(CameraLook look) {
    return Quaternion::Euler({look.pitchDown, look.heading, 0});
}

// The marker: a round badge (its first image, which sizes the inset from the screen's edges)
// with an arrow pointing down at the object and the distance under it.
GameObject* BuildMarker(engine::Engine& e) {
    GameObject& marker = e.CreateObject(kMarkerTemplate);
    auto& rect = marker.AddComponent<engine::UIRect>();
    rect.sizeDelta = {72, 72};
    ui::AddImage(marker, "circle", {0.05f, 0.05f, 0.1f, 0.65f});
    // Offsets are from the badge's centre: the arrow sits 10 above it and the distance 20 below,
    // both within the 72 by 72 rectangle.
    ui::Image(marker, "Arrow", ui::At(0.5f, 0.5f, 34, 34, 0, 10), "arrow_down",
              ui::palette::kDanger);
    ui::Label(marker, "Distance", ui::At(0.5f, 0.5f, 72, 24, 0, -20), "", 20);
    return &marker;
}

}  // namespace

game::EnemyScript& PlaceChasingCreature(GameObject& parent, Ref<GameObject> player,
                                        Vector3 position, const std::vector<Vector3>& wayPoints,
                                        float facingDegrees) {
    engine::Engine& e = parent.GetEngine();
    // The points go under a holder beside the creature, not under the creature, because children
    // would move along with it and it could never reach them.
    GameObject& holder = Child(parent, "ClownWay");
    // The returned handles are dropped: the tag is what marks these points for the creature.
    PlacePoints(holder, wayPoints, "Way");

    GameObject& clown = Child(parent, "Clown", position);
    clown.SetLocalEulerAngles({0, facingDegrees, 0});
    GameObject& figure = Child(clown, "Figure");
    BuildClownFigure(e, figure);
    // The script before the agent: each frame it decides where it stands, then walks.
    auto& script = clown.AddComponent<game::EnemyScript>();
    script.objectToChase = player;
    // 1.75 is close to the head's centre at 1.72, so the camera is level with the face.
    script.DeadCamera = Ref<GameObject>(BuildDeadCamera(clown, 1.75f));
    // Trigger names are lower case here and capitalised for the ghost, so the two lists can't be
    // exchanged.
    AddAnimator(clown, figure,
                {{"walk", "Walk"},
                 {"run", "Run"},
                 {"attack", "Attack"},
                 {"idle", "Idle"},
                 {"dead", "Dead"}},
                {{"Walk", StateMotion::Kind::Bob, Vector3::Up(), 0.05f, 2.2f},
                 {"Run", StateMotion::Kind::Bob, Vector3::Up(), 0.1f, 3.5f},
                 {"Attack", StateMotion::Kind::Rock, Vector3::Right(), 18, 3},
                 {"Idle", StateMotion::Kind::Rock, Vector3::Up(), 6, 0.4f}});
    AddWalkingBody(clown);
    return script;
}

game::EnemeyMovement& PlacePatrollingCreature(GameObject& parent, Ref<GameObject> player,
                                              Vector3 position,
                                              const std::vector<Vector3>& patrolPoints) {
    engine::Engine& e = parent.GetEngine();
    GameObject& holder = Child(parent, "GhostPatrol");
    std::vector<Ref<GameObject>> points = PlacePoints(holder, patrolPoints, nullptr);

    GameObject& ghost = Child(parent, "Ghost", position);
    GameObject& figure = Child(ghost, "Figure");
    BuildGhostFigure(e, figure);
    // As with the clown, the script goes on before the agent, so that each frame it decides before
    // the agent walks.
    auto& script = ghost.AddComponent<game::EnemeyMovement>();
    script.target = player;
    script.waypoints = std::move(points);
    script.DeadSound = CreatureDeathClip();
    AddAnimator(ghost, figure, {{"Walk", "Walk"}, {"Run", "Run"}, {"Idle", "Idle"}, {"Die", "Die"}},
                {{"Walk", StateMotion::Kind::Bob, Vector3::Up(), 0.08f, 0.8f},
                 {"Run", StateMotion::Kind::Rock, Vector3::Right(), 10, 2},
                 {"Idle", StateMotion::Kind::Bob, Vector3::Up(), 0.1f, 0.5f}});
    // Fully positional sound, so how it is heard depends on where the listener stands.
    ghost.AddComponent<engine::AudioSource>().SetSpatialBlend(1);
    AddWalkingBody(ghost);
    // The returned view isn't linked to the script; it can be reached by its name under the ghost.
    BuildDeadCamera(ghost, 1.6f);
    return script;
}

game::CCTVCameraHandling& PlaceSurveillanceCamera(GameObject& parent, Vector3 position,
                                                  CameraLook from, CameraLook to,
                                                  float viewLength) {
    engine::Engine& e = parent.GetEngine();
    GameObject& cctv = Child(parent, "CCTV", position);
    // The view volume below hears the player for the camera's object through this body.
    cctv.AddComponent<engine::Rigidbody>().SetKinematic(true);
    auto& alarm = cctv.AddComponent<engine::AudioSource>();
    alarm.SetClip(CameraAlarmClip());
    alarm.SetLoop(true);
    alarm.SetSpatialBlend(1);
    // The source starts disabled, so the looping siren is silent until something enables it.
    alarm.SetEnabled(false);

    auto metal = Paint("CameraBody", {0.78f, 0.8f, 0.84f, 1});
    auto black = Paint("CameraLens", {0.04f, 0.04f, 0.06f, 1});
    Shape(e, cctv, "Mount", PrimitiveType::Cylinder, metal, {0, 0.25f, 0}, {0.08f, 0.15f, 0.08f});
    // Two nested parts: the script turns Head, while Aim inside it carries the housing, lens, cone
    // and light at a constant offset.
    GameObject& head = Child(cctv, "Head");
    // The class turns the head to a fixed world pose; the aim inside it is set so that the
    // visible camera turns from `from` at the start to `to` at that pose.
    const Quaternion aimInHead = Quaternion::Euler(kSweepEnd).Inverse() * LookOf(to);
    // At the start Aim faces LookOf(from) * aimInHead.Inverse() * aimInHead = LookOf(from). Once
    // the head stands at kSweepEnd, Aim faces kSweepEnd * kSweepEnd.Inverse() * LookOf(to) =
    // LookOf(to). This sets a world rotation, so the parent's rotation at this moment is already
    // accounted for, but turning the parent later would swing the starting look.
    head.SetRotation(LookOf(from) * aimInHead.Inverse());
    GameObject& aim = Child(head, "Aim");
    aim.SetLocalRotation(aimInHead);
    Shape(e, aim, "Housing", PrimitiveType::Cube, metal, {0, 0, 0.05f}, {0.24f, 0.22f, 0.46f});
    Shape(e, aim, "Lens", PrimitiveType::Cylinder, black, {0, 0, 0.29f}, {0.15f, 0.02f, 0.15f},
          {90, 0, 0});
    Shape(e, aim, "Led", PrimitiveType::Sphere, Paint("CameraLed", {1, 0.1f, 0.1f, 1}, false),
          {0.07f, 0.13f, 0.15f}, {0.05f, 0.05f, 0.05f});
    // The base of a cone with an 18 degree half angle: for a length of 7, 2 * 7 * tan(18 degrees)
    // is about 4.55 m across.
    const float width = 2 * viewLength * std::tan(engine::kDegToRad * kViewHalfAngle);
    // The cone's own axis is Y; -90 degrees about X points its tip back at the lens and its base
    // away. Its centre lies half a length beyond 0.3, so a length of 7 runs from 0.3, level with
    // the lens, to 7.3 along the aim.
    GameObject& cone =
        Shape(e, aim, "ViewCone", PrimitiveType::Cone,
              Paint("CameraView", {1, 0.2f, 0.15f, 0.22f}, false, engine::BlendMode::Additive),
              {0, 0, 0.3f + viewLength / 2}, {width, viewLength, width}, {-90, 0, 0});
    // A view, not a thing: the crosshair, the laser and rockets pass through it.
    cone.SetLayer(engine::LayerNames::kIgnoreRaycast);
    // The box takes on the cone's scale, so it covers the full length but 0.55 of the base width:
    // about 2.5 m for a 7 m view. A player at the far rim stands in the red but outside the
    // volume.
    auto& volume = cone.AddComponent<engine::BoxCollider>();
    volume.SetSize({0.55f, 1, 0.55f});
    volume.SetTrigger(true);
    // Placed near the far end of the cone, so the glow falls on what the camera looks at. Its
    // range follows the cone's width: 1.2 * 4.55 is about 5.5 m.
    GameObject& glow = Child(aim, "ViewLight", {0, 0, viewLength * 0.9f});
    auto& light = glow.AddComponent<engine::Light>();
    light.type = engine::LightType::Point;
    light.color = {1, 0.3f, 0.25f, 1};
    light.intensity = 1.6f;
    light.range = width * 1.2f;

    auto& watch = cctv.AddComponent<game::CCTVCameraHandling>();
    // Head, not Aim: the script imposes its fixed pose on this object, and on Aim it would
    // overwrite the offset worked out above.
    watch.CameraMovingPart = Ref<GameObject>(head);
    return watch;
}

game::StealthTrap& PlaceTrap(GameObject& parent, Vector3 position, game::EnemyScript& clown) {
    engine::Engine& e = parent.GetEngine();
    constexpr float kPlate = 2;
    GameObject& trap = Child(parent, "ClownTrap", position);
    trap.SetTag("Interactable");
    trap.SetLayer(e.Layers().NameToLayer("Interactable"));
    // A trigger: the crosshair's ray finds it, the player and the creature walk over it.
    auto& reach = trap.AddComponent<engine::BoxCollider>();
    // The box stands on the floor: a height of 0.4 centred at 0.2 spans 0 to 0.4.
    reach.SetSize({kPlate, 0.4f, kPlate});
    reach.SetCenter({0, 0.2f, 0});
    reach.SetTrigger(true);
    auto iron = Paint("TrapIron", {0.12f, 0.12f, 0.14f, 1});
    auto teeth = Paint("TrapTeeth", {0.95f, 0.93f, 0.85f, 1});
    Shape(e, trap, "Plate", PrimitiveType::Cylinder, iron, {0, 0.02f, 0}, {kPlate, 0.02f, kPlate});
    auto& spring = trap.AddComponent<game::StealthTrap>();
    spring.Clown = Ref<game::EnemyScript>(clown);
    // Derived from the plate's size so that the area that counts matches the plate that shows: 1 m
    // each way from the centre.
    spring.PlateHalf = kPlate / 2;
    // `side` mirrors the jaws: the hinges lie at z = 0.9 and -0.9, on top of the 0.04 m thick
    // plate. The teeth shift by -0.07 * side, to 0.83 and -0.83, so both rows are on the inner
    // side; nine of them, 0.2 apart from -0.8 to 0.8, are centred on the bar.
    for (float side : {1.0f, -1.0f}) {
        GameObject& hinge = Child(trap, side > 0 ? "JawFront" : "JawBack", {0, 0.04f, 0.9f * side});
        Shape(e, hinge, "Bar", PrimitiveType::Cube, iron, {0, 0.02f, 0}, {1.9f, 0.05f, 0.06f});
        for (int tooth = 0; tooth < 9; ++tooth)
            Shape(e, hinge, "Tooth" + std::to_string(tooth + 1), PrimitiveType::Cone, teeth,
                  {-0.8f + 0.2f * tooth, 0.12f, -0.07f * side}, {0.08f, 0.18f, 0.08f});
        // The trap gets the hinge rather than the bar, so turning it swings the bar and its teeth
        // together.
        spring.Jaws.emplace_back(hinge);
    }
    return spring;
}

GameObject& PlaceTrapLever(GameObject& parent, Vector3 position, game::StealthTrap& trap) {
    engine::Engine& e = parent.GetEngine();
    GameObject& lever = Child(parent, "TrapLever", position);
    lever.SetTag("Interactable");
    lever.SetLayer(e.Layers().NameToLayer("Interactable"));
    // Unlike the trap's box this is no trigger, so the lever is a solid obstacle.
    auto& body = lever.AddComponent<engine::BoxCollider>();
    body.SetSize({0.5f, 1.3f, 0.5f});
    body.SetCenter({0, 0.65f, 0});
    auto wood = Paint("TrapLeverPost", {0.45f, 0.3f, 0.18f, 1});
    auto red = Paint("TrapLeverHandle", {0.9f, 0.15f, 0.1f, 1});
    Shape(e, lever, "Post", PrimitiveType::Cube, wood, {0, 0.5f, 0}, {0.25f, 1, 0.25f});
    Shape(e, lever, "Handle", PrimitiveType::Cylinder, red, {0, 1.15f, 0.1f}, {0.07f, 0.25f, 0.07f},
          {-30, 0, 0});
    // The wire along the ground to the trap shows what the lever springs.
    Vector3 to = trap.Owner().LocalPosition() - position;
    // `to` is the trap's offset in the parent's space, which is right while both share one parent
    // and the lever isn't turned. With the trap 3 m along X and 4 m along Z from the lever, run is
    // 5, the wire's centre is at x = 1.5, z = 2, and its yaw atan2(3, 4) is about 36.9 degrees
    // from +Z.
    const float run = std::hypot(to.x, to.z);
    Shape(e, lever, "Wire", PrimitiveType::Cube, Paint("TrapWire", {0.1f, 0.1f, 0.1f, 1}),
          {to.x / 2, 0.02f, to.z / 2}, {0.04f, 0.02f, run},
          {0, engine::kRadToDeg * std::atan2(to.x, to.z), 0});
    // This changes the trap passed in: a second lever for the same trap replaces the first in this
    // field.
    trap.Lever = Ref<GameObject>(lever);
    return lever;
}

game::EnemyDirection& PlaceDirectionMarker(GameObject& parent, GameObject& target,
                                           Ref<GameObject> player, Ref<GameObject> camera,
                                           float maxDistance, float markerHeight) {
    engine::Engine& e = parent.GetEngine();
    // Later markers find the name taken and share the one template.
    if (!e.GetTemplates().Has(kMarkerTemplate))
        e.GetTemplates().Register(kMarkerTemplate, BuildMarker);
    // The level's own canvas: a scene holds several levels, and only the shown one's is found.
    if (!parent.FindChild(kMarkerCanvas)) ui::Canvas(e, kMarkerCanvas).SetParent(&parent, false);
    // The marker floats one unit above the object it is on.
    GameObject& point = Child(target, "DirectionMarker", {0, markerHeight - 1, 0});
    // Its object was placed at markerHeight - 1, so the default of 2.5 puts that object 1.5 above
    // the target's origin and the marker at 2.5.
    auto& direction = point.AddComponent<game::EnemyDirection>();
    direction.WayPointPrefab = {kMarkerTemplate};
    direction.Player = player;
    direction.Cam = camera;
    direction.MaxDist = maxDistance;
    // Off the level's HUD, the on-foot HUD but its crosshair, and the banner's strip.
    direction.KeepOff = [player](engine::Vector2 screen) {
        // This runs after the placing call has returned, so `player` is captured by value and the
        // HUDs are looked up afresh each time. The banner's strip is in the list even when neither
        // HUD is found.
        std::vector<engine::ScreenRect> taken{engine::AdOverlay::BannerRect(
            engine::AdSize::Banner, engine::AdPosition::Bottom, screen)};
        if (GameObject* hud = engine::Engine::Current().Find(kHudCanvasName))
            ui::AddShownRects(*hud, taken);
        // A player that no longer exists gives null here, and its HUD is then skipped.
        if (GameObject* rig = player.Get())
            if (GameObject* foot = rig->FindChild(kFootHudName))
                ui::AddShownRects(*foot, taken, "cross");
        return taken;
    };
    return direction;
}

}  // namespace content
