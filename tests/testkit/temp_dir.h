#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace testkit {

// A fresh directory named after `prefix` under the test's temp dir, removed with everything
// in it; its path is empty when it could not be made.
class TempDir {
  public:
    explicit TempDir(std::string_view prefix) {
        std::string pattern =
            (std::filesystem::path(testing::TempDir()) / (std::string(prefix) + "-XXXXXX"))
                .string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace testkit
