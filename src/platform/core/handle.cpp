/*
 * Gives each engine object a slot in one shared table and takes the slot back when the object
 * dies. Freed slots are reused, so the generation is what tells an old Ref from one to the new
 * occupant.
 */
#include "platform/core/handle.h"

#include <cassert>
#include <vector>

namespace engine {

namespace {

using Slot = detail::HandleSlot;

struct HandleTable {
    std::vector<Slot> slots{Slot{}};  // index 0 is the null handle
    std::vector<uint32_t> free;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

void PublishSlots(const HandleTable& table) {
    detail::handleSlots = {table.slots.data(), static_cast<uint32_t>(table.slots.size())};
}

}  // namespace

EngineObject::EngineObject() {
    HandleTable& table = Table();
    if (!table.free.empty()) {
        handleIndex_ = table.free.back();
        table.free.pop_back();
    } else {
        handleIndex_ = static_cast<uint32_t>(table.slots.size());
        table.slots.emplace_back();
        // Growing may move the slots, so the view every Ref reads through must follow; reusing a
        // freed slot moves nothing.
        PublishSlots(table);
    }
    Slot& slot = table.slots[handleIndex_];
    slot.object = this;
    handleGeneration_ = slot.generation;
}

EngineObject::~EngineObject() {
    Kill();
}

void EngineObject::Kill() {
    if (!alive_) return;
    alive_ = false;
    HandleTable& table = Table();
    Slot& slot = table.slots[handleIndex_];
    assert(slot.object == this);
    slot.object = nullptr;
    // On overflow the count goes from 4294967295 to 1, skipping the 0 that empty Refs hold.
    if (++slot.generation == 0) slot.generation = 1;
    table.free.push_back(handleIndex_);
}

namespace detail {
namespace {
// Stands in for the table until the first object exists: no Ref's generation matches it.
constexpr HandleSlot kNoSlot{};
}  // namespace
HandleSlots handleSlots{&kNoSlot, 1};
}  // namespace detail

}  // namespace engine
