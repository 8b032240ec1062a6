#include <string>

#include "content/GamePlayScene.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace content {

namespace {
std::string LevelName(int mode, int level, const char* part) {
    return "Mode" + std::to_string(mode) + "Level" + std::to_string(level) + part;
}
}  // namespace

LevelRig BuildLevel(engine::Engine& engine, int mode, int level) {
    engine::GameObject& root = engine.CreateObject(LevelName(mode, level, "Planet"));
    engine::GameObject& planet = engine.CreateObject("Earth", &root);
    planet.SetTag("earth");
    planet.SetLocalPosition({0, 0, 12});
    planet.SetLocalScale({8, 8, 8});
    planet.AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Sphere);
    planet.AddComponent<engine::SphereCollider>();
    root.SetActive(false);

    engine::GameObject& rig = engine.CreateObject(LevelName(mode, level, "Player"));
    engine::GameObject& eye = engine.CreateObject("Main Camera", &rig);
    eye.SetTag(engine::Camera::kMainCameraTag);
    eye.AddComponent<engine::Camera>();
    rig.SetActive(false);
    return {engine::Ref<engine::GameObject>(root), engine::Ref<engine::GameObject>(rig)};
}

}  // namespace content
