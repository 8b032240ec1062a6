/*
 * Carries the device id between the preference store and a one-line file: RestoreInstallationId
 * puts the file's id into the store, and KeepInstallationId later writes the id in use back to the
 * file. Restoring belongs before the device first looks in the store for its id.
 */
#include "app/runner/installation_id.h"

#include <fstream>
#include <iterator>
#include <string>

#include "app/runner/atomic_file.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device_service.h"
#include "platform/prefs/prefs_store.h"

namespace app {

namespace {

// The first line of the file, or "" when there is none to read.
std::string ReadId(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code form turns a missing or unreachable path into false instead of an exception.
    if (!std::filesystem::is_regular_file(file, error)) return {};
    std::ifstream in(file, std::ios::binary);
    std::string id;
    // getline drops the newline that KeepInstallationId adds, so the id read back compares equal
    // to the one written.
    std::getline(in, id);
    return id;
}

}  // namespace

void RestoreInstallationId(engine::Engine& engine, const std::filesystem::path& dataDir) {
    auto* store = engine.FindService<engine::PrefsStore>();
    const std::string kept = ReadId(dataDir / kInstallationIdFile);
    const char* key = engine::DeviceService::kDeviceIdKey;
    // The device checks the id's form, and replaces a malformed one.
    if (store && !kept.empty() && store->GetString(key) != kept) store->SetString(key, kept);
}

void KeepInstallationId(engine::Engine& engine, const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / kInstallationIdFile;
    const std::string id = engine.System<engine::DeviceService>().UniqueIdentifier();
    // An unchanged id costs no write.
    if (id == ReadId(file)) return;
    if (const std::string failure = WriteFileAtomically(file, id + "\n"); !failure.empty())
        engine::Log::Warning("the installation id is kept in prefs.db only: " + failure);
}

}  // namespace app
