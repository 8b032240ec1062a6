#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace servertest {

// A TCP peer of the server that sends exactly the bytes it is given: for requests no HTTP
// library would send, and for peers that are slow or never finish.
class RawPeer {
  public:
    // Connects to 127.0.0.1:`port` from `source`, any address of 127.0.0.0/8, so that a test
    // can be many addresses at once. A connect or a send that cannot go on for `bound` gives
    // up (not Connected(), Send() false), so a server that stops reading cannot hang a test.
    explicit RawPeer(int port, const std::string& source = "127.0.0.1",
                     std::chrono::milliseconds bound = std::chrono::seconds(20));
    ~RawPeer();
    RawPeer(RawPeer&& other) noexcept;
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool Connected() const { return socket_ >= 0; }
    // False once the server has closed (or reset) the connection.
    bool Send(std::string_view bytes);
    // The status of the next answer, once its header and Content-Length body are read;
    // nullopt when the connection closed first or nothing came within `bound`.
    std::optional<int> ReadStatus(std::chrono::milliseconds bound = std::chrono::seconds(20));
    // The whole of the last answer ReadStatus() read.
    const std::string& LastAnswer() const { return answer_; }
    // True when the server closes the connection within `bound` (whatever it sent first).
    bool ClosedWithin(std::chrono::milliseconds bound);
    // True when the connection is still open and nothing has arrived on it.
    bool QuietlyOpen();

  private:
    // Waits up to `bound` for bytes; false when closed or none came.
    bool Receive(std::chrono::steady_clock::time_point until);

    int socket_ = -1;
    bool closed_ = false;
    std::string received_;
    std::string answer_;
};

// A request of `method` to `path` with `body`, as bytes, kept alive.
std::string RawRequest(std::string_view method, std::string_view path, std::string_view body = {},
                       std::string_view contentType = "application/json");

}  // namespace servertest
