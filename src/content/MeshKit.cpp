/*
 * Makes materials and hangs built-in meshes under a parent object, so a figure becomes a tree of
 * shapes that can share one material.
 */
#include "content/MeshKit.h"

#include <utility>

#include "platform/render/mesh_renderer.h"

namespace content::kit {

std::shared_ptr<engine::Material> Paint(std::string name, engine::Color color, bool lit,
                                        engine::BlendMode blend) {
    return std::make_shared<engine::Material>(std::move(name), color, lit, blend);
}

// The parent is set at creation, so the position, scale and angles that follow count from it. Pass
// one Paint result to several calls to share it.
engine::GameObject& Shape(engine::Engine& engine, engine::GameObject& parent, std::string name,
                          engine::PrimitiveType mesh,
                          const std::shared_ptr<engine::Material>& material,
                          engine::Vector3 position, engine::Vector3 scale, engine::Vector3 euler) {
    engine::GameObject& shape = engine.CreateObject(std::move(name), &parent);
    shape.SetLocalPosition(position);
    shape.SetLocalScale(scale);
    shape.SetLocalEulerAngles(euler);
    shape.AddComponent<engine::MeshRenderer>(mesh, material);
    return shape;
}

}  // namespace content::kit
