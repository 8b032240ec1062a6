/*
 * Implements what a component does through its engine: enabling, calls by name, sequences and
 * delayed calls. The component holds only flags and its owner; the jobs themselves live in the
 * engine's scheduler, reached through the owner.
 */
#include "platform/core/component.h"

#include <typeindex>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/pool_allocator.h"
#include "platform/core/type_name.h"

namespace engine {

void* Component::operator new(size_t size) {
    return Pool::Allocate(size);
}
void Component::operator delete(void* memory, size_t size) {
    // The pool needs the byte count again. Deleting through a base pointer passes the right one
    // only with a virtual destructor.
    Pool::Free(memory, size);
}

const std::string& Component::TypeName() const {
    static std::unordered_map<std::type_index, std::string> names;
    std::type_index type(typeid(*this));
    auto it = names.find(type);
    if (it == names.end()) it = names.emplace(type, ReadableTypeName(typeid(*this))).first;
    // The name is built once per class. References to elements of an unordered_map survive later
    // insertions, so the result stays valid.
    return it->second;
}

void Component::SetEnabled(bool enabled) {
    if (!IsAlive() || enabled_ == enabled) return;
    enabled_ = enabled;
    // The hooks run before this returns. On an inactive object only the flag changes.
    owner_->GetEngine().RefreshComponent(*this);
}

bool Component::CallByName(std::string_view operation) {
    const CallTable* table = Calls();
    if (table && table->Call(*this, operation)) return true;
    Log::Error(TypeName() + " has no operation named '" + std::string(operation) + "'");
    return false;
}

SequenceId Component::StartSequence(Sequence sequence) {
    // Only the object's activity counts here: a disabled component on an active object can start
    // sequences.
    if (!IsAlive() || !owner_->ActiveInHierarchy()) {
        Log::Warning("cannot start a sequence on " + TypeName() + " of inactive object '" +
                     owner_->Name() + "'");
        return {};
    }
    return owner_->GetEngine().GetScheduler().Start(*this, std::move(sequence));
}

void Component::StopSequence(SequenceId id) {
    owner_->GetEngine().GetScheduler().Stop(id);
}

void Component::StopAllSequences() {
    owner_->GetEngine().GetScheduler().StopAll(*this);
}

void Component::Invoke(std::string_view operation, float delay) {
    // A period of 0 means a single call.
    InvokeRepeating(operation, delay, 0);
}

void Component::InvokeRepeating(std::string_view operation, float delay, float period) {
    if (!IsAlive()) return;
    const CallTable* table = Calls();
    // Checked when booking, so a wrong name is reported at the caller and not when the delay ends.
    if (!table || !table->Has(operation)) {
        Log::Error(TypeName() + " has no operation named '" + std::string(operation) + "'");
        return;
    }
    owner_->GetEngine().GetScheduler().CallLater(*this, std::string(operation), delay, period);
}

void Component::CancelInvoke() {
    owner_->GetEngine().GetScheduler().CancelCalls(*this, {});
}

void Component::CancelInvoke(std::string_view operation) {
    // CancelInvoke() passes an empty name to mean all calls, so an empty name given here must not
    // get through.
    if (operation.empty()) return;
    owner_->GetEngine().GetScheduler().CancelCalls(*this, operation);
}

bool Component::IsInvoking(std::string_view operation) const {
    return owner_->GetEngine().GetScheduler().HasCall(*this, operation);
}

}  // namespace engine
