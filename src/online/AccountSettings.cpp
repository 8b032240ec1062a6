/*
 * Copies the stored account values into the manager once per call, so a setting changed later
 * reaches it only through another call.
 */
#include "online/AccountSettings.h"

#include "online/PlayFabManager.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"

namespace game::AccountSettings {

using namespace engine;

void Apply(PlayFabManager& manager) {
    manager.TitleID = Prefs::GetString(kTitleIdKey, kDefaultTitleId);
    manager.CustomId = Prefs::GetString(kCustomIdKey);
    // The fallback id is not written back to the store.
    if (manager.CustomId.empty()) manager.CustomId = Device::UniqueIdentifier();
    manager.UserName = Prefs::GetString(kUserNameKey);
    manager.UserPassword = Prefs::GetString(kUserPasswordKey);
}

}  // namespace game::AccountSettings
