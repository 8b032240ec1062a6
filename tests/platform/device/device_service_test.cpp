/*
 * Checks how the device service handles links, the device id, installed apps, quitting and
 * vibration, both on the service object and through the static Device calls. A test builds an
 * Engine and usually installs a DeviceService with chosen settings; the static calls then reach
 * that engine's service, so state set one way can be read the other. Outcomes are judged by return
 * values, the service's own records and the lines a LogCapture collects. The id tests also install
 * a PrefsStore, which has to be in place before the id is first asked for.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "testkit/web_skip.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A fresh directory under the system's temporary one, removed afterwards.
class TempDir {
  public:
    TempDir() {
        // mkdtemp replaces the six X characters in place, so the pattern must be a named, writable
        // string that holds the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "orbit-device-XXXXXX").string();
        // A failed creation leaves the path empty, which callers can assert on before they use it.
        path_ = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~TempDir() {
        std::error_code ignored;
        // The overload taking an error_code reports failure without a filesystem exception, which
        // must not escape a destructor. The empty check skips the removal when no directory was
        // made.
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

DeviceService& InstallDevice(Engine& engine, DeviceSettings settings = {}) {
    return engine.SetService<DeviceService>(
        std::make_unique<DeviceService>(engine, std::move(settings)));
}

// The form every generated id must have: exactly 32 characters, all digits or lower-case a to f.
// An upper-case letter fails.
bool IsHexId(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

TEST(DeviceUrls, AcceptedUrlsAreCapturedAndOnlyLoggedUnlessTheSettingAllows) {
    Engine engine;
    DeviceService& device = InstallDevice(engine);
    LogCapture log;
    // With default settings openUrls is off, so acceptance means the link passed the checks and
    // was recorded, while no opener process runs.
    EXPECT_TRUE(Device::OpenURL("https://example.test/rate"));
    EXPECT_TRUE(Device::OpenURL("fb://page/123"));
    EXPECT_EQ(device.OpenedUrls(),
              (std::vector<std::string>{"https://example.test/rate", "fb://page/123"}));
    EXPECT_EQ(log.Count(LogLevel::Info, "not handed to the system"), 2);
    EXPECT_EQ(device.RunningOpeners(), 0u);
}

// Shell characters in a link reach the opener untouched, as its one argument.
TEST(DeviceUrls, AllowedUrlReachesTheOpenerProgramAsOneArgument) {
    SKIP_ON_THE_WEB("the opener is a second process");
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    fs::path out = dir.Path() / "probe.txt";
    // The opener inherits this process's environment, so the variable has to be set before OpenURL
    // starts it.
    setenv("URL_OPENER_PROBE_OUT", out.c_str(), 1);
    Engine engine;
    DeviceSettings settings;
    settings.openUrls = true;
    settings.urlOpener = URL_OPENER_PROBE;
    DeviceService& device = InstallDevice(engine, settings);

    // A shell would act on &, $( ), ;, | and the backquotes, cutting the link up or running parts
    // of it. Any such step would change the count or the text the probe writes.
    const std::string url = "https://example.test/?a=1&b=$(id);c|d`e`'f\"g>h";
    EXPECT_TRUE(device.OpenURL(url));
    // The opener runs alongside the test; reading before it has ended could find the file missing
    // or half written.
    device.WaitForOpeners();
    unsetenv("URL_OPENER_PROBE_OUT");

    // The probe writes the argument count first and then one argument per line. The link holds no
    // line break, so the second getline takes it whole.
    std::ifstream probe(out);
    std::string count, argument;
    std::getline(probe, count);
    std::getline(probe, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, url);
    EXPECT_EQ(device.OpenedUrls(), std::vector<std::string>{url});
}

TEST(DeviceUrls, OpenerThatCannotStartIsAnErrorLine) {
    Engine engine;
    DeviceSettings settings;
    settings.openUrls = true;
    settings.urlOpener = "/nonexistent/orbit-url-opener";
    DeviceService& device = InstallDevice(engine, settings);
    LogCapture log;
    // The failed start is known by the time OpenURL returns, so the caller gets false and no
    // opener is left counted as running.
    EXPECT_FALSE(device.OpenURL("https://example.test/"));
    EXPECT_EQ(log.Count(LogLevel::Error, "could not start '/nonexistent/orbit-url-opener'"), 1);
    EXPECT_EQ(device.RunningOpeners(), 0u);
}

TEST(DeviceUrls, MalformedOrUnsafeUrlsAreRefused) {
    struct Row {
        const char* name;
        std::string url;
        const char* reason;
    };
    // Each reason is a fragment of the expected log line. The upper-case FILE shows that letter
    // case does not get a local link through, and the last link has 21 + 9000 = 9021 characters,
    // over the 8192 of 8 KiB.
    const Row rows[] = {
        {"empty", "", "empty"},
        {"no scheme", "example.test/page", "no scheme"},
        {"option-like", "--help:x", "no scheme"},
        {"digit first", "1http://example.test", "no scheme"},
        {"blank", "https://example.test/a b", "blank or a control"},
        {"new line", "https://example.test/a\nb", "blank or a control"},
        {"local file", "FILE:///etc/passwd", "local files"},
        {"too long", "https://example.test/" + std::string(9000, 'a'), "8 KiB"},
    };
    Engine engine;
    DeviceSettings settings;
    settings.openUrls = true;
    // This opener cannot start, so a link that slipped past the checks would leave an Error line;
    // that is what gives the zero count of errors below its meaning.
    settings.urlOpener = "/nonexistent/orbit-url-opener";
    DeviceService& device = InstallDevice(engine, settings);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A capture for each row keeps the lines of earlier rows out of the counts.
        LogCapture log;
        EXPECT_FALSE(device.OpenURL(row.url));
        EXPECT_EQ(log.Count(LogLevel::Warning, "OpenURL refused"), 1);
        EXPECT_EQ(log.Count(row.reason), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, ""), 0) << "nothing was handed to the opener";
    }
    EXPECT_TRUE(device.OpenedUrls().empty());
}

TEST(DeviceId, IsStableAcrossTwoStoresOverTheSameFile) {
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    LogCapture log;
    std::string first;
    {
        // The inner scope destroys the first engine and its store before another store opens the
        // same directory, so the id can only come back from disk.
        Engine engine;
        engine.SetService<PrefsStore>(std::make_unique<SqlitePrefsStore>(dir.Path()));
        InstallDevice(engine);
        first = Device::UniqueIdentifier();
        EXPECT_EQ(Device::UniqueIdentifier(), first);
    }
    Engine engine;
    engine.SetService<PrefsStore>(std::make_unique<SqlitePrefsStore>(dir.Path()));
    EXPECT_EQ(InstallDevice(engine).UniqueIdentifier(), first);
    EXPECT_TRUE(IsHexId(first)) << first;

    // Another directory means another preferences file, so a fresh id is expected there, not one
    // derived from the machine alone.
    TempDir otherInstallation;
    Engine other;
    other.SetService<PrefsStore>(std::make_unique<SqlitePrefsStore>(otherInstallation.Path()));
    EXPECT_NE(InstallDevice(other).UniqueIdentifier(), first);
    EXPECT_EQ(log.Count(first), 0) << "the id is never logged";
}

TEST(DeviceId, MalformedStoredValueIsReplaced) {
    struct Row {
        const char* name;
        std::function<void(PrefsStore&)> store;
    };
    // Each row breaks one rule: five characters instead of 32, the right length but upper case,
    // and a value that is not a string.
    const Row rows[] = {
        {"too short", [](PrefsStore& s) { s.SetString(DeviceService::kDeviceIdKey, "12345"); }},
        {"upper case",
         [](PrefsStore& s) { s.SetString(DeviceService::kDeviceIdKey, std::string(32, 'A')); }},
        {"an integer", [](PrefsStore& s) { s.SetInt(DeviceService::kDeviceIdKey, 42); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Engine engine;
        PrefsStore& prefs = engine.SetService<PrefsStore>(std::make_unique<MemoryPrefsStore>());
        row.store(prefs);
        LogCapture log;
        std::string id = InstallDevice(engine).UniqueIdentifier();
        EXPECT_TRUE(IsHexId(id)) << id;
        // The replacement is written back under the same key; otherwise each start would find the
        // bad value again and make another id.
        EXPECT_EQ(prefs.GetString(DeviceService::kDeviceIdKey), id);
        EXPECT_EQ(log.Count(LogLevel::Warning, "stored device id is malformed"), 1);
    }
}

TEST(DeviceFacade, ReachesTheCurrentEnginesServiceAndItsSettings) {
    Engine engine;
    DeviceSettings settings;
    settings.installedPackages = {"com.example.social"};
    settings.deviceName = "Test Phone";
    DeviceService& device = InstallDevice(engine, settings);

    EXPECT_TRUE(Device::IsAppInstalled("com.example.social"));
    EXPECT_FALSE(Device::IsAppInstalled("com.example.other"));
    EXPECT_EQ(Device::Name(), "Test Phone");
    EXPECT_FALSE(Device::OperatingSystem().empty());

    // Locked on the service and released through the static call, which shows that both work on
    // the same state.
    device.LockPointer();
    Device::ReleasePointerLock();
    EXPECT_FALSE(device.IsPointerLocked());
    Device::Quit();
    EXPECT_TRUE(device.QuitRequested());
}

TEST(DeviceFacade, IsCreatedWithSafeDefaultsWhenNoneIsInstalled) {
    Engine engine;
    // No service was installed, so this first static call creates one with default settings, and
    // the later calls find that same object.
    EXPECT_TRUE(Device::InstalledPackages().empty());
    EXPECT_FALSE(Device::Get().Settings().openUrls);
    EXPECT_EQ(engine.FindService<DeviceService>(), &Device::Get());
}

TEST(DeviceVibration, RaisesACameraShakeRequestAndALogLine) {
    Engine engine;
    DeviceSettings settings;
    settings.shakeSeconds = 0.3f;
    DeviceService& device = InstallDevice(engine, settings);
    std::vector<float> shakes;
    device.OnVibrate().AddListener([&](float seconds) { shakes.push_back(seconds); });
    LogCapture log;
    Device::Vibrate();
    Device::Vibrate();
    EXPECT_EQ(device.VibrationCount(), 2);
    // The listener gets the configured seconds unchanged, once per call, so comparing the floats
    // exactly is sound.
    EXPECT_EQ(shakes, (std::vector<float>{0.3f, 0.3f}));
    EXPECT_EQ(log.Count(LogLevel::Info, "Vibrate"), 2);
}
