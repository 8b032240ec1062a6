#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

namespace loadbench {

// Connections that cost the server without being players, kept up for as long as it runs:
// idle ones that never send, slowloris ones that send a header line a second and never end
// it, and held ones that ask for a small file every few seconds on one kept-alive connection.
// Whatever the server closes is opened again. They come from 127.2.0.0/16, a hundred to an
// address, so the server's cap per address does not turn them away.
class HostileCrowd {
  public:
    struct Sizes {
        int idle = 0;
        int slowloris = 0;
        int held = 0;
        // How often each held connection asks; below the server's keep-alive time.
        double heldEverySeconds = 4;
    };
    HostileCrowd(std::string host, int port, Sizes sizes);
    // Closes every connection.
    ~HostileCrowd();
    HostileCrowd(const HostileCrowd&) = delete;
    HostileCrowd& operator=(const HostileCrowd&) = delete;

    // Opens every connection and keeps them up on a thread of its own; returns once all are
    // opened, or false when one could not be (the reason is on standard error).
    bool Start();
    // Connections open now, and how many the server has closed so far (each opened again).
    size_t Open() const { return open_; }
    size_t Reopened() const { return reopened_; }
    // Held connections' requests answered other than 200, or not at all.
    size_t HeldFailures() const { return heldFailures_; }

  private:
    enum class Kind { Idle, Slowloris, Held };
    struct Peer {
        Kind kind = Kind::Idle;
        int socket = -1;
        double nextSend = 0;  // seconds since Start()
        size_t awaiting = 0;  // held: answers still to come
        bool begun = false;   // slowloris: the header's first line is sent
        std::string received;
    };

    using Clock = std::chrono::steady_clock;

    // Starts opening `peer`'s connection and sets when it next sends; false with errno.
    bool Connect(Peer& peer, size_t index);
    double Seconds() const;
    void Run();
    void Send(Peer& peer, double now);
    // Takes what arrived; false once the server closed the connection.
    bool Receive(Peer& peer);

    const std::string host_;
    const int port_;
    const Sizes sizes_;
    std::vector<Peer> peers_;
    Clock::time_point start_;
    const int poller_;
    std::atomic<bool> stop_{false};
    std::atomic<size_t> open_{0};
    std::atomic<size_t> reopened_{0};
    std::atomic<size_t> heldFailures_{0};
    std::atomic<int> connectFailure_{0};  // errno of a connection that could not be opened
    std::thread thread_;
};

// The resident memory of processes, sampled ten times a second on a thread of its own.
class ResidentWatch {
  public:
    explicit ResidentWatch(std::vector<int> pids);
    ~ResidentWatch();
    ResidentWatch(const ResidentWatch&) = delete;
    ResidentWatch& operator=(const ResidentWatch&) = delete;

    // The sum over the processes: now, and the most since the last Reset().
    size_t Now() const;
    size_t Peak() const { return peak_; }
    void Reset() { peak_ = Now(); }

  private:
    const std::vector<int> pids_;
    std::atomic<bool> stop_{false};
    std::atomic<size_t> peak_{0};
    std::thread thread_;
};

// The first number of /proc/loadavg: the machine's load over the last minute.
std::string LoadAverage();

}  // namespace loadbench
