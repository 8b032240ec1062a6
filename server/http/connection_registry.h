#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/http/request_log.h"

namespace backend {

class HttpConnection;

// The open connections: counted in all and per address against their caps, and reachable
// for the shutdown. Thread-safe.
class ConnectionRegistry {
  public:
    ConnectionRegistry(size_t most, size_t mostPerAddress);

    // Takes a new connection from `address` when both caps allow: its id; else which cap
    // refused it.
    struct Admission {
        std::optional<std::uint64_t> id;
        Refusal refusal = Refusal::TooManyConnections;
    };
    Admission Admit(const std::string& address);
    // Makes an admitted connection reachable by Live().
    void Attach(std::uint64_t id, std::weak_ptr<HttpConnection> connection);
    // An admitted connection has closed; its place is free again.
    void Leave(std::uint64_t id, const std::string& address);

    std::vector<std::shared_ptr<HttpConnection>> Live() const;
    size_t Count() const;

  private:
    const size_t most_;
    const size_t mostPerAddress_;
    mutable std::mutex mutex_;
    std::uint64_t nextId_ = 1;
    size_t count_ = 0;
    std::unordered_map<std::string, size_t> perAddress_;
    std::unordered_map<std::uint64_t, std::weak_ptr<HttpConnection>> connections_;
};

}  // namespace backend
