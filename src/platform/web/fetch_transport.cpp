/*
 * Carries the backend client's POSTs through the page's script and collects the answers. Post
 * files the request's prepare callback under its id and starts a fetch; when the fetch ends, the
 * script calls orbit_fetch_arrived, which leads to Arrived, where the callback runs and the reply
 * joins replies_ until TakeReplies empties it. The script holds the transport's raw address
 * meanwhile, so the destructor has to abort the fetches before the object goes.
 */
#include "platform/web/fetch_transport.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <utility>

#include "platform/web/fetch_reply.h"

extern "C" {
// web_fetch.js
void orbit_fetch_post(void* transport, double id, const char* url, const char* body, int bodyLength,
                      const char* ticket, int timeoutMs, double mostBytes);
void orbit_fetch_abort_all(void* transport);

// Called by web_fetch.js when a fetch ends; `body` is malloc'ed (or null) and freed here.
EMSCRIPTEN_KEEPALIVE void orbit_fetch_arrived(void* transport, double id, int end, int status,
                                              char* body, int bodyLength) {
    // Copies by length, so a body with null bytes inside it arrives whole.
    std::string text = body ? std::string(body, static_cast<size_t>(bodyLength)) : std::string();
    std::free(body);
    static_cast<engine::FetchTransport*>(transport)->Arrived(static_cast<uint64_t>(id), end, status,
                                                             std::move(text));
}
}

namespace engine {

FetchTransport::FetchTransport(std::optional<BackendAddress> address,
                               HttpTransportSettings settings)
    : prefix_(address ? address->Url() : std::string()), settings_(settings) {}

FetchTransport::~FetchTransport() {
    orbit_fetch_abort_all(this);
}

void FetchTransport::Post(uint64_t id, std::string path, std::string body, std::string ticket,
                          HttpPrepare prepare) {
    // Filed before the fetch starts, so that Arrived finds the id however soon the fetch ends.
    inFlight_.emplace(id, std::move(prepare));
    const std::string url = prefix_ + path;
    orbit_fetch_post(this, static_cast<double>(id), url.c_str(), body.data(),
                     static_cast<int>(body.size()), ticket.c_str(),
                     static_cast<int>(settings_.readTimeout.count()),
                     static_cast<double>(settings_.mostAnswerBytes));
}

void FetchTransport::Arrived(uint64_t id, int end, int status, std::string body) {
    auto it = inFlight_.find(id);
    // An id that is not in flight is dropped, so a second end for one fetch adds no second reply.
    if (it == inFlight_.end()) return;
    HttpPrepare prepare = std::move(it->second);
    inFlight_.erase(it);
    HttpReply reply =
        FetchReply(id, static_cast<FetchEnd>(end), status, std::move(body), settings_);
    if (prepare) reply.deliver = prepare(reply);
    replies_.push_back(std::move(reply));
}

std::vector<HttpReply> FetchTransport::TakeReplies() {
    return std::exchange(replies_, {});
}

bool FetchTransport::WaitForReply(std::chrono::milliseconds) {
    return !replies_.empty();
}

}  // namespace engine
