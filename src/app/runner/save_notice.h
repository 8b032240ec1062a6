#pragma once

#include <functional>
#include <string>

namespace engine {
class BackgroundPrefsStore;
}

namespace app {

// The red band for saves that cannot be stored: shown with the reason while a write of the
// preference file has failed and not yet landed, taken away once it has.
class SaveNotice {
  public:
    // `show` puts a band's text up ("" takes it away).
    SaveNotice(engine::BackgroundPrefsStore& store, std::function<void(std::string)> show);
    // For any store that says why its saves fail ("" while none has) and names its file.
    SaveNotice(std::function<std::string()> failure, std::string file,
               std::function<void(std::string)> show);

    // Called after every frame; changes the band only when the store's state changed.
    void Update();
    // The band's text for a failed write of `file`.
    static std::string Text(const std::string& file, const std::string& reason);

  private:
    std::function<std::string()> failure_;
    std::string file_;
    std::function<void(std::string)> show_;
    std::string shown_;
};

// Ends the run's saves: every write stored or tried a last time. A write left unstored makes
// a run that went well end with 1, after an error line naming the file and the reason.
int FinishSaves(engine::BackgroundPrefsStore* store, int status);

}  // namespace app
