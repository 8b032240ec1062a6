/*
 * Maps names to builder functions and creates object trees from them, placing each root after its
 * builder has run.
 */
#include "platform/core/templates.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

// Registering a name again replaces its builder.
void Templates::Register(std::string name, Builder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool Templates::Has(std::string_view name) const {
    return builders_.find(std::string(name)) != builders_.end();
}

GameObject* Templates::Create(std::string_view name, Vector3 position, Quaternion rotation,
                              GameObject* parent) {
    auto it = builders_.find(std::string(name));
    if (it == builders_.end()) {
        Log::Error("there is no template named '" + std::string(name) + "'");
        return nullptr;
    }
    // Runs a copy, so a builder that registers its own name again doesn't replace the function
    // being run.
    Builder builder = it->second;
    GameObject* root = builder ? builder(engine_) : nullptr;
    // A root that was destroyed during its own build counts as nothing built.
    if (!root || !root->IsAlive()) {
        Log::Error("template '" + std::string(name) + "' built nothing");
        return nullptr;
    }
    // Parented first, so the position and rotation are set with the parent already in place.
    if (parent) root->SetParent(parent, false);
    root->SetPosition(position);
    root->SetRotation(rotation);
    return root;
}

GameObject* Instantiate(const TemplateRef& ref, Vector3 position, Quaternion rotation,
                        GameObject* parent) {
    return Engine::Current().GetTemplates().Create(ref.name, position, rotation, parent);
}

}  // namespace engine
