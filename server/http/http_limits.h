#pragma once

#include <chrono>
#include <cstddef>

namespace backend {

// What one peer may cost the server; past each the peer gets the standard answer (or, for
// the caps on connections, a close at once) and the refusal is counted.
struct HttpLimits {
    // The whole request header within this long of its first byte, else 408 and a close.
    std::chrono::milliseconds headerTimeout{10'000};
    // A body at no less than this rate, after the header's own allowance for its first
    // bytes, else 408 and a close.
    size_t bodyMinBytesPerSecond = 4096;
    // A kept-alive connection with no request begun is closed after this long.
    std::chrono::milliseconds idleTimeout{5'000};
    // An answer the peer does not take within this long is dropped with its connection.
    std::chrono::milliseconds writeTimeout{10'000};
    // The header block: bytes and lines (431 beyond either).
    size_t headerBytes = 16 * 1024;
    size_t headerLines = 100;
    // Open connections in all and from one address; beyond them new ones are closed at once.
    size_t connections = 10'000;
    size_t connectionsPerAddress = 256;
};

}  // namespace backend
