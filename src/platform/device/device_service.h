#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event_list.h"
#include "platform/core/service.h"
#include "platform/device/game_service_user.h"

namespace engine {

class Engine;

struct DeviceSettings {
    // Hand opened URLs to the system's opener program. Off (the default), they are only
    // logged and kept in OpenedUrls(), so nothing leaves the game unless the runner allows it.
    bool openUrls = false;
    // The opener program, found on PATH unless it holds a '/'; it gets the URL as its only
    // argument (an argument vector, never a shell line).
    std::string urlOpener = "xdg-open";
    // When set, accepted URLs go to it instead of the opener program (the browser's own
    // opener on the web); its answer is OpenURL's.
    std::function<bool(const std::string& url)> openUrl;
    // Package names reported as installed; the desktop has none.
    std::vector<std::string> installedPackages;
    // Empty: made from the system's own description (machine type, kernel name and release).
    std::string deviceName;
    std::string operatingSystem;
    // Real seconds of camera shake that stand for one vibration.
    float shakeSeconds = 0.25f;
    GameServiceSettings gameService;
};

// The phone platform: URLs, quitting, the pointer lock, vibration, system information, the
// installed apps and the game service's local user. On the desktop each of them is modelled:
// see the operations. Main thread only. Game code reaches it through the Device facade.
class DeviceService final : public FrameSystem {
  public:
    // The preference store for the device id is the engine's PrefsStore service.
    explicit DeviceService(Engine& engine, DeviceSettings settings = {});
    ~DeviceService() override;
    DeviceService(const DeviceService&) = delete;
    DeviceService& operator=(const DeviceService&) = delete;

    // Changes take effect with the next call that reads them.
    DeviceSettings& Settings() { return settings_; }

    // Opens a link ("https://...") or an app's URL scheme ("fb://page/1"). A text without a
    // scheme, with blanks or control characters, over 8 KiB long, or of the file scheme is
    // refused with a warning line (false). Accepted URLs are kept in OpenedUrls(); they go to
    // the opener program when the settings allow it, otherwise to the log. False as well when
    // the opener program could not be started (an error line says why).
    bool OpenURL(std::string_view url);
    // Every accepted URL, in order.
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

    // Asks the runner to end the program after this frame.
    void Quit();
    bool QuitRequested() const { return quitRequested_; }

    // The runner keeps the window's pointer capture in step with this.
    void LockPointer();
    void ReleasePointerLock();
    bool IsPointerLocked() const { return pointerLocked_; }

    // One short vibration: on the desktop a log line and a camera shake request, raised on
    // OnVibrate() with its length in real seconds for whoever shakes the camera.
    void Vibrate();
    int VibrationCount() const { return vibrations_; }
    EventList<float>& OnVibrate() { return onVibrate_; }

    // A stable id for this installation: 32 hex digits drawn at random the first time and
    // kept in the preference store under kDeviceIdKey; never derived from the hardware.
    // A malformed stored value is replaced, with a warning line. The id is never logged.
    std::string UniqueIdentifier();
    static constexpr const char* kDeviceIdKey = "device_unique_id";
    std::string DeviceName() const;
    std::string OperatingSystem() const;

    const std::vector<std::string>& InstalledPackages() const {
        return settings_.installedPackages;
    }
    bool IsAppInstalled(std::string_view packageName) const;

    GameServiceUser& LocalUser() { return localUser_; }

    // Opener programs started and not yet seen to exit.
    size_t RunningOpeners() const { return openers_.size(); }
    // Blocks until every opener program started so far has exited (tests and tools).
    void WaitForOpeners();

    // Delivers the game service's answers that are due and reaps exited opener programs.
    void SampleInput() override;

  private:
    bool StartOpener(const std::string& url);
    void ReapOpeners();

    Engine& engine_;
    DeviceSettings settings_;
    GameServiceUser localUser_;
    std::vector<std::string> openedUrls_;
    std::vector<pid_t> openers_;
    EventList<float> onVibrate_;
    std::string deviceId_;
    int vibrations_ = 0;
    bool quitRequested_ = false;
    bool pointerLocked_ = false;
};

}  // namespace engine
