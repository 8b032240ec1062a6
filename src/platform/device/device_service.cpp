/*
 * Models a phone's system services on a desktop. A URL passes UrlProblem, is recorded, and then
 * goes to the log, a callback or a spawned opener process, depending on the settings. Openers run
 * alongside the game, and their process ids stay in openers_ until a non-blocking check finds them
 * finished. Quit and the pointer lock only set flags for the runner to read, while SampleInput
 * does the periodic work: sign-in answers first, then exited openers.
 */
#include "platform/device/device_service.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/prefs_store.h"

extern char** environ;

namespace engine {

namespace {
constexpr size_t kMaxUrlLength = 8192;
constexpr size_t kDeviceIdDigits = 32;

// The URL as a log can show it: control bytes escaped, long texts cut.
std::string Printable(std::string_view text) {
    // The cut counts input bytes, before escaping, so 200 control bytes can still grow to 800
    // characters. A newline comes out as \x0a and cannot start a log line of its own.
    std::string shown;
    for (char c : text.substr(0, 200)) {
        // Where char is signed, a byte such as 0xC3 would be negative and pass for a control byte
        // without this cast.
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    if (text.size() > 200) shown += "...";
    return shown;
}

// Why the URL may not be opened, or empty when it may.
std::string UrlProblem(std::string_view url) {
    if (url.empty()) return "it is empty";
    if (url.size() > kMaxUrlLength) return "it is longer than 8 KiB";
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return "it holds a blank or a control character";
    }
    size_t colon = url.find(':');
    auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto isSchemeChar = [&](char c) {
        return isAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    };
    if (colon == std::string_view::npos || colon == 0 || !isAlpha(url[0]) ||
        !std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon), isSchemeChar))
        return "it has no scheme (such as https:)";
    std::string scheme(url.substr(0, colon));
    // Lowercased so that "FILE:" is refused like "file:".
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme == "file") return "local files are not opened";
    return {};
}

bool IsDeviceId(std::string_view text) {
    // Accepts exactly what NewDeviceId produces; uppercase hex counts as malformed.
    return text.size() == kDeviceIdDigits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string NewDeviceId() {
    std::random_device random;
    std::string id;
    // Each draw adds eight digits, zero-padded so that 0x1f becomes "0000001f"; four draws land
    // exactly on 32. Without the padding the length could miss the one IsDeviceId demands.
    while (id.size() < kDeviceIdDigits) {
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(random()));
        id += digits;
    }
    return id;
}
}  // namespace

// localUser_ refers to the gameService inside settings_, so settings_ must stay declared before
// it, and later edits through Settings() reach it.
DeviceService::DeviceService(Engine& engine, DeviceSettings settings)
    : engine_(engine),
      settings_(std::move(settings)),
      localUser_(engine.GetClock(), settings_.gameService) {}

DeviceService::~DeviceService() {
    // Openers still running (a browser may keep one alive) are left to finish on their own.
    ReapOpeners();
}

bool DeviceService::OpenURL(std::string_view url) {
    std::string problem = UrlProblem(url);
    if (!problem.empty()) {
        Log::Warning("OpenURL refused '" + Printable(url) + "': " + problem);
        return false;
    }
    std::string text(url);
    // Recorded before any attempt to open it, so OpenedUrls() also holds URLs whose opener then
    // failed.
    openedUrls_.push_back(text);
    // This switch comes before the callback: with openUrls off, a configured openUrl is not called
    // either.
    if (!settings_.openUrls) {
        Log::Info("OpenURL (not handed to the system): " + text);
        return true;
    }
    Log::Info("OpenURL: " + text);
    if (settings_.openUrl) return settings_.openUrl(text);
    ReapOpeners();
    return StartOpener(text);
}

bool DeviceService::StartOpener(const std::string& url) {
    const std::string& program = settings_.urlOpener;
    if (program.empty()) {
        Log::Error("OpenURL: no opener program is configured");
        return false;
    }
    // The list must end in a null pointer. The casts only satisfy the C signature; the spawn does
    // not write to the strings.
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()),
                            nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener must not read the game's input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    // posix_spawnp returns the error number itself, hence strerror(result) and not errno. Success
    // means the opener was started, not that it could open the URL.
    int result = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        Log::Error("OpenURL: could not start '" + program + "': " + std::strerror(result));
        return false;
    }
    openers_.push_back(child);
    return true;
}

void DeviceService::ReapOpeners() {
    // waitpid gives 0 while the child runs, which keeps it listed, and its id once it has exited.
    // ECHILD means there is no such child left to wait for; without that case the entry would stay
    // for good.
    std::erase_if(openers_, [](pid_t child) {
        int status = 0;
        pid_t done = waitpid(child, &status, WNOHANG);
        return done == child || (done < 0 && errno == ECHILD);
    });
}

void DeviceService::WaitForOpeners() {
    for (pid_t child : openers_) {
        int status = 0;
        // A signal can interrupt the wait, so only EINTR repeats it; another error, such as
        // ECHILD, moves on to the next child.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    openers_.clear();
}

void DeviceService::Quit() {
    if (!quitRequested_) Log::Info("Quit requested");
    quitRequested_ = true;
}

void DeviceService::LockPointer() {
    pointerLocked_ = true;
}

void DeviceService::ReleasePointerLock() {
    pointerLocked_ = false;
}

void DeviceService::Vibrate() {
    // Counted before the handlers run, so a handler that reads VibrationCount() sees this
    // vibration included.
    ++vibrations_;
    Log::Info("Vibrate");
    onVibrate_.Invoke(settings_.shakeSeconds);
}

std::string DeviceService::UniqueIdentifier() {
    if (!deviceId_.empty()) return deviceId_;
    // An engine without its own PrefsStore service falls back to the store shared through Prefs.
    PrefsStore* store = engine_.FindService<PrefsStore>();
    if (!store) store = &Prefs::Store();
    std::string stored = store->GetString(kDeviceIdKey);
    if (IsDeviceId(stored)) return deviceId_ = stored;
    // A key that exists but failed the check earns a warning; a first run has no key and gets its
    // id silently. The message leaves the bad value out.
    if (store->HasKey(kDeviceIdKey))
        Log::Warning("the stored device id is malformed; a new one replaces it");
    deviceId_ = NewDeviceId();
    // If storing fails, deviceId_ still answers later calls in this run, but the next run draws a
    // different id.
    if (!store->SetString(kDeviceIdKey, deviceId_))
        Log::Warning("the device id could not be stored; it lasts for this run only");
    return deviceId_;
}

std::string DeviceService::DeviceName() const {
    if (!settings_.deviceName.empty()) return settings_.deviceName;
    // A configured name wins; otherwise the machine type is used, as in "Desktop (x86_64)".
    utsname system{};
    if (uname(&system) != 0) return "Desktop";
    return std::string("Desktop (") + system.machine + ")";
}

std::string DeviceService::OperatingSystem() const {
    if (!settings_.operatingSystem.empty()) return settings_.operatingSystem;
    utsname system{};
    if (uname(&system) != 0) return "Unknown operating system";
    return std::string(system.sysname) + " " + system.release;
}

bool DeviceService::IsAppInstalled(std::string_view packageName) const {
    const auto& packages = settings_.installedPackages;
    return std::find(packages.begin(), packages.end(), packageName) != packages.end();
}

void DeviceService::SampleInput() {
    localUser_.DeliverAnswers();
    // Checking each frame keeps exited openers from lingering as zombie processes until the next
    // OpenURL.
    if (!openers_.empty()) ReapOpeners();
}

}  // namespace engine
