#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench {

// A fresh directory named after `prefix`, removed with what is in it. It lies under
// ORBIT_BENCH_DIR when set (the file system the game will use), else the temp dir.
class BenchDir {
  public:
    explicit BenchDir(const std::string& prefix) {
        namespace fs = std::filesystem;
        const char* base = std::getenv("ORBIT_BENCH_DIR");
        std::string pattern =
            ((base ? fs::path(base) : fs::temp_directory_path()) / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace bench
