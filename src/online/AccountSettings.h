#pragma once

namespace game {

class PlayFabManager;

// The backend account values as settings of the preference store, so that a deployment
// sets them without a build. None of them is logged.
namespace AccountSettings {

inline constexpr const char* kTitleIdKey = "backend_title_id";
inline constexpr const char* kCustomIdKey = "backend_custom_id";
inline constexpr const char* kUserNameKey = "backend_user_name";
inline constexpr const char* kUserPasswordKey = "backend_user_password";
inline constexpr const char* kDefaultTitleId = "orbit-sweep";

// Fills the manager's TitleID, CustomId, UserName and UserPassword from the settings. The
// custom id, unset or empty, is this installation's own id, so that every installation has its own
// account; the title id to kDefaultTitleId; name and password to nothing.
void Apply(PlayFabManager& manager);

}  // namespace AccountSettings

}  // namespace game
