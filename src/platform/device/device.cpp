/*
 * Forwards each free function to the DeviceService of the engine that is current at the moment of
 * the call. Nothing is cached here, so once another engine becomes current, the next call reaches
 * that engine's service.
 */
#include "platform/device/device.h"

#include "platform/core/engine.h"

namespace engine::Device {

DeviceService& Get() {
    return Engine::Current().System<DeviceService>();
}
bool OpenURL(std::string_view url) {
    return Get().OpenURL(url);
}
void Quit() {
    Get().Quit();
}
void ReleasePointerLock() {
    Get().ReleasePointerLock();
}
void Vibrate() {
    Get().Vibrate();
}
std::string UniqueIdentifier() {
    return Get().UniqueIdentifier();
}
std::string Name() {
    return Get().DeviceName();
}
std::string OperatingSystem() {
    return Get().OperatingSystem();
}
// The list belongs to the service's settings, so the reference must not outlive the service.
const std::vector<std::string>& InstalledPackages() {
    return Get().InstalledPackages();
}
bool IsAppInstalled(std::string_view packageName) {
    return Get().IsAppInstalled(packageName);
}
GameServiceUser& LocalUser() {
    return Get().LocalUser();
}

}  // namespace engine::Device
