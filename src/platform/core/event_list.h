#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace engine {

// A multicast list of listeners. A scene builder binds designer listeners (an operation of a
// component, by name); code adds and removes runtime listeners. Raising it calls the bound
// ones first, then the added ones, each in the order given; listeners added while it is
// being raised are called from the next raise on.
template <class... Args>
class EventList {
  public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = uint64_t;

    // Runtime listener; returns an id for RemoveListener.
    ListenerId AddListener(Listener listener) {
        ListenerId id = nextId_++;
        added_.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(ListenerId id) {
        for (auto& entry : added_)
            if (entry.id == id) entry.listener = nullptr;
    }
    // Removes the runtime listeners; designer bindings stay.
    void RemoveAllListeners() {
        for (auto& entry : added_) entry.listener = nullptr;
    }

    // Designer binding: calls `operation` on `target` by name while the target is alive.
    void Bind(Ref<Component> target, std::string operation) {
        bound_.push_back({0, [target, operation](Args...) {
                              if (Component* c = target.Get()) c->CallByName(operation);
                          }});
    }
    // Designer binding of any callable, for arguments a by-name call cannot carry.
    void BindCallable(Listener listener) { bound_.push_back({0, std::move(listener)}); }

    void Invoke(Args... args) {
        ++depth_;
        size_t boundCount = bound_.size();
        for (size_t i = 0; i < boundCount && i < bound_.size(); ++i) {
            Listener copy = bound_[i].listener;
            if (copy) copy(args...);
        }
        size_t addedCount = added_.size();
        for (size_t i = 0; i < addedCount && i < added_.size(); ++i) {
            Listener copy = added_[i].listener;
            if (copy) copy(args...);
        }
        if (--depth_ == 0) Compact();
    }

    size_t ListenerCount() const {
        size_t n = 0;
        for (const auto& e : bound_) n += e.listener ? 1 : 0;
        for (const auto& e : added_) n += e.listener ? 1 : 0;
        return n;
    }

  private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    void Compact() {
        std::erase_if(added_, [](const Entry& e) { return !e.listener; });
    }
    std::vector<Entry> bound_;
    std::vector<Entry> added_;
    ListenerId nextId_ = 1;
    int depth_ = 0;
};

}  // namespace engine
