#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "level/UIManager.h"
#include "platform/audio/null_mixer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/memory_prefs_store.h"
#include "state/GameManager.h"
#include "state/Singleton.h"
#include "world_services.h"

namespace foot_test {

using namespace engine;
using namespace game;

// 1/50 s: one physics step a frame.
inline constexpr double kFrame = 0.02;

// What the on-foot pieces reach around them: the level's services (mode 1, the given level),
// the HUD's shooting panel, the clips "grab" and "PowerButton", and the physics.
struct FootServices : world_test::WorldServices {
    PhysicsWorld& physics = engine.System<PhysicsWorld>();

    explicit FootServices(int level = 4) : WorldServices(1, level) {
        clips->grab = Clip("grab");
        clips->PowerButton = Clip("PowerButton");
        GameObject& shooting = engine.CreateObject("ShootingPanel");
        shooting.SetActive(false);
        hud->ShootingPanel = Ref<GameObject>(shooting);
    }

    // How often the effects source has started the clip.
    int Played(const std::string& clip) const {
        int count = 0;
        for (const NullMixer::StartRecord& start : mixer->Started())
            if (start.clip == clip) ++count;
        return count;
    }

    GameObject& Hidden(const std::string& name, GameObject* parent = nullptr) {
        GameObject& object = engine.CreateObject(name, parent);
        object.SetActive(false);
        return object;
    }

    GameObject& Wall(const std::string& name, Vector3 position, Vector3 size) {
        GameObject& wall = engine.CreateObject(name);
        wall.SetPosition(position);
        wall.AddComponent<BoxCollider>().SetSize(size);
        return wall;
    }

    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) engine.Frame(kFrame);
    }
    void Run(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
};

}  // namespace foot_test
