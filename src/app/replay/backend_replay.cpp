/*
 * Wraps a backend client to note how numbered calls were answered, and plays such notes back in a
 * later run without a server. Both classes number calls with a counter from 0, so playback matches
 * the recording only when the game makes the same calls in the same order. While recording, an
 * answer is noted first and then passed to the game's own callback; a refusal is noted and thrown
 * on. In playback, Answer looks up the number and throws, ignores or queues, and SampleInput later
 * delivers what has come due.
 */
#include "app/replay/backend_replay.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace app {

using namespace engine;

// `answered` may be empty: calls are then still numbered and passed on, but nothing is recorded.
RecordingBackendClient::RecordingBackendClient(Engine& engine, std::unique_ptr<BackendClient> inner,
                                               Answered answered)
    : engine_(engine), inner_(std::move(inner)), answered_(std::move(answered)) {}

// Stamps the answer with the engine's frame count at this moment, since playback uses that count
// to decide when to deliver. After Detach the answer is dropped here, while the game still gets
// its callback.
void RecordingBackendClient::Record(int64_t call, ReplayAnswer answer) {
    answer.frame = static_cast<int64_t>(engine_.GetClock().FrameCount());
    if (answered_) answered_(call, answer);
}

// The returned callback holds `this`, so it must not run once this client is gone. The payload
// goes into the ReplayAnswer field picked at compile time from Result; a type other than the three
// named ones lands in `entries` and must be assignable to it.
template <class Result>
BackendSuccess<Result> RecordingBackendClient::Recorded(int64_t call, BackendSuccess<Result> done) {
    return [this, call, done = std::move(done)](const Result& result) {
        ReplayAnswer answer;
        answer.ok = true;
        if constexpr (std::is_same_v<Result, LoginResult>)
            answer.login = result;
        else if constexpr (std::is_same_v<Result, std::string>)
            answer.text = result;
        else if constexpr (std::is_same_v<Result, UserData>)
            answer.data = result;
        else
            answer.entries = result;
        // Recorded before the game hears of it, because `done` may itself cause further answers,
        // and the order of recording becomes the order of delivery in playback.
        Record(call, std::move(answer));
        if (done) done(result);
    };
}

BackendDone RecordingBackendClient::Recorded(int64_t call, BackendDone done) {
    return [this, call, done = std::move(done)] {
        ReplayAnswer answer;
        answer.ok = true;
        Record(call, std::move(answer));
        if (done) done();
    };
}

// Leaves `ok` at its default, which has to be false for playback to choose the failure callback.
// The wrapper is passed on even when the game gave no callback, so a failure nobody listens for is
// still recorded.
BackendFailure RecordingBackendClient::Failure(int64_t call, BackendFailure failed) {
    return [this, call, failed = std::move(failed)](const BackendError& error) {
        ReplayAnswer answer;
        answer.error = error;
        Record(call, std::move(answer));
        if (failed) failed(error);
    };
}

// Runs `send` before returning, which is why the callers' lambdas may capture their arguments by
// reference and move the callbacks out of them.
void RecordingBackendClient::Send(int64_t call, const std::function<void()>& send) {
    try {
        send();
    } catch (const BackendRefused& refused) {
        ReplayAnswer answer;
        answer.refused = true;
        answer.error = refused.Error();
        Record(call, std::move(answer));
        // The bare throw passes on the original exception, so the game sees the refusal as it
        // would without recording. Other exception types skip this handler and leave no answer.
        throw;
    }
}

void RecordingBackendClient::LoginWithCustomId(Component& owner, const CustomIdLogin& request,
                                               BackendSuccess<LoginResult> done,
                                               BackendFailure failed) {
    // Taken before sending, because a callback or the inner client might start another call before
    // this one returns. If this call is 4, such a call gets 5, and a refusal still uses up its
    // number.
    int64_t call = calls_++;
    Send(call, [&] {
        inner_->LoginWithCustomId(owner, request, Recorded(call, std::move(done)),
                                  Failure(call, std::move(failed)));
    });
}

void RecordingBackendClient::LoginWithAndroidDeviceId(Component& owner,
                                                      const AndroidDeviceLogin& request,
                                                      BackendSuccess<LoginResult> done,
                                                      BackendFailure failed) {
    int64_t call = calls_++;
    Send(call, [&] {
        inner_->LoginWithAndroidDeviceId(owner, request, Recorded(call, std::move(done)),
                                         Failure(call, std::move(failed)));
    });
}

void RecordingBackendClient::LoginWithGameService(Component& owner, const GameServiceLogin& request,
                                                  BackendSuccess<LoginResult> done,
                                                  BackendFailure failed) {
    int64_t call = calls_++;
    Send(call, [&] {
        inner_->LoginWithGameService(owner, request, Recorded(call, std::move(done)),
                                     Failure(call, std::move(failed)));
    });
}

// The request is not recorded, here or in the other calls; what is kept is the answer, in this
// case the name handed to `done`.
void RecordingBackendClient::UpdateDisplayName(Component& owner, const std::string& displayName,
                                               BackendSuccess<std::string> done,
                                               BackendFailure failed) {
    int64_t call = calls_++;
    Send(call, [&] {
        inner_->UpdateDisplayName(owner, displayName, Recorded(call, std::move(done)),
                                  Failure(call, std::move(failed)));
    });
}

void RecordingBackendClient::UpdateUserData(Component& owner, const UserData& data,
                                            BackendDone done, BackendFailure failed) {
    int64_t call = calls_++;
    Send(call, [&] {
        inner_->UpdateUserData(owner, data, Recorded(call, std::move(done)),
                               Failure(call, std::move(failed)));
    });
}

void RecordingBackendClient::GetUserData(Component& owner,
                                         const std::optional<std::string>& playerId,
                                         BackendSuccess<UserData> done, BackendFailure failed) {
    int64_t call = calls_++;
    Send(call, [&] {
        inner_->GetUserData(owner, playerId, Recorded(call, std::move(done)),
                            Failure(call, std::move(failed)));
    });
}

void RecordingBackendClient::UpdateStatistics(Component& owner,
                                              const std::vector<StatisticUpdate>& updates,
                                              BackendDone done, BackendFailure failed) {
    int64_t call = calls_++;
    Send(call, [&] {
        inner_->UpdateStatistics(owner, updates, Recorded(call, std::move(done)),
                                 Failure(call, std::move(failed)));
    });
}

void RecordingBackendClient::GetLeaderboard(Component& owner, const LeaderboardQuery& query,
                                            BackendSuccess<std::vector<LeaderboardEntry>> done,
                                            BackendFailure failed) {
    int64_t call = calls_++;
    Send(call, [&] {
        inner_->GetLeaderboard(owner, query, Recorded(call, std::move(done)),
                               Failure(call, std::move(failed)));
    });
}

// `answers` is keyed by call number and may have gaps, which stand for calls that were never
// answered.
ReplayBackendClient::ReplayBackendClient(Engine& engine, std::map<int64_t, ReplayAnswer> answers)
    : engine_(engine), answers_(std::move(answers)) {}

// Takes the next number whether or not an answer exists, so a gap does not shift the calls after
// it. The request is not compared with the recorded one; matching goes by number alone.
void ReplayBackendClient::Answer(Component& owner, std::function<void(const ReplayAnswer&)> success,
                                 BackendFailure failed) {
    auto found = answers_.find(calls_++);
    // With answers for calls 0 and 2, call 1 ends here and neither callback runs.
    if (found == answers_.end()) return;
    const ReplayAnswer& answer = found->second;
    // Thrown before anything is queued, so a refused call runs neither callback.
    if (answer.refused) throw BackendRefused(answer.error);
    // The closure holds its own copy of the answer. The owner is kept as a Ref, so that its
    // destruction before the due frame can be noticed at delivery.
    due_.push_back({answer.frame, answer.order, Ref<Component>(owner),
                    [answer, success = std::move(success), failed = std::move(failed)] {
                        if (answer.ok) {
                            if (success) success(answer);
                        } else if (failed) {
                            failed(answer.error);
                        }
                    }});
}

// Answer wants a callback that takes the whole ReplayAnswer; this adapter picks out the login
// part. The calls below do the same with their own field.
void ReplayBackendClient::Login(Component& owner, BackendSuccess<LoginResult> done,
                                BackendFailure failed) {
    Answer(
        owner, [done = std::move(done)](const ReplayAnswer& a) { done(a.login); },
        std::move(failed));
}

void ReplayBackendClient::SampleInput() {
    const auto now = static_cast<int64_t>(engine_.GetClock().FrameCount());
    std::vector<Due> ready;
    std::erase_if(due_, [&](Due& d) {
        // With the frame count at 12, answers for 11 and 12 go out now and one for 13 stays. An
        // answer whose frame has already passed when its call is made goes out at the next
        // SampleInput.
        if (d.frame > now) return false;
        // Moved to a separate list before the callbacks run, because a callback may push to
        // `due_`, which would invalidate a walk over it.
        ready.push_back(std::move(d));
        return true;
    });
    // `order` follows the answers' places in the file, so within a frame call 5 is delivered
    // before call 4 if its answer was recorded first.
    std::sort(ready.begin(), ready.end(),
              [](const Due& a, const Due& b) { return a.order < b.order; });
    // A callback may call again: what it queues waits for its own frame.
    for (Due& d : ready)
        if (d.owner.Get()) d.deliver();
}

void ReplayBackendClient::LoginWithCustomId(Component& owner, const CustomIdLogin&,
                                            BackendSuccess<LoginResult> done,
                                            BackendFailure failed) {
    Login(owner, std::move(done), std::move(failed));
}

void ReplayBackendClient::LoginWithAndroidDeviceId(Component& owner, const AndroidDeviceLogin&,
                                                   BackendSuccess<LoginResult> done,
                                                   BackendFailure failed) {
    Login(owner, std::move(done), std::move(failed));
}

void ReplayBackendClient::LoginWithGameService(Component& owner, const GameServiceLogin&,
                                               BackendSuccess<LoginResult> done,
                                               BackendFailure failed) {
    Login(owner, std::move(done), std::move(failed));
}

// The name delivered is the recorded one, not the one asked for now.
void ReplayBackendClient::UpdateDisplayName(Component& owner, const std::string&,
                                            BackendSuccess<std::string> done,
                                            BackendFailure failed) {
    Answer(
        owner, [done = std::move(done)](const ReplayAnswer& a) { done(a.text); },
        std::move(failed));
}

// There is no payload to hand over; the recorded answer decides just when to call back and whether
// through `done` or `failed`.
void ReplayBackendClient::UpdateUserData(Component& owner, const UserData&, BackendDone done,
                                         BackendFailure failed) {
    Answer(
        owner, [done = std::move(done)](const ReplayAnswer&) { done(); }, std::move(failed));
}

void ReplayBackendClient::GetUserData(Component& owner, const std::optional<std::string>&,
                                      BackendSuccess<UserData> done, BackendFailure failed) {
    Answer(
        owner, [done = std::move(done)](const ReplayAnswer& a) { done(a.data); },
        std::move(failed));
}

void ReplayBackendClient::UpdateStatistics(Component& owner, const std::vector<StatisticUpdate>&,
                                           BackendDone done, BackendFailure failed) {
    Answer(
        owner, [done = std::move(done)](const ReplayAnswer&) { done(); }, std::move(failed));
}

void ReplayBackendClient::GetLeaderboard(Component& owner, const LeaderboardQuery&,
                                         BackendSuccess<std::vector<LeaderboardEntry>> done,
                                         BackendFailure failed) {
    Answer(
        owner, [done = std::move(done)](const ReplayAnswer& a) { done(a.entries); },
        std::move(failed));
}

// Install it before the game's first backend call: the new client counts from 0, and a call made
// earlier through another client would shift the numbers against the recording.
void InstallReplayBackend(Engine& engine, std::map<int64_t, ReplayAnswer> answers) {
    engine.SetService<BackendClient>(
        std::make_unique<ReplayBackendClient>(engine, std::move(answers)));
    Log::Info("game backend: the recorded run's answers");
}

}  // namespace app
