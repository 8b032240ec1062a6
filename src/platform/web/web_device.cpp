/*
 * Connects the device service to the page's script. UseBrowserDevice installs a link opener and a
 * vibration listener, which call the script later, and reads the user agent once to fill in the
 * device name and system.
 */
#include "platform/web/web_device.h"

#include <emscripten/emscripten.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/core/log.h"
#include "platform/device/device_service.h"
#include "platform/web/user_agent.h"

extern "C" {
// web_device.js
int orbit_open_link(const char* url);
void orbit_vibrate(int milliseconds);
char* orbit_user_agent();
}

namespace engine {

namespace {

bool IsWebLink(const std::string& url) {
    auto starts = [&](std::string_view scheme) {
        if (url.size() < scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

}  // namespace

void UseBrowserDevice(DeviceService& device) {
    DeviceSettings& settings = device.Settings();
    settings.openUrls = true;
    settings.openUrl = [](const std::string& url) {
        if (!IsWebLink(url)) {
            Log::Warning("OpenURL refused '" + url.substr(0, 200) +
                         "': the browser opens only http and https links");
            return false;
        }
        if (orbit_open_link(url.c_str())) return true;
        Log::Warning("OpenURL: the browser did not open a new tab (a pop-up blocker?)");
        return false;
    };
    // Adding a half before the cast rounds to the nearest millisecond: 0.0106 s gives 11, not 10.
    device.OnVibrate().AddListener(
        [](float seconds) { orbit_vibrate(static_cast<int>(seconds * 1000 + 0.5f)); });
    char* agent = orbit_user_agent();
    const UserAgentDevice described = DescribeUserAgent(agent ? agent : "");
    // The description holds its own strings, so the script's buffer can go now; free accepts null.
    std::free(agent);
    // Values already set win; only empty ones are filled in.
    if (settings.deviceName.empty()) settings.deviceName = described.name;
    if (settings.operatingSystem.empty()) settings.operatingSystem = described.operatingSystem;
}

}  // namespace engine
