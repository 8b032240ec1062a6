#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>

namespace engine {

// Anything a Ref can point at: scene objects and components. The engine owns them all.
class EngineObject {
  public:
    EngineObject();
    virtual ~EngineObject();
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    uint32_t HandleIndex() const { return handleIndex_; }
    uint32_t HandleGeneration() const { return handleGeneration_; }
    // True from construction until the engine declares the object destroyed.
    bool IsAlive() const { return alive_; }

  protected:
    // Makes every Ref to this object read empty from now on; memory stays until deletion.
    void Kill();

  private:
    uint32_t handleIndex_ = 0;
    uint32_t handleGeneration_ = 0;
    bool alive_ = true;
};

namespace detail {
struct HandleSlot {
    EngineObject* object = nullptr;
    uint32_t generation = 1;
};
// A view of the slot table shared by every Ref, kept current as the table grows.
struct HandleSlots {
    const HandleSlot* data = nullptr;
    uint32_t size = 0;
};
extern HandleSlots handleSlots;

// True while the object of {index, generation} lives. Inline: every Ref read goes through it.
// Every index a Ref holds is in the table, which never shrinks (index 0, the null handle,
// included), and a slot's generation moves on when its object dies: one comparison answers.
inline bool IsLiveHandle(uint32_t index, uint32_t generation) {
    assert(index < handleSlots.size);
    return handleSlots.data[index].generation == generation;
}
// {index, generation} -> the live object, or nullptr.
inline EngineObject* LookupHandle(uint32_t index, uint32_t generation) {
    return IsLiveHandle(index, generation) ? handleSlots.data[index].object : nullptr;
}
}  // namespace detail

// A liveness-checked handle: reads empty once its object is destroyed (also by a scene unload).
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            index_ = object->HandleIndex();
            generation_ = object->HandleGeneration();
        }
    }
    Ref(T& object) : Ref(&object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The object, or nullptr once it has been destroyed.
    T* Get() const {
        EngineObject* object = detail::LookupHandle(index_, generation_);
        return object ? static_cast<T*>(object) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return !detail::IsLiveHandle(index_, generation_); }
    void Reset() { index_ = generation_ = 0; }

    // Same slot and generation; two empty refs compare equal whatever they once held.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
