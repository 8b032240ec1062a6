/*
 * Builds level geometry as trees of game objects under a caller's parent. Floors and wall pieces
 * both go through the one box builder, which gives them drawing, collision and a navigation
 * source, and then receive the damage tag if the style asks for it. Doors are put together
 * separately as a hinge with a panel below it, and the swing function relies on that parent link
 * to find what to turn.
 */
#include "content/foot/HouseParts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/navigation/nav_mesh_source.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/tween/tween.h"

namespace content::house {

using engine::GameObject;
using engine::Vector3;

namespace {

// Shared by the lintels' underside and the door panels, so a panel keeps fitting its gap when this
// changes.
constexpr float kDoorHeight = 2.4f;
// Ten degrees past square, which leaves the panel clear of the gap on the wall's +z side.
constexpr float kOpenYaw = -100;
constexpr float kSwingSeconds = 0.7f;

std::shared_ptr<engine::Material> Paint(const char* name, engine::Color color) {
    return std::make_shared<engine::Material>(name, color);
}

void Ground(GameObject& part, const Style& style) {
    if (style.groundTakesDamage) part.SetTag("earth");
}

}  // namespace

Style MakeStyle(bool groundTakesDamage) {
    Style style;
    style.groundTakesDamage = groundTakesDamage;
    style.grass = Paint("Grass", {0.36f, 0.58f, 0.27f, 1});
    style.floor = Paint("Planks", {0.62f, 0.45f, 0.3f, 1});
    style.wall = Paint("Plaster", {0.93f, 0.89f, 0.8f, 1});
    style.trim = Paint("Trim", {0.55f, 0.27f, 0.2f, 1});
    style.roof = Paint("Roof", {0.6f, 0.22f, 0.18f, 1});
    style.wood = Paint("Wood", {0.45f, 0.3f, 0.18f, 1});
    style.fabric = Paint("Fabric", {0.3f, 0.45f, 0.7f, 1});
    style.metal = Paint("Metal", {0.55f, 0.57f, 0.62f, 1});
    return style;
}

void DefineInteractableLayer(GameObject& anyObject) {
    engine::LayerNames& layers = anyObject.GetEngine().Layers();
    if (layers.NameToLayer("Interactable") < 0) layers.Define(kInteractableLayer, "Interactable");
}

GameObject& Block(GameObject& parent, const std::string& name, Vector3 centre, Vector3 size,
                  const std::shared_ptr<engine::Material>& paint, bool walkable) {
    GameObject& block = parent.GetEngine().CreateObject(name, &parent);
    // The size becomes the object's scale, so anything parented to a block must give its offsets
    // and scale as fractions of that size.
    block.SetLocalPosition(centre);
    block.SetLocalScale(size);
    block.AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Cube, paint);
    block.AddComponent<engine::BoxCollider>();
    block.AddComponent<engine::NavMeshSource>().walkable = walkable;
    return block;
}

GameObject& Floor(GameObject& parent, const std::string& name, const Style& style, Vector3 centre,
                  engine::Vector2 size, float top, const std::shared_ptr<engine::Material>& paint) {
    constexpr float kThick = 0.4f;
    // Only x and z of the centre count. A top of 0.02 puts the middle at -0.18, and the slab spans
    // -0.38 to 0.02.
    GameObject& floor = Block(parent, name, {centre.x, top - kThick / 2, centre.z},
                              {size.x, kThick, size.y}, paint, true);
    Ground(floor, style);
    return floor;
}

GameObject& Wall(GameObject& parent, const std::string& name, const Style& style, Vector3 from,
                 Vector3 to, float height, std::initializer_list<float> gaps, float gapWidth,
                 float thick) {
    GameObject& wall = parent.GetEngine().CreateObject(name, &parent);
    wall.SetLocalPosition(from);
    Vector3 along = to - from;
    const float length = along.Magnitude();
    // The -90 turns local +x, not +z, along the wall: a run towards +x gets yaw 0, one towards +z
    // gets -90.
    wall.SetLocalEulerAngles({0, std::atan2(along.x, along.z) * 57.29578f - 90, 0});
    // In the wall's own space x runs along it from 0 to `length`.
    std::vector<float> doors;
    for (float gap : gaps)
        if (gap >= 0) doors.push_back(gap);
    // The loop below only moves forward from the last gap's right edge, so gaps out of order would
    // be walled over.
    std::sort(doors.begin(), doors.end());
    float start = 0;
    int part = 0;
    auto piece = [&](float a, float b, float bottom, float top) {
        // Drops empty or negative pieces: a gap at the wall's very end, or a lintel on a wall no
        // taller than a door.
        if (b - a < 0.01f || top - bottom < 0.01f) return;
        GameObject& p =
            Block(wall, name + "Part" + std::to_string(++part),
                  {(a + b) / 2, (bottom + top) / 2, 0}, {b - a, top - bottom, thick}, style.wall);
        Ground(p, style);
    };
    // A 12 long, 3 high wall with a gap at 6 gives full pieces 0 to 5 and 7 to 12, and a lintel
    // over 5 to 7 from 2.4 to 3.
    for (float door : doors) {
        float left = door - gapWidth / 2, right = door + gapWidth / 2;
        piece(start, left, 0, height);
        piece(left, right, kDoorHeight, height);
        start = right;
    }
    piece(start, length, 0, height);
    return wall;
}

GameObject& Door(GameObject& parent, const std::string& name, Vector3 hinge, float width,
                 const Style& style) {
    engine::Engine& engine = parent.GetEngine();
    GameObject& post = engine.CreateObject(name + "Hinge", &parent);
    post.SetLocalPosition(hinge);
    GameObject& panel = engine.CreateObject(name, &post);
    // Shifted half a width from the hinge, so turning the hinge swings the panel about its edge.
    // No navigation source is added, so the panel itself doesn't block the mesh in the doorway.
    panel.SetLocalPosition({width / 2, kDoorHeight / 2 - 0.02f, 0});
    panel.SetLocalScale({width - 0.04f, kDoorHeight - 0.06f, 0.08f});
    panel.AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Cube, style.trim);
    panel.AddComponent<engine::BoxCollider>();
    panel.SetTag("door");
    panel.SetLayer(kInteractableLayer);
    GameObject& knob = engine.CreateObject(name + "Knob", &panel);
    // In fractions of the panel's stretched size: the large z scale offsets its 0.08 thickness,
    // making the knob about 0.13 deep.
    knob.SetLocalPosition({0.38f, 0, -0.9f});
    knob.SetLocalScale({0.06f, 0.03f, 1.6f});
    knob.AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Sphere, style.metal);
    return panel;
}

GameObject& Place(GameObject& parent, const std::string& name, Vector3 position, float yaw) {
    GameObject& place = parent.GetEngine().CreateObject(name, &parent);
    place.SetLocalPosition(position);
    place.SetLocalEulerAngles({0, yaw, 0});
    return place;
}

void SwingDoor(GameObject& door, engine::Component& owner) {
    GameObject* hinge = door.Parent();
    if (!hinge) return;
    float yaw = hinge->LocalEulerAngles().y;
    // A closed angle may read as just under 360 as well as near 0. Any other yaw counts as open,
    // so a call in mid-swing sends the door back to closed.
    bool closed = std::abs(yaw) < 1 || std::abs(yaw - 360) < 1;
    engine::Tween::RotateLocal(owner, *hinge, {0, closed ? kOpenYaw : 0, 0}, kSwingSeconds);
}

}  // namespace content::house
