/*
 * Refills a stream buffer from a descriptor while also watching for the stop request, so that
 * waiting for input cannot hold up the end of a run.
 */
#include "app/runner/interruptible_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "app/runner/stop_signals.h"

namespace app {

InterruptibleInput::int_type InterruptibleInput::underflow() {
    // Bytes already buffered are still handed out after a stop; only a refill ends the stream.
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    for (;;) {
        if (StopSignals::Received()) return traits_type::eof();
        pollfd waits[2] = {{fd_, POLLIN, 0}, {StopSignals::WakeFd(), POLLIN, 0}};
        // Without a wake descriptor only fd_ is waited on; a poll cut short by a signal goes round
        // to the Received check.
        int count = waits[1].fd >= 0 ? 2 : 1;
        if (poll(waits, count, -1) < 0) {
            if (errno == EINTR) continue;
            return traits_type::eof();
        }
        // When input and a stop are both ready, the stop wins.
        if (count == 2 && waits[1].revents) return traits_type::eof();
        ssize_t got = read(fd_, buffer_, sizeof buffer_);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return traits_type::eof();
        setg(buffer_, buffer_, buffer_ + got);
        return traits_type::to_int_type(*gptr());
    }
}

}  // namespace app
