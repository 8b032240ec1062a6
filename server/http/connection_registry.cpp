/*
 * Counts the open connections under one mutex, in all and per address, and gives an id to each one
 * it takes. Admit() reserves a place, Attach() files a weak pointer under the id, and Leave()
 * undoes both. Each successful Admit() therefore needs exactly one Leave() with the same id and
 * address.
 */
#include "server/http/connection_registry.h"

namespace backend {

ConnectionRegistry::ConnectionRegistry(size_t most, size_t mostPerAddress)
    : most_(most), mostPerAddress_(mostPerAddress) {}

ConnectionRegistry::Admission ConnectionRegistry::Admit(const std::string& address) {
    std::lock_guard lock(mutex_);
    if (count_ >= most_) return {std::nullopt, Refusal::TooManyConnections};
    size_t& fromAddress = perAddress_[address];
    if (fromAddress >= mostPerAddress_) {
        // The lookup above has just made a zero entry for an unknown address; with a cap of 0 it
        // would otherwise stay in the map.
        if (fromAddress == 0) perAddress_.erase(address);
        return {std::nullopt, Refusal::TooManyConnectionsPerAddress};
    }
    ++fromAddress;
    ++count_;
    // The refusal here is only a filler, with meaning just when the id is empty.
    return {nextId_++, Refusal::TooManyConnections};
}

void ConnectionRegistry::Attach(std::uint64_t id, std::weak_ptr<HttpConnection> connection) {
    std::lock_guard lock(mutex_);
    connections_.emplace(id, std::move(connection));
}

void ConnectionRegistry::Leave(std::uint64_t id, const std::string& address) {
    std::lock_guard lock(mutex_);
    connections_.erase(id);
    --count_;
    auto it = perAddress_.find(address);
    if (it != perAddress_.end() && --it->second == 0) perAddress_.erase(it);
}

std::vector<std::shared_ptr<HttpConnection>> ConnectionRegistry::Live() const {
    std::vector<std::shared_ptr<HttpConnection>> live;
    std::lock_guard lock(mutex_);
    for (const auto& [id, connection] : connections_)
        if (std::shared_ptr<HttpConnection> held = connection.lock()) live.push_back(held);
    return live;
}

size_t ConnectionRegistry::Count() const {
    std::lock_guard lock(mutex_);
    return count_;
}

}  // namespace backend
