#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/backend_client.h"

// The request bodies and answers of the game backend's HTTP protocol, as JSON texts, with the
// names of protocol/backend_wire.h. The readers throw json::JsonError when a body is not the
// answer the operation expects.
namespace engine::protocol {

std::string LoginBody(const CustomIdLogin& request);
std::string LoginBody(const AndroidDeviceLogin& request);
std::string LoginBody(const GameServiceLogin& request);
std::string DisplayNameBody(const std::string& titleId, const std::string& displayName);
std::string UserDataUpdateBody(const std::string& titleId, const UserData& data);
// Every key of the logged-in player: the server answers for the ticket's player only.
std::string UserDataGetBody(const std::string& titleId);
std::string StatisticsBody(const std::string& titleId, const std::vector<StatisticUpdate>& updates);
std::string LeaderboardBody(const std::string& titleId, const LeaderboardQuery& query);

struct Session {
    LoginResult login;
    std::string ticket;
};
Session ReadLogin(std::string_view body);
std::string ReadDisplayName(std::string_view body);
UserData ReadUserData(std::string_view body);
// The profile parts the query did not ask for are left empty.
std::vector<LeaderboardEntry> ReadLeaderboard(std::string_view body, const LeaderboardQuery& query);
// An answer without a result: any JSON object.
void ReadNothing(std::string_view body);

struct ServerError {
    std::string code;
    std::string message;
};
// The error object of a failure answer; nullopt when the body holds none.
std::optional<ServerError> ReadError(std::string_view body);

}  // namespace engine::protocol
