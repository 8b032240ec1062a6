#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/device/device_service.h"

// The phone platform for game code: the DeviceService of the current engine, created with
// the default settings on first use when the runner installed none.
namespace engine::Device {

DeviceService& Get();
bool OpenURL(std::string_view url);
void Quit();
void ReleasePointerLock();
void Vibrate();
std::string UniqueIdentifier();
std::string Name();
std::string OperatingSystem();
const std::vector<std::string>& InstalledPackages();
bool IsAppInstalled(std::string_view packageName);
GameServiceUser& LocalUser();

}  // namespace engine::Device
