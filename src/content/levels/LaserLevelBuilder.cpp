/*
 * Turns a laser level's layout into two separate inactive object trees: the planet with its shapes
 * and moons, and the player's rig with its camera and laser gun. BuildLaserLevel first clamps the
 * layout, then hands the same corrected copy to both builders, which rely on its ranges. One
 * seeded random stream runs through the shapes and then the moons, so adding, dropping or
 * reordering a draw changes what follows it. BuildLaserGun can also be called by itself to mount
 * the gun on another holder.
 */
#include "content/levels/LaserLevelBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/levels/LayoutCheck.h"
#include "content/levels/LevelRig.h"
#include "content/levels/LevelTable.h"
#include "content/levels/PaintedShapes.h"
#include "content/levels/SeededRandom.h"
#include "level/ShapesMeshHandler.h"
#include "platform/core/log.h"
#include "platform/math/angles.h"
#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "world/laser/LaserScript.h"
#include "world/laser/SwitchLasersScript.h"
#include "world/planet/EarthRotator.h"
#include "world/planet/SkyRotation.h"
#include "world/planet/rotater.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
using engine::ParticleSystem;
using engine::PrimitiveType;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;

namespace {

constexpr float kGoldenAngle = 137.50776f;  // degrees: spreads points evenly over a disc
constexpr float kFieldOfView = 60;
// Ten times the heaviest level's shapes, with room to spare: the stress level holds them.
constexpr int32_t kMostShapes = 500;

std::string LevelName(int level, const char* part) {
    return kit::LevelName(1, level, part);
}

// Works on its own copy, so the caller's layout keeps its values. The order matters: a limit
// computed from another field must come after that field's own clamp, as PlanetDistance does after
// PlanetRadius, and ShapeSize after the count, share, angle and radius.
LaserLevelLayout Checked(int level, LaserLevelLayout layout) {
    kit::LayoutCheck check("laser", level);
    check.Clamp("ShapeCount", layout.ShapeCount, 2, kMostShapes);
    check.Clamp("FarSideShare", layout.FarSideShare, 0.0f, 1.0f);
    check.Clamp("SpreadAngle", layout.SpreadAngle, 5.0f, 70.0f);
    check.Clamp("PlanetRadius", layout.PlanetRadius, 0.5f, 50.0f);
    // The planet must stand in front of the camera and fit the narrow side of a tall screen.
    check.Clamp("PlanetDistance", layout.PlanetDistance, layout.PlanetRadius * 3.3f, 400.0f);
    check.Clamp("PlanetHue", layout.PlanetHue, 0.0f, 1.0f);
    check.Clamp("SpinProps", layout.SpinProps, 0, 8);
    check.Clamp("PropSpin", layout.PropSpin, -30.0f, 30.0f);
    check.Clamp("DisableDelay", layout.DisableDelay, 0.0f, 5.0f);
    // Neighbours on one side of the planet must not overlap.
    int perSide = std::max(
        layout.ShapeCount - static_cast<int>(layout.ShapeCount * layout.FarSideShare + 0.5f),
        static_cast<int>(layout.ShapeCount * layout.FarSideShare + 0.5f));
    // The area of the spherical cap that one side's shapes share: 2 * pi * R^2 * (1 - cos(angle)).
    // A radius of 2 and a spread of 60 degrees give about 12.57 square metres.
    float sideArea = 2 * engine::kPi * layout.PlanetRadius * layout.PlanetRadius *
                     (1 - std::cos(layout.SpreadAngle * engine::kDegToRad));
    // Each shape gets an equal patch of the cap, whose square root is the patch's side; 0.75 of
    // that leaves a gap. With 12.57 square metres and 10 shapes on the fuller side, the limit is
    // 0.75 * sqrt(1.257), about 0.84.
    float largest = 0.75f * std::sqrt(sideArea / static_cast<float>(std::max(perSide, 1)));
    check.Clamp("ShapeSize", layout.ShapeSize, 0.05f, largest);
    return layout;
}

std::shared_ptr<Material> Unlit(const std::string& name, Color color,
                                engine::BlendMode blend = engine::BlendMode::Additive) {
    return std::make_shared<Material>(name, color, false, blend);
}

// Children are created under the parent at once, so those added below an inactive root are
// inactive in the scene from the start.
GameObject& Child(GameObject& parent, const std::string& name, Vector3 localPosition = {}) {
    GameObject& child = parent.GetEngine().CreateObject(name, &parent);
    child.SetLocalPosition(localPosition);
    return child;
}

// A glow or spark system that the laser plays and stops itself.
ParticleSystem& Effect(GameObject& object, Color color, float size, float speed, float rate,
                       float lifetime, float coneAngle) {
    // The settings common to the laser's looping effects: particles shrink to a fifth and fade
    // out. The system is returned so that a caller can override single values, as the sparks do
    // with gravity and the smoke with its end size.
    auto& system = object.AddComponent<ParticleSystem>();
    system.playOnAwake = false;
    system.looping = true;
    system.startColor = color;
    system.startSize = size;
    system.startSpeed = speed;
    system.rateOverTime = rate;
    system.startLifetime = lifetime;
    system.shapeAngle = coneAngle;
    system.endSizeFactor = 0.2f;
    system.endAlphaFactor = 0;
    // Ample for these effects: the busiest, 120 per second living 0.3 s, keeps about 36 alive.
    system.maxParticles = 200;
    return system;
}

// Every kind stands one shape size tall and at most one across.
struct ShapeKind {
    PrimitiveType mesh;
    Vector3 scale;
};
// Cylinder and capsule meshes are two units tall, hence their Y scale of 0.5; the others are one
// unit tall. The length of this table feeds a random draw, so adding or removing a kind rearranges
// existing levels.
constexpr ShapeKind kShapeKinds[] = {{PrimitiveType::Cube, {1, 1, 1}},
                                     {PrimitiveType::Cylinder, {1, 0.5f, 1}},
                                     {PrimitiveType::Capsule, {0.6f, 0.5f, 0.6f}},
                                     {PrimitiveType::Cone, {1, 1, 1}},
                                     {PrimitiveType::Sphere, {1, 1, 1}}};

// The shapes of one side: an even spread over a cap of the sphere around `axis` (+1: the
// far side, -1: the side facing the camera), in the planet's own space (radius 0.5).
void PlaceShapes(GameObject& planet, const LaserLevelLayout& layout, int first, int count,
                 float axis, kit::SeededRandom& random,
                 const std::vector<std::shared_ptr<Material>>& paints) {
    const float unit = 1 / (2 * layout.PlanetRadius);  // world metres to the planet's space
    // One random turn for the whole side, so the two sides don't show the same spiral.
    const float turn = random.Between(0, 360);
    for (int k = 0; k < count; ++k) {
        // The square root gives rings further out proportionally more shapes, which keeps the
        // density even. With 4 shapes and a spread of 60 degrees the angles are about 21, 37, 47
        // and 56. The added 0.5 keeps the first shape off the pole and the last inside the edge. A
        // count of zero never reaches this division.
        float polar = layout.SpreadAngle * std::sqrt((k + 0.5f) / static_cast<float>(count));
        float azimuth = turn + k * kGoldenAngle + random.Between(-6, 6);
        float p = polar * engine::kDegToRad, a = azimuth * engine::kDegToRad;
        // A unit vector, because sin^2 + cos^2 is 1 and `axis` is +1 or -1. It serves both as the
        // direction from the planet's centre and as the shape's outward normal.
        Vector3 up{std::sin(p) * std::cos(a), std::sin(p) * std::sin(a), axis * std::cos(p)};

        const ShapeKind& kind = kShapeKinds[size_t(random.Below(int(std::size(kShapeKinds))))];
        const float s = layout.ShapeSize;
        // The centre stands 0.4 of a size above the surface while half the height is 0.5, so the
        // base sinks in by a tenth and no gap shows on the curve. With a radius of 2 and a size of
        // 0.8, the centre is at 2.32 and the base at 1.92.
        GameObject& shape = Child(planet, "Shape" + std::to_string(first + k),
                                  up * ((layout.PlanetRadius + 0.4f * s) * unit));
        shape.SetTag("shape");
        // The right-hand turn applies first: the shape spins about its own upright axis, then
        // tilts onto the surface normal. Swapped, the spin would be about the planet's axis and
        // the shape would no longer stand upright. The spread limit of 70 degrees keeps `up` from
        // pointing straight down, where the tilt would have no unique axis.
        shape.SetLocalRotation(Quaternion::FromToRotation(Vector3::Up(), up) *
                               Quaternion::Euler(0, random.Between(0, 360), 0));
        // `unit` cancels the planet's scale of 2 * PlanetRadius: at a radius of 2, a size of 0.8
        // becomes 0.2 locally and 0.8 again in the world.
        shape.SetLocalScale(kind.scale * (s * unit));
        shape.AddComponent<MeshRenderer>(kind.mesh,
                                         paints[size_t(random.Below(int(paints.size())))]);
        switch (kind.mesh) {
            case PrimitiveType::Sphere:
                shape.AddComponent<engine::SphereCollider>();
                break;
            case PrimitiveType::Capsule:
                shape.AddComponent<engine::CapsuleCollider>();
                break;
            case PrimitiveType::Cylinder:
                // The box has to be two units tall to match the cylinder's mesh; the shape's Y
                // scale of 0.5 brings both back to one size.
                shape.AddComponent<engine::BoxCollider>().SetSize({1, 2, 1});
                break;
            default:
                // Cubes fill this box exactly. Cones use it too, so the beam can hit the empty
                // corners beside a cone's tip.
                shape.AddComponent<engine::BoxCollider>();
                break;
        }
    }
}

GameObject& BuildEnvironment(engine::Engine& engine, int level, const LaserLevelLayout& layout) {
    // The level number is mixed in so that levels sharing a Seed still get different arrangements.
    kit::SeededRandom random(layout.Seed * 7919 + level);
    GameObject& root = engine.CreateObject(LevelName(level, "Planet"));
    // Inactive before anything is added: no component may register or start while built.
    root.SetActive(false);

    GameObject& planet = Child(root, "Earth", {0, 0, layout.PlanetDistance});
    planet.SetTag("earth");
    // The sphere mesh has a radius of 0.5, so a scale of twice the radius gives the wanted size.
    planet.SetLocalScale(Vector3::One() * (2 * layout.PlanetRadius));
    planet.AddComponent<MeshRenderer>(
        PrimitiveType::Sphere,
        std::make_shared<Material>("Earth", kit::FromHue(layout.PlanetHue, 0.55f, 0.7f)));
    planet.AddComponent<engine::SphereCollider>();
    planet.AddComponent<game::EarthRotator>();

    std::vector<std::shared_ptr<Material>> paints;
    for (int i = 0; i < 5; ++i) {
        // Five hues centred on the one opposite the planet's, 0.13 apart, so the shapes stand out
        // against it. A planet hue of 0.6 gives 0.84, 0.97, 1.10, 1.23 and 1.36: values above 1 do
        // occur.
        float hue = layout.PlanetHue + 0.5f + 0.13f * static_cast<float>(i - 2);
        paints.push_back(std::make_shared<Material>("Shape" + std::to_string(i + 1),
                                                    kit::FromHue(hue, 0.8f, 1.0f)));
    }
    // This rounding must stay the same as in Checked, or the size limit there is worked out for
    // other counts. Nine shapes with a share of 0.5 give 5 far and 4 near; taking the near count
    // as the remainder keeps the total exact.
    int far = static_cast<int>(layout.ShapeCount * layout.FarSideShare + 0.5f);
    int near = layout.ShapeCount - far;
    PlaceShapes(planet, layout, 1, near, -1, random, paints);
    // Numbering continues where the near side stopped, so each shape name is used once on the
    // planet.
    PlaceShapes(planet, layout, near + 1, far, 1, random, paints);

    // Moons circle the planet across the view, never in front of it; without colliders they
    // never stop the beam.
    auto moonPaint = std::make_shared<Material>("Moon", Color{0.78f, 0.76f, 0.72f, 1});
    for (int i = 0; i < layout.SpinProps; ++i) {
        std::string number = std::to_string(i + 1);
        // The pivot sits at the planet's centre but belongs to the root, so the planet's scale and
        // turning don't affect the moons.
        GameObject& orbit = Child(root, "MoonOrbit" + number, planet.LocalPosition());
        // Starting angles are spread evenly: 4 moons begin at 0, 90, 180 and 270 degrees. With no
        // moons the loop is skipped, and with it the division by zero.
        orbit.SetLocalEulerAngles(
            {0, 0, 360.0f * static_cast<float>(i) / static_cast<float>(layout.SpinProps)});
        // Neighbouring moons circle in opposite directions, and each outer one is faster: a
        // PropSpin of 10 gives 10, -13.5, 17 and so on.
        float direction = i % 2 == 0 ? 1.0f : -1.0f;
        orbit.AddComponent<game::rotater>().Rotate = {
            0, 0, direction * layout.PropSpin * (1 + 0.35f * static_cast<float>(i))};
        // Orbits are 0.25 radii apart, while a moon is at most 0.2 radii across, so neighbouring
        // moons pass without touching.
        float distance = layout.PlanetRadius * (1.6f + 0.25f * static_cast<float>(i));
        GameObject& moon = Child(orbit, "Moon" + number, {distance, 0, 0});
        moon.SetLocalScale(Vector3::One() * (layout.PlanetRadius * random.Between(0.12f, 0.2f)));
        moon.AddComponent<MeshRenderer>(PrimitiveType::Sphere, moonPaint);
        moon.AddComponent<game::rotater>().Rotate = {0, 1.5f, 0};
    }

    if (layout.TurningSky) root.AddComponent<game::SkyRotation>();
    // The shape goal lives with the level's environment, so it counts while the level shows.
    root.AddComponent<game::ShapesMeshHandler>();
    return root;
}

}  // namespace

// The gun goes under `holder`, the impact effects, scorch marks and switch under `rig`, and the
// aiming camera under `camera`. That lets the gun move or tilt without dragging the effects along;
// BuildRig passes its rig for the first two.
GameObject& BuildLaserGun(GameObject& holder, GameObject& rig, GameObject& camera,
                          const LaserGunMount& mount) {
    GameObject& laser = Child(holder, "Lasers1", mount.position);
    laser.SetLocalEulerAngles({mount.tilt, 0, 0});
    auto& script = laser.AddComponent<game::LaserScript>();

    GameObject& gun = Child(laser, "Gun", {0, 0, -0.1f});
    // The cylinder's length runs along Y, and the quarter turn lays it along the beam. At a Y
    // scale of 0.18 it is 0.36 long, from -0.28 to 0.08, which leaves the fire point at 0.3 clear
    // of its front end.
    gun.SetLocalEulerAngles({90, 0, 0});
    gun.SetLocalScale({0.09f, 0.18f, 0.09f});
    gun.AddComponent<MeshRenderer>(PrimitiveType::Cylinder,
                                   std::make_shared<Material>("Gun", Color{0.3f, 0.32f, 0.38f, 1}));

    GameObject& firePoint = Child(laser, "firePoint", {0, 0, 0.3f});
    script.firePoint = Ref<GameObject>(firePoint);

    // Strands widen towards the far end, so the beam looks as thick at the planet as it does
    // next to the gun.
    struct Strand {
        float width;
        Color color;
    };
    // A wide red strand with a thin, almost white one over it; the second gets the higher sorting
    // order below and so is drawn on top as the beam's core.
    const Strand strands[] = {{0.14f, {1.0f, 0.18f, 0.35f, 0.8f}}, {0.045f, {1, 0.92f, 0.95f, 1}}};
    for (size_t i = 0; i < std::size(strands); ++i) {
        GameObject& object = Child(laser, "lineRenderers" + std::to_string(i + 1));
        auto& line = object.AddComponent<engine::LineRenderer>(
            Unlit("LaserStrand" + std::to_string(i + 1), strands[i].color));
        line.startWidth = 0.5f;
        line.endWidth = 1.5f;
        // The start and end widths are factors on this value: at a width scale of 1 the red strand
        // goes from 0.07 to 0.21.
        line.widthMultiplier = strands[i].width * mount.widthScale;
        line.startColor = strands[i].color;
        line.endColor = strands[i].color;
        line.sortingOrder = static_cast<int>(i);
        script.lineRenderers.emplace_back(line);
    }

    // The muzzle: a glow with sparks; the laser turns it towards the impact.
    GameObject& muzzle = Child(laser, "psVFX", firePoint.LocalPosition());
    Effect(muzzle, {1, 0.3f, 0.45f, 1}, 0.15f, 0, 40, 0.12f, 0);
    Effect(Child(muzzle, "psVFXSparks"), {1, 0.7f, 0.8f, 1}, 0.03f, 2, 60, 0.15f, 20);
    script.psVFX = Ref<GameObject>(muzzle);

    // The impact: its forward points into the surface, so its sparks fly back out.
    GameObject& impact = Child(rig, "endVFX");
    Effect(impact, {1, 0.35f, 0.3f, 1}, 0.7f, 0, 50, 0.1f, 0);
    GameObject& sparks = Child(impact, "endVFXSparks");
    sparks.SetLocalEulerAngles({0, 180, 0});
    Effect(sparks, {1, 0.75f, 0.3f, 1}, 0.1f, 6, 120, 0.3f, 60).gravityModifier = 0.3f;
    GameObject& smoke = Child(impact, "endVFXSmoke");
    smoke.SetLocalEulerAngles({0, 180, 0});
    // Overrides the shared shrinking: smoke grows to twice its size as it fades.
    Effect(smoke, {0.5f, 0.45f, 0.45f, 0.5f}, 0.5f, 1, 20, 0.6f, 30).endSizeFactor = 2;
    script.endVFX = Ref<GameObject>(impact);

    // Scorch marks left where the beam lands; they stay where they fell.
    GameObject& marks = Child(rig, "trailVFX");
    auto& trail = marks.AddComponent<ParticleSystem>();
    trail.playOnAwake = false;
    trail.looping = false;
    // With no emission rate the system makes no marks by itself; it emits when the laser asks it
    // to.
    trail.rateOverTime = 0;
    trail.startSpeed = 0;
    trail.startSize = 0.3f;
    trail.startLifetime = 1.2f;
    trail.startColor = {1, 0.45f, 0.15f, 0.9f};
    trail.endAlphaFactor = 0;
    trail.maxParticles = 300;
    trail.simulationSpace = engine::SimulationSpace::World;
    script.trailVFX = Ref<GameObject>(marks);
    script.trail = true;
    // At one mark every 0.04 s and a life of 1.2 s, about 30 marks exist at once, far below the
    // limit of 300.
    script.trailInterval = 0.04f;

    // The aiming camera sees what the view camera sees; it draws nothing itself.
    GameObject& endPoint = Child(camera, "endPoint");
    auto& aim = endPoint.AddComponent<engine::Camera>();
    aim.fieldOfView = mount.fieldOfView;
    aim.SetEnabled(false);
    script.endPoint = Ref<GameObject>(endPoint);

    script.maximumLenght = mount.reach;
    // The three width speeds take the same scale as the strands, so a thicker beam grows and
    // shrinks in the same time.
    script.growWidth = 0.06f * mount.widthScale;
    script.growSpeed = 0.015f * mount.widthScale;
    script.shrinkSpeed = 0.012f * mount.widthScale;
    script.disableDelay = mount.disableDelay;

    auto& trigger = Child(rig, "LaserSwitch").AddComponent<game::SwitchLasersScript>();
    trigger.Lasers = {Ref<GameObject>(laser)};
    trigger.lookDistance = mount.lookDistance;
    return laser;
}

namespace {

GameObject& BuildRig(engine::Engine& engine, int level, const LaserLevelLayout& layout) {
    GameObject& rig = engine.CreateObject(LevelName(level, "Player"));
    // Inactive before its parts are added, as the planet's root is, so no script starts on a
    // half-built rig.
    rig.SetActive(false);
    GameObject& camera = Child(rig, "Main Camera");
    camera.SetTag(engine::Camera::kMainCameraTag);
    auto& view = camera.AddComponent<engine::Camera>();
    view.fieldOfView = kFieldOfView;
    // Follows the planet out: up to a distance of 50 the range stays 200, and at 100 it is 400.
    view.farClipPlane = std::max(200.0f, 4 * layout.PlanetDistance);

    LaserGunMount mount;
    // Long enough to pass right through the planet: at a distance of 20 and a radius of 2 the beam
    // reaches 40, while the far surface is at 22.
    mount.reach = layout.PlanetDistance + 10 * layout.PlanetRadius;
    mount.disableDelay = layout.DisableDelay;
    // The mount's field of view keeps its default here, and that default has to agree with
    // kFieldOfView for the aim to match the view.
    BuildLaserGun(rig, rig, camera, mount);
    return rig;
}

}  // namespace

// Levels count from 1 and are held within the table: 0 gives the first row, and a number past the
// end gives the last. The table must have at least one row.
LaserLevelLayout DefaultLaserLevelLayout(int level) {
    const std::vector<LevelRow>& rows = Levels().Levels;
    return rows[static_cast<size_t>(std::clamp(level, 1, static_cast<int>(rows.size())) - 1)].Laser;
}

// Both roots are returned inactive, and neither is a child of the other, so the caller has to
// activate each one.
LevelRig BuildLaserLevel(engine::Engine& engine, int level, const LaserLevelLayout& layout) {
    LaserLevelLayout checked = Checked(level, layout);
    GameObject& root = BuildEnvironment(engine, level, checked);
    GameObject& rig = BuildRig(engine, level, checked);
    return {Ref<GameObject>(root), Ref<GameObject>(rig)};
}

}  // namespace content
