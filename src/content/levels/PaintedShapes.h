#pragma once

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

// Paints, their colours, and shapes of the built-in meshes: what the builders of figures and
// props share.
namespace content::kit {

// A colour from a hue 0..1 around the wheel, a saturation and a value.
engine::Color FromHue(float hue, float saturation, float value, float alpha = 1);

// A material of `name` in `color`, lit by the scene's lights unless `lit` is false.
std::shared_ptr<engine::Material> Paint(std::string name, engine::Color color, bool lit = true,
                                        engine::BlendMode blend = engine::BlendMode::Opaque);

// A child of `parent` drawn as `mesh`, at a local position, scale and Euler angles.
engine::GameObject& Shape(engine::Engine& engine, engine::GameObject& parent, std::string name,
                          engine::PrimitiveType mesh,
                          const std::shared_ptr<engine::Material>& material,
                          engine::Vector3 position, engine::Vector3 scale,
                          engine::Vector3 euler = {});

}  // namespace content::kit
