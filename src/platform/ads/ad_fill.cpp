#include "platform/ads/ad_fill.h"

namespace engine {

namespace {

// FNV-1a: the same number for the same id on every platform, unlike std::hash.
uint64_t HashId(std::string_view id) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : id) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// SplitMix64's finaliser: spreads nearby inputs (load 1, 2, 3...) over the whole range.
uint64_t Mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace

bool AdFill::NextLoadFills(std::string_view unitId, double chance) {
    auto found = loads_.find(unitId);
    if (found == loads_.end()) found = loads_.emplace(std::string(unitId), 0).first;
    return Draw(unitId, ++found->second) < chance;
}

double AdFill::Draw(std::string_view unitId, uint64_t n) const {
    const uint64_t bits = Mix(Mix(HashId(unitId) ^ seed_) ^ n);
    return static_cast<double>(bits >> 11) * 0x1p-53;
}

}  // namespace engine
