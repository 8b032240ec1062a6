/*
 * Tracks which material a renderer draws with and whether it is the renderer's own copy. Setting a
 * shared material clears that mark, so the next GetMaterial copies before handing it out.
 */
#include "platform/render/renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

// The default is kept by value because callers such as MeshRenderer pass a temporary.
Renderer::Renderer(std::shared_ptr<Material> material, const Material& defaultMaterial)
    : material_(std::move(material)), defaultMaterial_(defaultMaterial) {
    if (!material_) {
        material_ = std::make_shared<Material>(defaultMaterial_);
        ownsMaterial_ = true;
    }
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (!material) {
        Log::Warning(TypeName() + " on '" + Owner().Name() +
                     "' was given no material; it draws with its default one");
        material_ = std::make_shared<Material>(defaultMaterial_);
        ownsMaterial_ = true;
        return;
    }
    material_ = std::move(material);
    ownsMaterial_ = false;
}

Material& Renderer::GetMaterial() {
    if (!ownsMaterial_) {
        // Only this renderer's pointer moves to the copy; other holders keep the old material
        // unedited.
        material_ = std::make_shared<Material>(*material_);
        ownsMaterial_ = true;
    }
    return *material_;
}

}  // namespace engine
