/*
 * Serves small blocks from one free list per size class and cuts new ones from 64 KB chunks when a
 * list is empty. A freed block returns to its class's list, and its chunk is kept. Requests above
 * 1024 bytes go straight to the global operator new and delete.
 */
#include "platform/core/pool_allocator.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif

constexpr size_t kGranule = 8;
constexpr size_t kLargest = 1024;
constexpr size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    std::array<FreeBlock*, kLargest / kGranule + 1> free{};
    std::vector<std::unique_ptr<std::byte[]>> chunks;
    std::byte* cursor = nullptr;
    size_t left = 0;

    void* Carve(size_t bytes) {
        // What is left of the old chunk is given up when the request doesn't fit.
        if (left < bytes) {
            chunks.push_back(std::make_unique<std::byte[]>(kChunkBytes));
            cursor = chunks.back().get();
            left = kChunkBytes;
        }
        void* block = cursor;
        cursor += bytes;
        left -= bytes;
        return block;
    }
};

Pools& ThePools() {
    // Never destroyed: blocks may be freed by static destructors after main.
    static Pools* pools = new Pools();
    return *pools;
}

// Rounds up to whole granules: 20 bytes give (20 + 7) / 8 = 3, a 24-byte block.
size_t ClassOf(size_t size) {
    return (size + kGranule - 1) / kGranule;
}

}  // namespace

namespace Pool {

void* Allocate(size_t size) {
    if (!kPooling || size > kLargest) return ::operator new(size);
    Pools& pools = ThePools();
    size_t cls = ClassOf(size);
    if (FreeBlock* block = pools.free[cls]) {
        pools.free[cls] = block->next;
        return block;
    }
    return pools.Carve(cls * kGranule);
}

// The size must be the one passed to Allocate, since it alone picks the list or operator delete.
void Free(void* memory, size_t size) {
    if (!memory) return;
    if (!kPooling || size > kLargest) return ::operator delete(memory);
    Pools& pools = ThePools();
    size_t cls = ClassOf(size);
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = pools.free[cls];
    pools.free[cls] = block;
}

}  // namespace Pool

}  // namespace engine
