/*
 * Turns the store's failure text into a band that is redrawn only on change, and at the end of the
 * run into an error line and an exit status.
 */
#include "app/runner/save_notice.h"

#include "app/runner/printable_text.h"
#include "platform/core/log.h"
#include "platform/prefs/background_prefs_store.h"

namespace app {

// The store is held by reference and asked at each Update, so it must outlive the notice; its path
// is taken once, here.
SaveNotice::SaveNotice(engine::BackgroundPrefsStore& store, std::function<void(std::string)> show)
    : SaveNotice([&store] { return store.Failure(); }, store.FilePath().string(), std::move(show)) {
}

SaveNotice::SaveNotice(std::function<std::string()> failure, std::string file,
                       std::function<void(std::string)> show)
    : failure_(std::move(failure)), file_(std::move(file)), show_(std::move(show)) {}

void SaveNotice::Update() {
    const std::string failure = failure_();
    const std::string text = failure.empty() ? "" : Text(file_, failure);
    // The shown text starts empty, so show_ is not called before a first failure; a different
    // reason gives a different text and shows again.
    if (text == shown_) return;
    shown_ = text;
    show_(text);
}

std::string SaveNotice::Text(const std::string& file, const std::string& reason) {
    return "Progress will not be kept: " + Printable(file, 200) + " cannot be written (" + reason +
           ")";
}

int FinishSaves(engine::BackgroundPrefsStore* store, int status) {
    if (!store) return status;
    // The run's lines are out before a last save that may wait for the file.
    engine::Log::Flush();
    const std::string failure = store->Finish();
    if (failure.empty()) return status;
    engine::Log::Error("progress was not kept: the last save could not be written to " +
                       Printable(store->FilePath().string(), 200) + " (" + failure + ")");
    // An earlier failure keeps its status: 0 becomes 1, 130 stays 130.
    return status == 0 ? 1 : status;
}

}  // namespace app
