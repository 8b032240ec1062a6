#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/matrix.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace engine {

class Engine;

enum class Space { Self, World };

// A scene object: name, tag, layer, activation, a place in the hierarchy, a transform and
// its components. Created and destroyed only through the engine.
class GameObject final : public EngineObject {
  public:
    ~GameObject() override;

    Engine& GetEngine() const { return *engine_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Calls OnCreate / OnEnable / OnDisable down the tree as activity changes; deactivation
    // ends the sequences of the components below. Hooks run before this returns.
    void SetActive(bool active);

    // True when it survives scene loads (it or its root was marked).
    bool SurvivesSceneLoads() const;
    // The scene it belongs to; survivors report "DontDestroyOnLoad".
    const std::string& SceneName() const;

    GameObject* Parent() const { return parent_; }
    // Moves it under `parent` (nullptr: to the roots). With `keepWorld` the world transform
    // stays; otherwise the local one does. Refuses to make an object its own ancestor.
    void SetParent(GameObject* parent, bool keepWorld = true);
    const std::vector<GameObject*>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    GameObject* Child(size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    GameObject& Root();
    // The descendant at a `/`-separated path of child names ("Panel/Buttons/Ok"), active or
    // not; nullptr when a step has no such child.
    GameObject* FindChild(std::string_view path) const;
    // Names from the root down, joined by '/'.
    std::string Path() const;
    bool IsDescendantOf(const GameObject& ancestor) const;

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        MarkWorldDirty();
    }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q.Normalized();
        MarkWorldDirty();
    }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        MarkWorldDirty();
    }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) {
        localRotation_ = Quaternion::Euler(degrees);
        MarkWorldDirty();
    }

    // The world transform is cached: the first read after a change to this object's or an
    // ancestor's local transform, or to its place in the hierarchy, recomputes it. An object
    // destroyed this frame keeps the one it had.
    Vector3 Position() const { return parent_ ? Placement().position : localPosition_; }
    void SetPosition(Vector3 world);
    Quaternion Rotation() const { return parent_ ? Placement().rotation : localRotation_; }
    void SetRotation(Quaternion world);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // World scale, ignoring any skew from rotated, non-uniformly scaled parents.
    Vector3 LossyScale() const { return parent_ ? Placement().scale : localScale_; }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    Matrix4 LocalToWorld() const { return ToWorld(); }
    Matrix4 WorldToLocal() const;
    Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().MultiplyPoint3x4(local); }
    Vector3 InverseTransformPoint(Vector3 world) const {
        return WorldToLocal().MultiplyPoint3x4(world);
    }
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    void Translate(Vector3 delta, Space space = Space::Self);
    // Turns by Euler degrees about its own axes or the world's.
    void Rotate(Vector3 degrees, Space space = Space::Self);
    void LookAt(Vector3 worldPoint, Vector3 up = Vector3::Up());

    // Adds a component; it gets OnCreate and OnEnable at once when the object is active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // The first live component of type T on this object.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        return found;
    }
    // Depth-first over this object and its descendants; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // This object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // Components destroyed this frame stay listed, not alive, until the end of the frame.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Calls the named operation on every component of this object that lists it; returns how
    // many did. Components without it are skipped silently.
    int SendMessage(std::string_view operation);
    // The same on this object and every active descendant, parents before children.
    int BroadcastMessage(std::string_view operation);

  private:
    friend class Engine;
    GameObject(Engine& engine, std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) found.push_back(t);
        for (GameObject* child : children_) child->CollectInChildren(found, includeInactive);
    }
    // Calls `visit` for each of its present children that is still its child when reached:
    // hooks inside may destroy or move siblings. Stops once this object is destroyed.
    template <class Visit>
    void ForEachChild(Visit visit) {
        if (children_.empty()) return;
        std::vector<Ref<GameObject>> children(children_.begin(), children_.end());
        for (const Ref<GameObject>& ref : children) {
            GameObject* child = ref.Get();
            if (child && child->parent_ == this) visit(*child);
            if (!IsAlive()) return;
        }
    }
    void Attach(std::unique_ptr<Component> component);
    void RemoveChild(GameObject* child);

    // The world place of a child, worked out from its parent's matrix; its own matrix is
    // only worked out when asked for (by itself or its children).
    struct Place {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    const Place& Placement() const {
        if (placeStale_) UpdatePlace();
        return place_;
    }
    const Matrix4& ToWorld() const {
        if (matrixStale_) UpdateMatrix();
        return toWorld_;
    }
    void UpdatePlace() const;
    void UpdateMatrix() const;
    // Whatever is cached below an object comes from its matrix: while that is stale, nothing
    // below is cached and marking stops there.
    void MarkWorldDirty() {
        if (matrixStale_)
            placeStale_ = true;
        else
            MarkSubtreeDirty();
    }
    void MarkSubtreeDirty();
    // Before leaving its parent for good: its local transform becomes its world one.
    void KeepWorldAsLocal();

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int sceneId_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    mutable Place place_;
    mutable Matrix4 toWorld_;
    mutable Matrix4 toLocal_;
    mutable bool placeStale_ = true;
    mutable bool matrixStale_ = true;
    mutable bool toLocalStale_ = true;
    uint32_t tagSlot_ = 0;    // place in the engine's active-by-tag index
    uint32_t ownerSlot_ = 0;  // place in the engine's object list
};

}  // namespace engine
