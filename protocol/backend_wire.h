#pragma once

// The game backend's protocol as its client and its server both spell it: the paths, the
// JSON member names, the error codes and the header names. Peers and stored replays hold
// these texts, so changing one changes the protocol. Each is a C string, fit for a JSON key,
// a header line or a std::string as it is; compare one with a std::string or a
// std::string_view, never with another of these pointers.
namespace wire {

// Where each operation is: a POST of one JSON object, answered with one JSON object. Every
// operation's path starts with kOperations.
namespace path {
inline constexpr const char* kOperations = "/v1/";
inline constexpr const char* kCustomIdLogin = "/v1/login/custom-id";
inline constexpr const char* kDeviceLogin = "/v1/login/device";
inline constexpr const char* kGameServiceLogin = "/v1/login/game-service";
inline constexpr const char* kDisplayName = "/v1/player/display-name";
inline constexpr const char* kUserDataUpdate = "/v1/player/data/update";
inline constexpr const char* kUserDataGet = "/v1/player/data/get";
inline constexpr const char* kStatisticsUpdate = "/v1/player/statistics/update";
inline constexpr const char* kLeaderboard = "/v1/leaderboard/get";
// The web page's read of a board: a GET, whose query names the title (field::kTitleId).
inline constexpr const char* kWebLeaderboard = "/v1/web/leaderboard";
}  // namespace path

// The members of requests and answers; a name used by several operations means the same in
// each. The web page's script spells kRank, kDisplayName, kScore and kEntries too.
namespace field {
inline constexpr const char* kTitleId = "titleId";
inline constexpr const char* kCreateAccount = "createAccount";
inline constexpr const char* kCustomId = "customId";
inline constexpr const char* kDeviceId = "deviceId";
inline constexpr const char* kDeviceName = "deviceName";
inline constexpr const char* kOs = "os";
inline constexpr const char* kGameServiceId = "gameServiceId";
inline constexpr const char* kService = "service";
inline constexpr const char* kPlayerId = "playerId";
inline constexpr const char* kNewlyCreated = "newlyCreated";
inline constexpr const char* kSessionTicket = "sessionTicket";
inline constexpr const char* kExpiresInSeconds = "expiresInSeconds";
inline constexpr const char* kDisplayName = "displayName";
inline constexpr const char* kData = "data";
inline constexpr const char* kKeys = "keys";
inline constexpr const char* kKey = "key";
inline constexpr const char* kValue = "value";
inline constexpr const char* kStatistics = "statistics";
inline constexpr const char* kName = "name";
inline constexpr const char* kStatistic = "statistic";
inline constexpr const char* kStartPosition = "startPosition";
inline constexpr const char* kMaxResults = "maxResults";
inline constexpr const char* kEntries = "entries";
inline constexpr const char* kPosition = "position";
inline constexpr const char* kOrigination = "origination";
inline constexpr const char* kRank = "rank";
inline constexpr const char* kScore = "score";
// A failure answer: {kError: {kCode: ..., kMessage: ...}}.
inline constexpr const char* kError = "error";
inline constexpr const char* kCode = "code";
inline constexpr const char* kMessage = "message";
}  // namespace field

// How an account was first logged in: a game-service login's `service`, and every
// leaderboard entry's origination.
namespace origination {
inline constexpr const char* kCustomId = "CustomId";
inline constexpr const char* kAndroidDevice = "AndroidDevice";
inline constexpr const char* kGameCenter = "GameCenter";
inline constexpr const char* kGooglePlay = "GooglePlay";
}  // namespace origination

// The codes of failure answers: each names the rule a request broke and stays stable; a
// client may act on it (a login without an account, a ticket gone stale).
namespace code {
inline constexpr const char* kMalformedRequest = "MalformedRequest";
inline constexpr const char* kInvalidTitleId = "InvalidTitleId";
inline constexpr const char* kInvalidId = "InvalidId";
inline constexpr const char* kInvalidDisplayName = "InvalidDisplayName";
inline constexpr const char* kInvalidKey = "InvalidKey";
inline constexpr const char* kInvalidValue = "InvalidValue";
inline constexpr const char* kTooManyKeys = "TooManyKeys";
inline constexpr const char* kInvalidStatistic = "InvalidStatistic";
inline constexpr const char* kUserDataQuotaExceeded = "UserDataQuotaExceeded";
inline constexpr const char* kInvalidRange = "InvalidRange";
inline constexpr const char* kNotLoggedIn = "NotLoggedIn";
inline constexpr const char* kWrongTitle = "WrongTitle";
inline constexpr const char* kAccountNotFound = "AccountNotFound";
inline constexpr const char* kNotFound = "NotFound";
inline constexpr const char* kTitleNotFound = "TitleNotFound";
inline constexpr const char* kRequestTimeout = "RequestTimeout";
inline constexpr const char* kBodyTooLarge = "BodyTooLarge";
inline constexpr const char* kUnsupportedMediaType = "UnsupportedMediaType";
inline constexpr const char* kTooManyRequests = "TooManyRequests";
inline constexpr const char* kHeaderTooLarge = "HeaderTooLarge";
inline constexpr const char* kInternalError = "InternalError";
inline constexpr const char* kServiceUnavailable = "ServiceUnavailable";
}  // namespace code

// The headers the protocol gives a meaning to. A session ticket travels as
// `kAuthorization: kBearer<ticket>`; kRetryAfter holds whole seconds.
namespace header {
inline constexpr const char* kAuthorization = "Authorization";
inline constexpr const char* kBearer = "Bearer ";
inline constexpr const char* kRetryAfter = "Retry-After";
inline constexpr const char* kContentType = "Content-Type";
// The type of every body of an operation; parameters such as charset may follow it.
inline constexpr const char* kJson = "application/json";
}  // namespace header

}  // namespace wire
