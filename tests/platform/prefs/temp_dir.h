/*
 * Small helpers shared by the preference tests: a self-removing directory, numbered names and
 * whole-file reads and writes in binary.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "testkit/temp_dir.h"

namespace prefs_test {

// A fresh directory under the test temp dir, removed with everything in it.
class TempDir : public testkit::TempDir {
  public:
    TempDir() : testkit::TempDir("prefs") {
        // A constructor cannot use ASSERT, which returns from the function, so a failure is
        // recorded and the test goes on.
        EXPECT_FALSE(Path().empty()) << "cannot create a temp dir under " << testing::TempDir();
    }
};

// "k7" from "k" and 7.
inline std::string Numbered(std::string_view prefix, long long number) {
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps line ends and NULs unchanged, which byte comparisons depend on.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    // Truncating drops the old contents, so a shorter text leaves no tail behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace prefs_test
