#pragma once

#include <cstdint>
#include <string>

#include "platform/backend/backend_transport.h"

namespace engine {

// How one of the page's fetches ended, as its script reports it.
enum class FetchEnd {
    // An HTTP status and a whole body within the caps.
    Answered,
    // No whole answer within the read timeout: the fetch was aborted.
    TimedOut,
    // No answer at all: refused, unreachable, or bytes the browser would not read as HTTP.
    Unreachable,
    // The announced or received body passed the answer cap: the fetch was aborted there.
    TooLarge,
};

// The reply the backend client reads for a fetch that ended so, worded as the socket
// transport words the same failure.
HttpReply FetchReply(std::uint64_t id, FetchEnd end, int status, std::string body,
                     const HttpTransportSettings& settings);

}  // namespace engine
