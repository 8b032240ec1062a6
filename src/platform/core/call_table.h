#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Component;

// The operations of a component class that can be called by name (delayed calls, repeating
// calls, messages, designer bindings). One table per class:
//   const CallTable* Calls() const override {
//       static const CallTable table = CallTable::Of<Door>({{"Open", &Door::Open}});
//       return &table;
//   }
class CallTable {
  public:
    template <class T>
    static CallTable Of(std::initializer_list<std::pair<const char*, void (T::*)()>> entries) {
        CallTable table;
        // Not a structured binding: clang before 16 cannot capture one.
        for (const auto& entry : entries) {
            const auto method = entry.second;
            table.entries_.push_back({entry.first, [method](Component& target) {
                                          (static_cast<T&>(target).*method)();
                                      }});
        }
        return table;
    }
    // Appends another class's table, for a class that adds operations to its base's.
    CallTable With(const CallTable* base) const {
        CallTable table = *this;
        if (base)
            table.entries_.insert(table.entries_.end(), base->entries_.begin(),
                                  base->entries_.end());
        return table;
    }

    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // Runs the operation on `target` (which must be of the table's class); false if none.
    bool Call(Component& target, std::string_view name) const {
        const Entry* entry = Find(name);
        if (!entry) return false;
        entry->call(target);
        return true;
    }

  private:
    struct Entry {
        std::string name;
        std::function<void(Component&)> call;
    };
    const Entry* Find(std::string_view name) const {
        for (const Entry& e : entries_)
            if (e.name == name) return &e;
        return nullptr;
    }
    std::vector<Entry> entries_;
};

}  // namespace engine
