#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
    if (!IsAlive() || enabled_ == enabled) return;
    enabled_ = enabled;
    owner_->GetEngine().RefreshComponent(*this);
}

bool Component::CallByName(std::string_view operation) {
    const CallTable* table = Calls();
    if (table && table->Call(*this, operation)) return true;
    Log::Error(typeName_ + " has no operation named '" + std::string(operation) + "'");
    return false;
}

SequenceId Component::StartSequence(Sequence sequence) {
    if (!IsAlive() || !owner_->ActiveInHierarchy()) {
        Log::Warning("cannot start a sequence on " + typeName_ + " of inactive object '" +
                     owner_->Name() + "'");
        return {};
    }
    return owner_->GetEngine().GetScheduler().Start(*this, std::move(sequence));
}

void Component::StopSequence(SequenceId id) { owner_->GetEngine().GetScheduler().Stop(id); }

void Component::StopAllSequences() { owner_->GetEngine().GetScheduler().StopAll(*this); }

void Component::Invoke(std::string_view operation, float delay) {
    InvokeRepeating(operation, delay, 0);
}

void Component::InvokeRepeating(std::string_view operation, float delay, float period) {
    if (!IsAlive()) return;
    const CallTable* table = Calls();
    if (!table || !table->Has(operation)) {
        Log::Error(typeName_ + " has no operation named '" + std::string(operation) + "'");
        return;
    }
    owner_->GetEngine().GetScheduler().CallLater(*this, std::string(operation), delay, period);
}

void Component::CancelInvoke() { owner_->GetEngine().GetScheduler().CancelCalls(*this, {}); }

void Component::CancelInvoke(std::string_view operation) {
    if (operation.empty()) return;
    owner_->GetEngine().GetScheduler().CancelCalls(*this, operation);
}

bool Component::IsInvoking(std::string_view operation) const {
    return owner_->GetEngine().GetScheduler().HasCall(*this, operation);
}

}  // namespace engine
