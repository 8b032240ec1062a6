/*
 * Turns hues into colours, colours into shared materials, and built-in meshes into placed child
 * objects.
 */
#include "content/levels/PaintedShapes.h"

#include <array>
#include <cmath>
#include <utility>

#include "platform/render/mesh_renderer.h"

namespace content::kit {

engine::Color FromHue(float hue, float saturation, float value, float alpha) {
    // Whole turns drop out, so 1.25 and -0.75 both act as 0.25, giving h = 1.5 of six sectors.
    float h = (hue - std::floor(hue)) * 6;
    float c = value * saturation;
    // The middle channel rises and falls between neighbouring sectors: h = 1.5 gives x = 0.5c, so
    // full saturation and value yield {0.5, 1, 0}.
    float x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1));
    float m = value - c;
    std::array<float, 3> rgb{};
    // A tiny negative hue can round up to h = 6; the remainder brings it back to sector 0.
    switch (static_cast<int>(h) % 6) {
        case 0:
            rgb = {c, x, 0};
            break;
        case 1:
            rgb = {x, c, 0};
            break;
        case 2:
            rgb = {0, c, x};
            break;
        case 3:
            rgb = {0, x, c};
            break;
        case 4:
            rgb = {x, 0, c};
            break;
        default:
            rgb = {c, 0, x};
            break;
    }
    // Adding m lifts the strongest channel to value; zero saturation leaves all three equal, a
    // grey.
    return {rgb[0] + m, rgb[1] + m, rgb[2] + m, alpha};
}

std::shared_ptr<engine::Material> Paint(std::string name, engine::Color color, bool lit,
                                        engine::BlendMode blend) {
    return std::make_shared<engine::Material>(std::move(name), color, lit, blend);
}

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
