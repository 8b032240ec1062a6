#pragma once

#include <cstddef>

namespace engine {

// Size-class pools for small engine objects: blocks of one size sit side by side in large
// chunks, so objects created together are walked in memory order. Main thread only. Under
// AddressSanitizer every block comes from the system allocator, so dangling use is caught.
namespace Pool {
void* Allocate(size_t size);
void Free(void* memory, size_t size);
}  // namespace Pool

}  // namespace engine
