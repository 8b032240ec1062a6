/*
 * Keeps an object's place in the scene tree, its transform and its components, and reports changes
 * to the engine that owns the object. Local position, rotation and scale are the stored truth.
 * World values, the world matrix and its inverse are caches, each with its own stale flag, so
 * every setter writes local values and then marks the subtree dirty. Activity, tag lookup and
 * component registration go through the engine, which therefore has to be told after the object's
 * own fields are in order.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

// The index is handed only the object, so the entry has to leave while the old tag is still set
// and return once the new one is.
void GameObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    bool indexed = activeInHierarchy_ && IsAlive();
    if (indexed) engine_->TagIndexRemove(*this);
    tag_ = std::move(tag);
    if (indexed) engine_->TagIndexAdd(*this);
}

void GameObject::SetActive(bool active) {
    if (!IsAlive() || activeSelf_ == active) return;
    activeSelf_ = active;
    engine_->UpdateActivity(
        *this, parent_ ? parent_->activeInHierarchy_ : engine_->RootParentActive(*this));
}

bool GameObject::SurvivesSceneLoads() const {
    return sceneId_ == kSurvivorSceneId;
}

const std::string& GameObject::SceneName() const {
    static const std::string survivors = "DontDestroyOnLoad";
    return SurvivesSceneLoads() ? survivors : engine_->GetScenes().ActiveName();
}

// With `keepWorld` false the local values stay as they are, so the object moves along with its new
// parent.
void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (!IsAlive() || parent == parent_) return;
    if (parent && (parent == this || parent->IsDescendantOf(*this))) {
        Log::Error("cannot make '" + name_ + "' a child of its own descendant '" + parent->name_ +
                   "'");
        return;
    }
    // Read before the links change, since these values are derived through the old parent.
    Vector3 worldPosition = Position();
    Quaternion worldRotation = Rotation();
    Vector3 worldScale = LossyScale();
    if (parent_)
        parent_->RemoveChild(this);
    else
        std::erase(engine_->RootList(*this), this);
    // A dead parent counts as none, and the object becomes a root.
    parent_ = parent && parent->IsAlive() ? parent : nullptr;
    if (parent_) {
        parent_->children_.push_back(this);
        // A survivor keeps its id under a parent that belongs to a scene; any other object takes
        // over its parent's id. The old root list was picked by the id, so unlinking has to come
        // before this.
        if (!SurvivesSceneLoads() || parent_->SurvivesSceneLoads()) sceneId_ = parent_->sceneId_;
    } else {
        engine_->RootList(*this).push_back(this);
    }
    MarkWorldDirty();
    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        Vector3 parentScale = parent_ ? parent_->LossyScale() : Vector3::One();
        // World scale 6 under parent scale 2 gives local 3; a zero parent axis cannot be divided
        // by, so the world value is used as it is.
        auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)});
    }
    engine_->UpdateActivity(
        *this, parent_ ? parent_->activeInHierarchy_ : engine_->RootParentActive(*this));
}

GameObject& GameObject::Root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

// An empty path yields this object. At each step the first child of that name wins, with no
// backtracking: if two children are called "A" and only the second holds "B", "A/B" finds nothing.
// Inactive children count too.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (GameObject* child : current->children_)
            if (child->name_ == step) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) path = o->name_ + "/" + path;
    return path;
}

// An object is not its own descendant, which is why SetParent tests for itself separately.
bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

void GameObject::UpdatePlace() const {
    // Only a child reads it: a root's place is its local transform.
    place_ = {parent_->ToWorld().MultiplyPoint3x4(localPosition_),
              (parent_->Rotation() * localRotation_).Normalized(),
              Scale(parent_->LossyScale(), localScale_)};
    placeStale_ = false;
}

void GameObject::UpdateMatrix() const {
    Matrix4 local = Matrix4::TRS(localPosition_, localRotation_, localScale_);
    toWorld_ = parent_ ? parent_->ToWorld() * local : local;
    matrixStale_ = false;
}

void GameObject::MarkSubtreeDirty() {
    placeStale_ = matrixStale_ = toLocalStale_ = true;
    for (GameObject* child : children_) child->MarkWorldDirty();
}

// All three values are read before the first is written, because writing one could alter what the
// others derive from. The parent link is left alone, so the result is a true world place only for
// an object without a parent.
void GameObject::KeepWorldAsLocal() {
    Vector3 position = Position();
    Quaternion rotation = Rotation();
    Vector3 scale = LossyScale();
    localPosition_ = position;
    localRotation_ = rotation;
    localScale_ = scale;
    MarkWorldDirty();
}

Matrix4 GameObject::WorldToLocal() const {
    const Matrix4& toWorld = ToWorld();
    // The inverse has its own flag because the matrix can be refreshed many times without anyone
    // needing the inverse.
    if (toLocalStale_) {
        toLocal_ = toWorld.Inverse();
        toLocalStale_ = false;
    }
    return toLocal_;
}

void GameObject::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->WorldToLocal().MultiplyPoint3x4(world) : world;
    MarkWorldDirty();
}

void GameObject::SetRotation(Quaternion world) {
    localRotation_ =
        parent_ ? (parent_->Rotation().Inverse() * world).Normalized() : world.Normalized();
    MarkWorldDirty();
}

void GameObject::Translate(Vector3 delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void GameObject::Rotate(Vector3 degrees, Space space) {
    Quaternion turn = Quaternion::Euler(degrees);
    // A turn multiplied on the right acts about the object's own axes, on the left about the
    // world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * turn);
    else
        SetRotation(turn * Rotation());
}

void GameObject::LookAt(Vector3 worldPoint, Vector3 up) {
    Vector3 direction = worldPoint - Position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
    if (direction.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, up));
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    // A dead object still takes ownership, but the component is killed and never registered with
    // the engine.
    if (!IsAlive()) {
        c.Kill();
        return;
    }
    engine_->RegisterComponent(c);
}

// Counts the components that accepted the call. The size is read again each round, so components
// added by a receiver are reached as well.
int GameObject::SendMessage(std::string_view operation) {
    int receivers = 0;
    // A receiver may add components: walk by index.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        const CallTable* table = c.Calls();
        if (c.IsAlive() && table && table->Call(c, operation)) ++receivers;
    }
    return receivers;
}

// An inactive object cuts off its whole branch, whereas SendMessage alone does not look at
// activity.
int GameObject::BroadcastMessage(std::string_view operation) {
    if (!activeInHierarchy_) return 0;
    int receivers = SendMessage(operation);
    ForEachChild([&](GameObject& child) { receivers += child.BroadcastMessage(operation); });
    return receivers;
}

// Drops only the parent's side of the link; the caller updates the child's `parent_` and the root
// list.
void GameObject::RemoveChild(GameObject* child) {
    std::erase(children_, child);
}

}  // namespace engine
