#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

#include "platform/prefs/prefs_store.h"

namespace engine {

// A preference store that lives only as long as the object: for tests, and the stand-in when
// no file can be used.
class MemoryPrefsStore final : public PrefsStore {
  public:
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    bool SetString(std::string_view key, std::string_view value) override;
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override;
    bool SetInt(std::string_view key, std::int32_t value) override;
    bool HasKey(std::string_view key) const override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    std::vector<PrefsEntry> Entries() const override;
    StoredValue GetStored(std::string_view key) const override;
    bool UpdateText(std::string_view key,
                    const std::function<TextUpdate(const StoredValue&)>& update) override;
    bool Flush() override;

    // Number of Flush calls so far, so a test can see that a caller saved.
    int FlushCount() const { return flushes_; }

  private:
    std::map<std::string, std::variant<std::string, std::int32_t>, std::less<>> values_;
    int flushes_ = 0;
};

}  // namespace engine
