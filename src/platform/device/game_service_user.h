#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/handle.h"

namespace engine {

class Clock;
class Component;

// How the platform's game service answers on this machine. The desktop has none, so the
// answer is configured: refused by default.
struct GameServiceSettings {
    // Whether an authentication request succeeds.
    bool authenticates = false;
    // The signed-in user's id and name; a success needs a non-empty id.
    std::string userId;
    std::string userName;
    // Frames until the answer arrives; at least 1, so it never comes inside the request.
    int answerFrames = 1;
};

// The platform game service's local user. Answers arrive on the main thread, at the start of
// a later frame (before the components' OnFrame), in the order they were asked for.
class GameServiceUser {
  public:
    GameServiceUser(const Clock& clock, const GameServiceSettings& settings);

    bool IsAuthenticated() const { return authenticated_; }
    // Empty until a sign-in succeeded.
    const std::string& Id() const { return id_; }
    const std::string& UserName() const { return userName_; }

    // Asks for a sign-in; `done(success)` runs in a later frame. A user already signed in
    // answers true. The callback may ask again; that answer comes in a later frame still.
    void Authenticate(std::function<void(bool success)> done);
    // The same, but the answer is dropped when `owner` has been destroyed by then.
    void Authenticate(Component& owner, std::function<void(bool success)> done);

    // DeviceService only: delivers the answers due by the clock's current frame.
    void DeliverAnswers();
    size_t PendingAnswers() const { return pending_.size(); }

  private:
    struct Pending {
        uint64_t dueFrame;
        bool hasOwner;
        Ref<Component> owner;
        std::function<void(bool)> done;
    };
    void Queue(bool hasOwner, Ref<Component> owner, std::function<void(bool)> done);
    bool Answer();

    const Clock& clock_;
    const GameServiceSettings& settings_;
    std::vector<Pending> pending_;
    bool authenticated_ = false;
    std::string id_;
    std::string userName_;
};

}  // namespace engine
