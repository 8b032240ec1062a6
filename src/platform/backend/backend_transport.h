#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct HttpTransportSettings {
    // Connecting within the first; the whole request, from sending it (connecting included)
    // to the last byte of its answer, within the second.
    std::chrono::milliseconds connectTimeout{3000};
    std::chrono::milliseconds readTimeout{5000};
    // Requests that may be in flight at once, one kept-alive connection each.
    int workers = 4;
    // An answer's header block, and the whole answer with it; nothing is read past either.
    size_t mostHeaderBytes = 16 * 1024;
    size_t mostAnswerBytes = 1024 * 1024;
};

// What came back for one request: an HTTP status and body, or why there was no answer.
struct HttpReply {
    uint64_t id = 0;
    // 0 when no answer came (`failure` says why).
    int status = 0;
    std::string body;
    std::string failure;
    // An answer came that breaks HTTP or the caps (too large): `failure` says how.
    bool badAnswer = false;
    // Made by the request's `prepare` where the reply was read (the answer parsed there);
    // called on the thread that takes the replies, with whether its owner lives.
    std::function<void(bool ownerLives)> deliver;
};

// Reads a reply into what the taking thread then delivers; runs where the reply was read.
using HttpPrepare = std::function<std::function<void(bool ownerLives)>(const HttpReply&)>;

// The failures every transport words alike, so that the client's errors read the same
// whichever carried the request.
std::string NoWholeAnswerFailure(const HttpTransportSettings& settings);
std::string AnswerTooLargeFailure(const HttpTransportSettings& settings);
inline constexpr const char* kCannotConnectFailure = "cannot connect";

// JSON POSTs to one server for the backend client. Post() never waits for the network;
// replies are collected in the order they arrive and taken by the thread that posts.
class BackendTransport {
  public:
    virtual ~BackendTransport() = default;
    // `ticket`, when not empty, goes out as the bearer of the request; `prepare` reads its
    // reply where it arrives.
    virtual void Post(uint64_t id, std::string path, std::string body, std::string ticket,
                      HttpPrepare prepare) = 0;
    // Every reply that has arrived since the last call, oldest first.
    virtual std::vector<HttpReply> TakeReplies() = 0;
    // Blocks until a reply waits to be taken or `most` has gone by; true when one waits. A
    // transport that cannot block answers at once.
    virtual bool WaitForReply(std::chrono::milliseconds most) = 0;
};

}  // namespace engine
