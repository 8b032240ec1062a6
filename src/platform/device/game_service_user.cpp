/*
 * Answers sign-in requests some frames after they are made, as a remote service would.
 * Authenticate only queues a request with its due frame; DeliverAnswers later takes out the due
 * ones, decides each through Answer and calls its callback.
 */
#include "platform/device/game_service_user.h"

#include <algorithm>

#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/log.h"

namespace engine {

GameServiceUser::GameServiceUser(const Clock& clock, const GameServiceSettings& settings)
    : clock_(clock), settings_(settings) {}

void GameServiceUser::Authenticate(std::function<void(bool)> done) {
    Queue(false, {}, std::move(done));
}

void GameServiceUser::Authenticate(Component& owner, std::function<void(bool)> done) {
    Queue(true, Ref<Component>(owner), std::move(done));
}

// At least one frame always passes: with answerFrames 0 at frame 100, the request is due at frame
// 101.
void GameServiceUser::Queue(bool hasOwner, Ref<Component> owner, std::function<void(bool)> done) {
    uint64_t frames = static_cast<uint64_t>(std::max(1, settings_.answerFrames));
    pending_.push_back({clock_.FrameCount() + frames, hasOwner, owner, std::move(done)});
}

bool GameServiceUser::Answer() {
    // Once signed in, further requests succeed without consulting the settings again.
    if (authenticated_) return true;
    if (!settings_.authenticates) {
        Log::Info("game service: sign-in refused");
        return false;
    }
    if (settings_.userId.empty()) {
        Log::Warning("game service: sign-in refused, no user id is configured");
        return false;
    }
    authenticated_ = true;
    id_ = settings_.userId;
    userName_ = settings_.userName;
    Log::Info("game service: local user signed in");
    return true;
}

void GameServiceUser::DeliverAnswers() {
    if (pending_.empty()) return;
    uint64_t frame = clock_.FrameCount();
    std::vector<Pending> due;
    // Requests still waiting move to the front and due ones to the back, both in their original
    // order. The due ones leave pending_ before any callback runs, because a callback may call
    // Authenticate and grow that vector.
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [&](const Pending& p) { return p.dueFrame > frame; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
    pending_.erase(split, pending_.end());
    for (Pending& request : due) {
        // A request whose owner is gone is dropped without signing in. The flag is needed because
        // a request made without an owner also holds an empty reference.
        if (request.hasOwner && !request.owner) continue;
        bool success = Answer();
        if (request.done) request.done(success);
    }
}

}  // namespace engine
