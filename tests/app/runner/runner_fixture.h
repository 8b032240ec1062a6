/*
 * Gives each runner test a directory of its own and runs the game in-process on it, with a string
 * as standard input.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/runner/runner.h"

namespace app {

namespace fs = std::filesystem;

// A fresh directory under the system's temporary one, removed afterwards.
class RunnerTest : public ::testing::Test {
  protected:
    RunnerTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test programs running at the same time apart, and the test's name
        // separates tests within one.
        dir_ = fs::temp_directory_path() /
               ("orbit-runner-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~RunnerTest() override { fs::remove_all(dir_); }

    // Each call overwrites the same file, so a path from an earlier call then leads to the new
    // text.
    std::string Script(std::string_view text) {
        fs::path file = dir_ / "test.script";
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
    // Only names the directory; creating it is left to the run.
    std::string DataDir() const { return (dir_ / "data").string(); }

    int Run(std::vector<std::string> args, const std::string& stdinText = "") {
        std::istringstream in(stdinText);
        return RunGame(args, in);
    }

    fs::path dir_;
};

}  // namespace app
