#include "content/levels/RocketLevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/levels/LayoutCheck.h"
#include "content/levels/LevelRig.h"
#include "content/levels/LevelTable.h"
#include "content/levels/PaintedShapes.h"
#include "content/levels/SeededRandom.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/math/angles.h"
#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "world/planet/EarthRotator.h"
#include "world/planet/SkyRotation.h"
#include "world/planet/rotater.h"
#include "world/rocket/PinchAndZoom.h"
#include "world/rocket/PlaneFlying.h"
#include "world/rocket/RocketLauncher.h"
#include "world/rocket/RocketSystem.h"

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

// World units per second; the rocket's body is made long enough for one step at this speed.
constexpr float kFastestRocket = 150;
// Game seconds of flight after which a rocket that hit nothing is gone: 480 m at the hand
// launcher's speed, far beyond every level's targets.
constexpr float kMissedRocketSeconds = 8;
// Ten times the heaviest level's planes, with room to spare: the stress level flies them.
constexpr int32_t kMostPlanes = 200;

RocketLevelLayout Checked(int level, RocketLevelLayout layout) {
    kit::LayoutCheck check("rocket", level);
    check.Clamp("PlaneCount", layout.PlaneCount, 1, kMostPlanes);
    check.Clamp("PlanetRadius", layout.PlanetRadius, 1.0f, 50.0f);
    check.Clamp("MinHeight", layout.MinHeight, 1.0f, 50.0f);
    check.Clamp("MaxHeight", layout.MaxHeight, 1.0f, 50.0f);
    check.Order("MinHeight", layout.MinHeight, "MaxHeight", layout.MaxHeight);
    // The camera stays outside the highest loop, with room for the launcher in front of it.
    float nearest = layout.PlanetRadius + layout.MaxHeight + 3;
    check.Clamp("CameraDistance", layout.CameraDistance, nearest, std::max(nearest, 500.0f));
    check.Clamp("MinSpeed", layout.MinSpeed, 0.005f, 1.0f);
    check.Clamp("MaxSpeed", layout.MaxSpeed, 0.005f, 1.0f);
    check.Order("MinSpeed", layout.MinSpeed, "MaxSpeed", layout.MaxSpeed);
    check.Clamp("MinTilt", layout.MinTilt, 0.0f, 90.0f);
    check.Clamp("MaxTilt", layout.MaxTilt, 0.0f, 90.0f);
    check.Order("MinTilt", layout.MinTilt, "MaxTilt", layout.MaxTilt);
    check.Clamp("LoopRadius", layout.LoopRadius, 0.0f, 500.0f);
    // Fewer points cut the corners of a loop through the planet.
    check.Clamp("LoopPoints", layout.LoopPoints, 8, 128);
    check.Clamp("RocketSpeed", layout.RocketSpeed, 1.0f, kFastestRocket);
    check.Clamp("TurnSpeed", layout.TurnSpeed, 0.0f, 10.0f);
    check.Clamp("FieldOfView", layout.FieldOfView, 1.0f, 179.0f);
    return layout;
}

std::string LevelName(int level, const char* part) {
    return kit::LevelName(2, level, part);
}

using kit::Paint;
using kit::Shape;

// A one-off burst, removed by whoever created it.
ParticleSystem& Burst(GameObject& object, Color color, int count, float speed, float size,
                      float life, float angle) {
    auto& burst = object.AddComponent<ParticleSystem>();
    burst.looping = false;
    burst.duration = 0.2f;
    burst.rateOverTime = 0;
    burst.burstCount = count;
    burst.startSpeed = speed;
    burst.startSize = size;
    burst.startLifetime = life;
    burst.startColor = color;
    burst.shapeAngle = angle;
    burst.endSizeFactor = 2.2f;
    burst.endAlphaFactor = 0;
    burst.simulationSpace = engine::SimulationSpace::World;
    return burst;
}

GameObject* BuildRocket(engine::Engine& engine, const char* name, float reach) {
    GameObject& rocket = engine.CreateObject(name);
    // First child: the smoke trail, hidden on impact while the rocket shrinks away.
    GameObject& trail = engine.CreateObject("Trail", &rocket);
    trail.SetLocalPosition({0, 0, -0.5f});
    trail.SetLocalEulerAngles({0, 180, 0});
    auto& smoke = trail.AddComponent<ParticleSystem>();
    smoke.rateOverTime = 70;
    smoke.startLifetime = 0.7f;
    smoke.startSpeed = 0.6f;
    smoke.startSize = 0.3f;
    smoke.endSizeFactor = 3;
    smoke.endAlphaFactor = 0;
    smoke.shapeAngle = 12;
    smoke.startColor = {1.0f, 0.78f, 0.45f, 0.9f};
    smoke.simulationSpace = engine::SimulationSpace::World;
    Shape(engine, rocket, "Body", PrimitiveType::Capsule,
          Paint("RocketBody", {0.92f, 0.25f, 0.2f, 1}), {0, 0, 0}, {0.22f, 0.45f, 0.22f},
          {90, 0, 0});

    auto& body = rocket.AddComponent<engine::Rigidbody>();
    // Straight flight: the rocket goes where the launcher points.
    body.SetUseGravity(false);
    body.SetFreezeRotation(true);
    // The body reaches back over one physics step of flight at the fastest launch, so a
    // plane the rocket passes during a step still touches it at the step's end.
    auto& hull = rocket.AddComponent<engine::CapsuleCollider>();
    hull.SetDirection(engine::CapsuleCollider::kZ);
    hull.SetRadius(0.3f);
    hull.SetHeight(reach + 0.4f + 2 * 0.3f);
    hull.SetCenter({0, 0, 0.5f - (reach + 0.4f + 2 * 0.3f) / 2});
    auto& impact = rocket.AddComponent<game::RocketSystem>();
    impact.HitParticles = {kHitParticlesTemplate};
    impact.PlaneParticle = {kPlaneParticleTemplate};
    // A rocket that meets nothing (over an open yard) would fly on for ever; it goes once it
    // is far past anything it could hit.
    engine.Destroy(rocket, kMissedRocketSeconds);
    return &rocket;
}

GameObject* BuildPlaneExplosion(engine::Engine& engine) {
    GameObject& effect = engine.CreateObject(kPlaneParticleTemplate);
    Burst(effect, {1.0f, 0.62f, 0.16f, 1}, 60, 7, 0.6f, 0.9f, 180);
    GameObject& smoke = engine.CreateObject("Smoke", &effect);
    Burst(smoke, {0.45f, 0.45f, 0.5f, 0.8f}, 25, 2, 0.9f, 1.8f, 180);
    return &effect;
}

GameObject* BuildImpact(engine::Engine& engine) {
    GameObject& effect = engine.CreateObject(kHitParticlesTemplate);
    // The effect's up is the surface normal; its sparks fly out along it.
    GameObject& sparks = engine.CreateObject("Sparks", &effect);
    sparks.SetLocalEulerAngles({-90, 0, 0});
    Burst(sparks, {1.0f, 0.85f, 0.5f, 1}, 30, 5, 0.25f, 0.5f, 50);
    GameObject& dust = engine.CreateObject("Dust", &effect);
    dust.SetLocalEulerAngles({-90, 0, 0});
    Burst(dust, {0.6f, 0.55f, 0.5f, 0.7f}, 12, 1.2f, 0.7f, 1.2f, 70);
    return &effect;
}

constexpr Color kPlaneColors[] = {
    {0.95f, 0.80f, 0.20f, 1}, {0.30f, 0.85f, 0.95f, 1}, {0.95f, 0.45f, 0.75f, 1},
    {0.55f, 0.95f, 0.40f, 1}, {1.00f, 0.55f, 0.25f, 1}, {0.75f, 0.60f, 1.00f, 1},
};

}  // namespace

GameObject& BuildPlane(engine::Engine& engine, GameObject& parent, int number) {
    GameObject& plane = engine.CreateObject("Plane" + std::to_string(number), &parent);
    plane.SetTag("Plane");
    auto paint =
        Paint("Plane", kPlaneColors[static_cast<size_t>(number - 1) % std::size(kPlaneColors)]);
    auto dark = Paint("PlaneTrim", {0.2f, 0.22f, 0.28f, 1});
    Shape(engine, plane, "Body", PrimitiveType::Capsule, paint, {}, {0.35f, 0.7f, 0.35f},
          {90, 0, 0});
    Shape(engine, plane, "Wings", PrimitiveType::Cube, paint, {0, 0, 0.1f}, {1.9f, 0.08f, 0.45f});
    Shape(engine, plane, "Tail", PrimitiveType::Cube, dark, {0, 0.2f, -0.6f}, {0.08f, 0.4f, 0.3f});
    Shape(engine, plane, "Stabiliser", PrimitiveType::Cube, dark, {0, 0.05f, -0.6f},
          {0.7f, 0.06f, 0.25f});
    // A little larger than the model: a near miss on a phone still counts.
    plane.AddComponent<engine::BoxCollider>().SetSize({2.1f, 0.9f, 1.8f});
    return plane;
}

game::PlaneFlying& FlyLoop(engine::Engine& engine, GameObject& loop, int number,
                           const std::vector<Vector3>& places, bool bellyToCentre, float speed,
                           int first) {
    const int count = static_cast<int>(places.size());
    auto& flight = BuildPlane(engine, loop, number).AddComponent<game::PlaneFlying>();
    for (int k = 0; k < count; ++k) {
        Vector3 here = places[static_cast<size_t>(k)];
        Vector3 before = places[static_cast<size_t>((k + count - 1) % count)];
        GameObject& point = engine.CreateObject("TargetPos" + std::to_string(k + 1), &loop);
        point.SetLocalPosition(here);
        point.SetLocalRotation(Quaternion::LookRotation(
            here - before, bellyToCentre ? here.Normalized() : Vector3::Up()));
        flight.TargetPos.push_back(Ref<GameObject>(point));
    }
    flight.Speed = speed;
    flight.CurrentTar = first;
    GameObject& plane = flight.Owner();
    size_t previous = static_cast<size_t>((first + count - 1) % count);
    plane.SetLocalPosition(places[previous]);
    plane.SetRotation(flight.TargetPos[static_cast<size_t>(first)]->Rotation());
    return flight;
}

namespace {

// One loop of target points round the planet's centre, with its plane flying it.
void BuildLoop(engine::Engine& engine, GameObject& earth, int number,
               const RocketLevelLayout& layout, kit::SeededRandom& random) {
    float radius = layout.PlanetRadius + random.Between(layout.MinHeight, layout.MaxHeight);
    float circle = layout.LoopRadius > 0 ? std::min(layout.LoopRadius, radius) : radius;
    float lift = std::sqrt(std::max(radius * radius - circle * circle, 0.0f));
    float tilt = random.Between(layout.MinTilt, layout.MaxTilt);
    if (lift > 0) {
        // A loop round a point of the sky reaches the equator only with its axis tilted far
        // enough; keep a third of its reach for a clean crossing.
        float reach = std::asin(circle / radius) * engine::kRadToDeg;
        tilt = std::max(tilt, 90 - reach * 2 / 3);
    }
    if (random.Unit() < 0.5f) tilt = -tilt;
    // Spread round the planet, so some loops start on the far side.
    float sector = 360.0f / static_cast<float>(layout.PlaneCount);
    float azimuth = sector * static_cast<float>(number - 1) + random.Between(-0.3f, 0.3f) * sector;

    GameObject& loop = engine.CreateObject("Loop" + std::to_string(number), &earth);
    loop.SetLocalEulerAngles({0, azimuth, tilt});

    const int count = layout.LoopPoints;
    float turn = random.Unit() < 0.5f ? 1.0f : -1.0f;
    float start = random.Between(0, 2 * engine::kPi);
    std::vector<Vector3> places;
    for (int k = 0; k < count; ++k) {
        float angle =
            start + turn * 2 * engine::kPi * static_cast<float>(k) / static_cast<float>(count);
        places.push_back({circle * std::cos(angle), lift, circle * std::sin(angle)});
    }
    // A plane heading for a point flies nose first, belly to the planet.
    FlyLoop(engine, loop, number, places, true, random.Between(layout.MinSpeed, layout.MaxSpeed),
            random.Below(count));
}

void BuildPlanet(engine::Engine& engine, GameObject& root, const RocketLevelLayout& layout,
                 kit::SeededRandom& random) {
    GameObject& earth = engine.CreateObject("Earth", &root);
    earth.SetLocalPosition({0, 0, layout.CameraDistance});
    auto& turner = earth.AddComponent<game::EarthRotator>();
    turner.horizontalSpeed = layout.TurnSpeed;
    // The formula doubles the upward axis; half the speed turns as far per drag.
    turner.verticalSpeed = layout.TurnSpeed / 2;

    float diameter = 2 * layout.PlanetRadius;
    GameObject& globe =
        Shape(engine, earth, "Globe", PrimitiveType::Sphere,
              Paint("Ocean", {0.16f, 0.36f, 0.78f, 1}), {}, {diameter, diameter, diameter});
    globe.SetTag("earth");
    globe.AddComponent<engine::SphereCollider>();

    // Land and ice, so the player sees the planet turn.
    auto land = Paint("Land", {0.28f, 0.62f, 0.30f, 1});
    for (int n = 1; n <= 12; ++n) {
        Vector3 up =
            Vector3{random.Between(-1, 1), random.Between(-0.8f, 0.8f), random.Between(-1, 1)}
                .Normalized();
        if (up.SqrMagnitude() == 0) up = Vector3::Up();
        // A low dome sunk into the sea, so its rim stays under the surface.
        float spread = random.Between(0.16f, 0.32f) * layout.PlanetRadius;
        GameObject& patch = engine.CreateObject("Land" + std::to_string(n), &earth);
        patch.SetLocalPosition(up * (layout.PlanetRadius - 0.5f * spread));
        patch.SetLocalRotation(Quaternion::FromToRotation(Vector3::Up(), up));
        patch.SetLocalScale({2 * spread, 1.2f * spread, 2 * spread * random.Between(0.6f, 1.0f)});
        patch.AddComponent<MeshRenderer>(PrimitiveType::Sphere, land);
    }
    auto ice = Paint("Ice", {0.92f, 0.95f, 1.0f, 1});
    float cap = 0.4f * layout.PlanetRadius;
    for (float pole : {1.0f, -1.0f}) {
        Shape(engine, earth, pole > 0 ? "NorthIce" : "SouthIce", PrimitiveType::Sphere, ice,
              {0, pole * (layout.PlanetRadius - 0.5f * cap), 0}, {2 * cap, 1.2f * cap, 2 * cap});
    }
    for (int n = 1; n <= layout.PlaneCount; ++n) BuildLoop(engine, earth, n, layout, random);
}

void BuildScenery(engine::Engine& engine, GameObject& root, const RocketLevelLayout& layout) {
    root.AddComponent<game::SkyRotation>();
    // Out of every line of fire: the moon circles behind the planet, across the screen.
    GameObject& orbit = engine.CreateObject("MoonOrbit", &root);
    orbit.SetLocalPosition({0, 0, layout.CameraDistance + layout.PlanetRadius + 6});
    orbit.AddComponent<game::rotater>().Rotate = {0, 0, 0.15f};
    Shape(engine, orbit, "Moon", PrimitiveType::Sphere, Paint("Moon", {0.78f, 0.78f, 0.74f, 1}),
          {layout.PlanetRadius * 3, 0, 0}, {2.4f, 2.4f, 2.4f});

    GameObject& station = engine.CreateObject("Station", &root);
    station.SetLocalPosition({-layout.PlanetRadius * 2.4f, layout.PlanetRadius * 1.6f,
                              layout.CameraDistance + layout.PlanetRadius + 4});
    station.SetLocalEulerAngles({20, 0, 15});
    station.AddComponent<game::rotater>().Rotate = {0, 1.2f, 0};
    auto metal = Paint("Station", {0.82f, 0.84f, 0.9f, 1});
    Shape(engine, station, "Hub", PrimitiveType::Cylinder, metal, {}, {0.8f, 0.5f, 0.8f});
    Shape(engine, station, "Ring", PrimitiveType::Cylinder, metal, {}, {3.2f, 0.06f, 3.2f});
    Shape(engine, station, "Panels", PrimitiveType::Cube, Paint("Panels", {0.2f, 0.3f, 0.7f, 1}),
          {}, {5.0f, 0.04f, 0.7f});
}

GameObject& BuildRig(engine::Engine& engine, int level, const RocketLevelLayout& layout) {
    GameObject& rig = engine.CreateObject(LevelName(level, "Player"));
    rig.SetActive(false);
    GameObject& eye = engine.CreateObject("Main Camera", &rig);
    eye.SetTag(engine::Camera::kMainCameraTag);
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.fieldOfView = layout.FieldOfView;
    camera.farClipPlane = 500;
    eye.AddComponent<game::PinchAndZoom>();

    // Low in the view, pointed where the view's axis meets the planet's face: rockets strike
    // under the crosshair at the screen's centre.
    GameObject& launcher = engine.CreateObject("RocketLauncher", &eye);
    Vector3 mount{0, -0.45f, 0.9f};
    float face = layout.CameraDistance - layout.PlanetRadius;
    launcher.SetLocalPosition(mount);
    launcher.SetLocalRotation(Quaternion::LookRotation(Vector3{0, 0, face} - mount));
    GameObject& muzzle = engine.CreateObject("RocketPos", &launcher);
    muzzle.SetLocalPosition({0, 0, 0.5f});
    Shape(engine, launcher, "Tube", PrimitiveType::Cylinder,
          Paint("Launcher", {0.35f, 0.38f, 0.45f, 1}), {0, 0, 0.18f}, {0.1f, 0.18f, 0.1f},
          {90, 0, 0});

    // Four bars and a dot round the point the rockets strike, just before the planet's face:
    // a light core on a dark rim just behind it, so they read on the sea, the land, the ice
    // and the sky alike.
    GameObject& crosshair = engine.CreateObject("Crosshair", &eye);
    float distance = face - 0.5f;
    crosshair.SetLocalPosition({0, 0, distance});
    float unit = distance * 0.012f;
    auto core = Paint("Crosshair", {1.0f, 0.97f, 0.75f, 1}, false);
    auto rim = Paint("CrosshairRim", {0.03f, 0.04f, 0.08f, 1}, false);
    const float thick = 0.7f * unit, edge = 0.35f * unit;
    auto mark = [&](const std::string& name, Vector3 at, Vector3 size) {
        Shape(engine, crosshair, name, PrimitiveType::Cube, core, at, size);
        Shape(engine, crosshair, name + "Rim", PrimitiveType::Cube, rim, at + Vector3{0, 0, 0.05f},
              size + Vector3{2 * edge, 2 * edge, 0});
    };
    const Vector3 bars[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (size_t n = 0; n < std::size(bars); ++n) {
        Vector3 along = bars[n];
        Vector3 size =
            along.x != 0 ? Vector3{2.4f * unit, thick, 0.01f} : Vector3{thick, 2.4f * unit, 0.01f};
        mark("Bar" + std::to_string(n + 1), along * (2.9f * unit), size);
    }
    mark("Dot", {}, {thick, thick, 0.01f});
    auto& gun = launcher.AddComponent<game::RocketLauncher>();
    gun.RocketPrefab = {kRocketTemplate};
    gun.RocketPos = Ref<GameObject>(muzzle);
    gun.Speed = layout.RocketSpeed;
    return rig;
}

}  // namespace

RocketLevelLayout DefaultRocketLevelLayout(int level) {
    const std::vector<LevelRow>& rows = Levels().Levels;
    return rows[static_cast<size_t>(std::clamp(level, 1, static_cast<int>(rows.size())) - 1)]
        .Rocket;
}

void RegisterRocketTemplates(engine::Engine& engine) {
    engine::Templates& templates = engine.GetTemplates();
    templates.Register(kRocketTemplate, [](engine::Engine& e) {
        return BuildRocket(e, kRocketTemplate, kFastestRocket * engine::Clock::kPhysicsStep);
    });
    // Fired from the shoulder: the hull reaches back no further than the rocket itself, or it
    // would start inside the one who fires it; the sweep of its body stops it at a plane.
    templates.Register(kHandRocketTemplate,
                       [](engine::Engine& e) { return BuildRocket(e, kHandRocketTemplate, 0); });
    templates.Register(kPlaneParticleTemplate, BuildPlaneExplosion);
    templates.Register(kHitParticlesTemplate, BuildImpact);
}

LevelRig BuildRocketLevel(engine::Engine& engine, int level, const RocketLevelLayout& layout) {
    RocketLevelLayout checked = Checked(level, layout);
    RegisterRocketTemplates(engine);
    kit::SeededRandom random(checked.Seed);

    // Built inactive from the start: nothing wakes before the level controller picks it.
    GameObject& root = engine.CreateObject(LevelName(level, "Planet"));
    root.SetActive(false);
    BuildPlanet(engine, root, checked, random);
    BuildScenery(engine, root, checked);

    GameObject& rig = BuildRig(engine, level, checked);
    return {Ref<GameObject>(root), Ref<GameObject>(rig)};
}

}  // namespace content
