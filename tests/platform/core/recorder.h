#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace test {

// Writes "<label>:<hook>" into a shared journal for every hook the engine calls.
class Recorder : public engine::Component {
  public:
    std::vector<std::string>* journal = nullptr;
    std::string label = "r";

    void Note(const std::string& what) {
        if (journal) journal->push_back(label + ":" + what);
    }

  protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnStart() override { Note("start"); }
    void OnFrame() override { Note("frame"); }
    void OnDestroy() override { Note("destroy"); }
};

// Adds a recorder to `object` whose hooks write to `journal`, before any hook runs.
inline Recorder& AddRecorder(engine::GameObject& object, std::vector<std::string>& journal,
                             std::string label) {
    // Hooks of an active object run inside AddComponent; set the journal through a subclass.
    struct Preset : Recorder {
        Preset(std::vector<std::string>* j, std::string l) {
            journal = j;
            label = std::move(l);
        }
    };
    return object.AddComponent<Preset>(&journal, std::move(label));
}

}  // namespace test
