#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fake_backend_client.h"
#include "online/LeaderboardManager.h"
#include "online/PlayFabManager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/device/device_service.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs.h"

namespace online::testing {

using namespace game;

inline constexpr double kFrame = 1.0 / 60;

// Which logins a backend manager starts.
struct Logins {
    bool pc = false;
    bool android = false;
    bool ios = false;
};

// An engine with an empty preference store, the scripted backend and the phone services
// (a device named "Test Phone", a game service that answers as `gameService` says), and the
// run's progress record.
class OnlineTest : public ::testing::Test {
  protected:
    OnlineTest() { Reset(); }

    // A fresh start: nothing in the scene, the store empty, no request sent, an empty record.
    void Reset() {
        engine.UnloadSceneObjects();
        log.Clear();
        *data = GameData{};
        manager = nullptr;
        PlayFabManager::Instance.Reset();
        PlayFabManager::PlayerNameArrived = nullptr;
        LeaderboardManager::Instance.Reset();
        LeaderboardManager::LeaderboardReadyToShow = nullptr;
        engine.SetService<PrefsStore>(std::make_unique<MemoryPrefsStore>());
        auto fake = std::make_unique<FakeBackendClient>(engine.GetClock());
        backend = fake.get();
        engine.SetService<BackendClient>(std::move(fake));
        DeviceSettings device;
        device.deviceName = "Test Phone";
        device.operatingSystem = "TestOS 1";
        phone = &engine.SetService<DeviceService>(std::make_unique<DeviceService>(engine, device));
    }

    // A backend manager on the run's record with the test's account values, started by one
    // frame: the saved copy is merged and the logins have gone out.
    PlayFabManager& Start(Logins logins) {
        manager = &engine.CreateObject("PlayFabManager").AddComponent<PlayFabManager>();
        manager->Gdata = data;
        manager->TitleID = "orbit-test";
        manager->CustomId = "custom-id-1";
        manager->PC = logins.pc;
        manager->Andriod = logins.android;
        manager->iOS = logins.ios;
        Step();
        return *manager;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
    }
    // Logs the manager in through `operation` and delivers the answer.
    void LogIn(const std::string& operation, bool newlyCreated,
               const std::string& playerId = "player-1") {
        backend->Login(backend->Last(operation), newlyCreated, playerId);
        Step();
    }

    LogCapture log;
    Engine engine;
    FakeBackendClient* backend = nullptr;
    DeviceService* phone = nullptr;
    std::shared_ptr<GameData> data = std::make_shared<GameData>();
    PlayFabManager* manager = nullptr;
};

}  // namespace online::testing
