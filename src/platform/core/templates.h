#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace engine {

class Engine;
class GameObject;

// Named builders of object trees (a rocket, an effect, a list row). A designer field that
// names a template holds a TemplateRef.
class Templates {
  public:
    using Builder = std::function<GameObject*(Engine&)>;

    explicit Templates(Engine& engine) : engine_(engine) {}
    void Register(std::string name, Builder builder);
    bool Has(std::string_view name) const;
    // Builds the tree, then places its root at the world position and rotation under
    // `parent`. An unknown template, or one that builds nothing, logs an error: nullptr.
    GameObject* Create(std::string_view name, Vector3 position, Quaternion rotation,
                       GameObject* parent = nullptr);

  private:
    Engine& engine_;
    std::unordered_map<std::string, Builder> builders_;
};

// A designer's reference to a template; empty when unset.
struct TemplateRef {
    std::string name;
    bool IsSet() const { return !name.empty(); }
};

// Creates from a template in the current engine.
GameObject* Instantiate(const TemplateRef& ref, Vector3 position, Quaternion rotation,
                        GameObject* parent = nullptr);

}  // namespace engine
