/*
 * Stands in for the online backend: it records each accepted call as a Request and leaves the
 * answering to the test. A test finds a request with Sent or Last and passes it to Login, Named,
 * Data, Board, Done or Fail, which queue a callback through Answer. SampleInput delivers the queue
 * once the clock has reached the next frame. The logins go through Keep and the other calls
 * through KeepAfterLogin, so a successful login has to be delivered before those are accepted.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/backend_client.h"
#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace online::testing {

using namespace engine;

// A backend that keeps every request and answers it only when the test says, at the start
// of the next frame, as a real client would: never inside the call, never to a destroyed
// owner, and with every call but the logins refused on the spot until a login has
// succeeded.
class FakeBackendClient final : public BackendClient {
  public:
    // One record type serves all operations: a call fills the fields and the success callback that
    // belong to it and leaves the rest at their defaults. The failure callback is stored for every
    // request.
    struct Request {
        std::string operation;  // "login/custom-id", "user-data/update", "leaderboard"...
        Ref<Component> owner;
        CustomIdLogin customId;
        AndroidDeviceLogin device;
        GameServiceLogin gameService;
        std::string displayName;
        UserData data;
        std::optional<std::string> playerId;
        std::vector<StatisticUpdate> statistics;
        LeaderboardQuery query;

        BackendSuccess<LoginResult> loggedIn;
        BackendSuccess<std::string> named;
        BackendSuccess<UserData> gotData;
        BackendSuccess<std::vector<LeaderboardEntry>> gotBoard;
        BackendDone done;
        BackendFailure failed;
        // Set when an answer is queued, not when it is delivered, so Last already passes over the
        // request within the same frame.
        bool answered = false;
    };

    // Keeps a reference to the clock, which therefore has to outlive this client.
    explicit FakeBackendClient(const Clock& clock) : clock_(clock) {}

    void LoginWithCustomId(Component& owner, const CustomIdLogin& request,
                           BackendSuccess<LoginResult> done, BackendFailure failed) override {
        Request& r = Keep("login/custom-id", owner, std::move(failed));
        r.customId = request;
        r.loggedIn = std::move(done);
    }
    void LoginWithAndroidDeviceId(Component& owner, const AndroidDeviceLogin& request,
                                  BackendSuccess<LoginResult> done,
                                  BackendFailure failed) override {
        Request& r = Keep("login/device", owner, std::move(failed));
        r.device = request;
        r.loggedIn = std::move(done);
    }
    void LoginWithGameService(Component& owner, const GameServiceLogin& request,
                              BackendSuccess<LoginResult> done, BackendFailure failed) override {
        Request& r = Keep("login/game-service", owner, std::move(failed));
        r.gameService = request;
        r.loggedIn = std::move(done);
    }
    void UpdateDisplayName(Component& owner, const std::string& displayName,
                           BackendSuccess<std::string> done, BackendFailure failed) override {
        Request& r = KeepAfterLogin("display-name", owner, std::move(failed));
        r.displayName = displayName;
        r.named = std::move(done);
    }
    void UpdateUserData(Component& owner, const UserData& data, BackendDone done,
                        BackendFailure failed) override {
        Request& r = KeepAfterLogin("user-data/update", owner, std::move(failed));
        r.data = data;
        r.done = std::move(done);
    }
    void GetUserData(Component& owner, const std::optional<std::string>& playerId,
                     BackendSuccess<UserData> done, BackendFailure failed) override {
        Request& r = KeepAfterLogin("user-data/get", owner, std::move(failed));
        // Stored as given, so a test can tell a pull without a player id from one that names an
        // account.
        r.playerId = playerId;
        r.gotData = std::move(done);
    }
    void UpdateStatistics(Component& owner, const std::vector<StatisticUpdate>& updates,
                          BackendDone done, BackendFailure failed) override {
        Request& r = KeepAfterLogin("statistics", owner, std::move(failed));
        r.statistics = updates;
        r.done = std::move(done);
    }
    void GetLeaderboard(Component& owner, const LeaderboardQuery& query,
                        BackendSuccess<std::vector<LeaderboardEntry>> done,
                        BackendFailure failed) override {
        Request& r = KeepAfterLogin("leaderboard", owner, std::move(failed));
        r.query = query;
        r.gotBoard = std::move(done);
    }

    // The requests of `operation`, oldest first.
    std::vector<Request*> Sent(const std::string& operation) {
        // Answered requests are included. The pointers stay valid as further requests come in,
        // because the list grows at its end and nothing is removed.
        std::vector<Request*> found;
        for (Request& r : requests_)
            if (r.operation == operation) found.push_back(&r);
        return found;
    }
    // Refused calls are not counted here, as they are never stored; Refusals has their number.
    size_t Count(const std::string& operation) { return Sent(operation).size(); }
    // The latest request of `operation` not answered yet; fails the test when there is none.
    Request& Last(const std::string& operation) {
        // Searches from the newest backwards, so with two pending requests of one operation the
        // later one is found.
        for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
            if (it->operation == operation && !it->answered) return *it;
        ADD_FAILURE() << "no unanswered " << operation << " request";
        static Request none;
        // The failure above does not stop the test, so the caller still needs a valid reference.
        // The shared blank is cleared each time so that nothing carries over from an earlier miss.
        none = {};
        return none;
    }

    // Queue an answer; it arrives at the start of the next frame.
    void Login(Request& r, bool newlyCreated, const std::string& playerId = "player-1") {
        Answer(r, [&r, result = LoginResult{newlyCreated, playerId}, this] {
            // Set before the callback runs, because the manager makes its follow-up calls from
            // inside it and they would be refused otherwise. If the owner is gone by then, this
            // does not run and the backend stays logged out.
            loggedIn_ = true;
            if (r.loggedIn) r.loggedIn(result);
        });
    }
    void Named(Request& r) {
        Answer(r, [&r] {
            // The slot is empty when the request is of another kind or was made without a
            // callback; the answer then does nothing.
            if (r.named) r.named(r.displayName);
        });
    }
    void Data(Request& r, UserData data) {
        Answer(r, [&r, data = std::move(data)] {
            if (r.gotData) r.gotData(data);
        });
    }
    void Board(Request& r, std::vector<LeaderboardEntry> entries) {
        Answer(r, [&r, entries = std::move(entries)] {
            if (r.gotBoard) r.gotBoard(entries);
        });
    }
    void Done(Request& r) {
        Answer(r, [&r] {
            if (r.done) r.done();
        });
    }
    void Fail(Request& r, BackendError error) {
        Answer(r, [&r, error = std::move(error)] {
            if (r.failed) r.failed(error);
        });
    }

    bool LoggedIn() const { return loggedIn_; }
    size_t Refusals() const { return refusals_; }

    void SampleInput() override {
        std::vector<Due> due;
        // Due answers are moved out of the queue before any is delivered, because a callback may
        // queue new answers and change due_ during the loop. An answer queued in frame 10 is
        // stamped 11, so it stays put while the count is still 10.
        std::erase_if(due_, [&](Due& d) {
            if (d.frame > clock_.FrameCount()) return false;
            due.push_back(std::move(d));
            return true;
        });
        // The owner is checked right before its own delivery, so an owner destroyed by an earlier
        // callback in this loop gets nothing.
        for (Due& d : due)
            if (d.owner) d.deliver();
    }

  private:
    struct Due {
        uint64_t frame;
        Ref<Component> owner;
        std::function<void()> deliver;
    };

    Request& Keep(const char* operation, Component& owner, BackendFailure failed) {
        // The request is stored before the caller fills in its details, which works because the
        // returned reference points at the stored element.
        Request& r = requests_.emplace_back();
        r.operation = operation;
        r.owner = Ref<Component>(owner);
        r.failed = std::move(failed);
        return r;
    }
    // Throws before anything is stored, so a refused call leaves no Request and its failure
    // callback is not called. The caller has to catch BackendRefused.
    Request& KeepAfterLogin(const char* operation, Component& owner, BackendFailure failed) {
        if (!loggedIn_) {
            ++refusals_;
            const std::string message = "no login has succeeded";
            throw BackendRefused({"NotLoggedIn", message,
                                  std::string(operation) + " refused (NotLoggedIn): " + message});
        }
        return Keep(operation, owner, std::move(failed));
    }
    void Answer(Request& r, std::function<void()> deliver) {
        r.answered = true;
        due_.push_back({clock_.FrameCount() + 1, r.owner, std::move(deliver)});
    }

    const Clock& clock_;
    // A deque's elements stay put as it grows: answers hold references into it.
    std::deque<Request> requests_;
    std::vector<Due> due_;
    // Nothing sets this back to false, so a login that fails later does not log the client out.
    bool loggedIn_ = false;
    size_t refusals_ = 0;
};

}  // namespace online::testing
