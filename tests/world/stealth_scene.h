#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "content/test_scenes/StealthTestLevel.h"
#include "level/GamePlayHandler.h"
#include "level/UIManager.h"
#include "platform/animation/animator.h"
#include "platform/audio/null_mixer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_source.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "state/GameManager.h"
#include "state/Singleton.h"
#include "world/stealth/EnemeyMovement.h"
#include "world/stealth/EnemyScript.h"

namespace stealth_test {

using namespace engine;
using namespace game;

// 1/64 s: exact in binary, so game and real time add up without drift.
inline constexpr double kFrame = 1.0 / 64;

// An on-foot level around the hunters: the game manager (mode 1, level 4), the HUD with both
// outcome panels and its HUD root, the level controller that names the root, the clip
// catalogue with the creature's cries, a silent mixer, and a 60 x 60 floor for the mesh
// unless the test brings its own.
struct StealthScene {
    LogCapture log;
    Engine engine;
    NullMixer* mixer = nullptr;
    UIManager* hud = nullptr;
    GameObject* hudRoot = nullptr;
    Text* reason = nullptr;  // the failure panel's line saying why

    explicit StealthScene(bool withFloor = true) {
        Singleton<SoundManager>::ResetForNewRun();
        UIManager::Instance.Reset();
        GamePlayHandler::SharedInstance.Reset();
        GameManager::Instance.Reset();
        EnemyScript::Instance.Reset();
        EnemeyMovement::instance.Reset();
        engine.SetService<PrefsStore>(std::make_unique<MemoryPrefsStore>());
        auto ownedMixer = std::make_unique<NullMixer>(engine);
        mixer = ownedMixer.get();
        engine.SetService<Mixer>(std::move(ownedMixer));

        auto& manager = engine.CreateObject("GameManager").AddComponent<GameManager>();
        manager.SelectedMode = 1;
        manager.SelectedLevel = 4;
        auto& clips = engine.CreateObject("AudioClipsSource").AddComponent<AudioClipsSource>();
        clips.Wailer = Clip("Wailer");
        clips.PlayerDead = Clip("PlayerDead");

        hud = &engine.CreateObject("UIManager").AddComponent<UIManager>();
        hud->LevelCompletePannel = Ref<GameObject>(Panel("LevelCompletePannel"));
        hud->LevelFailedPannel = Ref<GameObject>(Panel("LevelFailedPannel"));
        reason = &engine.CreateObject("FailReason").AddComponent<Text>();
        hud->FailReason = Ref<Text>(*reason);
        hudRoot = &engine.CreateObject("vUi1");
        GameObject& holder = engine.CreateObject("GamePlayHandler");
        holder.SetActive(false);  // only its HUD roots are read
        auto& controller = holder.AddComponent<GamePlayHandler>();
        controller.vUi = {Ref<GameObject>(hudRoot), Ref<GameObject>(hudRoot)};
        GamePlayHandler::SharedInstance = Ref<GamePlayHandler>(controller);

        if (withFloor)
            engine.CreateObject("Floor").AddComponent<NavMeshSource>().SetBox({60, 0, 60});
    }

    static AudioClipPtr Clip(const std::string& name) {
        return AudioClip::Create(name, 100, 1, std::vector<float>(100));
    }

    GameObject* Panel(const std::string& name) {
        GameObject& root = engine.CreateObject(name);
        engine.CreateObject(name + "Body", &root);
        root.SetActive(false);
        return &root;
    }

    // The first-person player's shape, standing on its origin.
    GameObject& AddPlayer(Vector3 at) { return content::PlaceStandInPlayer(engine, nullptr, at); }

    // A patrol point tagged "Way".
    GameObject& AddWay(Vector3 at) {
        GameObject& point = engine.CreateObject("Way");
        point.SetTag("Way");
        point.SetPosition(at);
        return point;
    }

    // The chasing creature: its script before its agent, so that each frame it decides where
    // it stands before the agent walks; a kinematic capsule body for contacts.
    EnemyScript& AddHunter(Vector3 at, GameObject* player) {
        GameObject& creature = engine.CreateObject("Clown");
        creature.SetPosition(at);
        auto& script = creature.AddComponent<EnemyScript>();
        script.objectToChase = Ref<GameObject>(player);
        GameObject& deadCamera = engine.CreateObject("DeadCamera");
        deadCamera.SetActive(false);
        script.DeadCamera = Ref<GameObject>(deadCamera);
        creature.AddComponent<Animator>();
        creature.AddComponent<NavMeshAgent>();
        creature.AddComponent<Rigidbody>().SetKinematic(true);
        auto& capsule = creature.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.4f);
        capsule.SetHeight(1.8f);
        capsule.SetCenter({0, 0.9f, 0});
        return script;
    }

    int Starts(const std::string& clip) const {
        int count = 0;
        for (const NullMixer::StartRecord& start : mixer->Started()) count += start.clip == clip;
        return count;
    }
    bool FailedOpen() const { return hud->LevelFailedPannel->ActiveSelf(); }
    bool CompleteOpen() const { return hud->LevelCompletePannel->ActiveSelf(); }
    double RealNow() const { return engine.GetClock().RealTime(); }
    double GameNow() const { return engine.GetClock().GameTime(); }

    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) engine.Frame(kFrame);
    }
    void Run(double realSeconds) { Frames(static_cast<int>(realSeconds / kFrame + 0.5)); }
    // Steps frames until `done` holds; the real seconds that took, or -1 after `maxSeconds`.
    double RealSecondsUntil(const std::function<bool()>& done, double maxSeconds) {
        double start = RealNow();
        while (!done()) {
            if (RealNow() - start > maxSeconds) return -1;
            engine.Frame(kFrame);
        }
        return RealNow() - start;
    }
};

}  // namespace stealth_test
