#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/core/log.h"

namespace bench {

using engine::FileLogSink;
namespace Log = engine::Log;
using engine::StreamLogSink;

// A log file and a stand-in for standard output (a file, as when a run's output is kept)
// in a fresh directory.
class LogSinks {
  public:
    LogSinks() {
        char name[] = "/tmp/orbit-log-bench-XXXXXX";
        dir_ = mkdtemp(name);
        console_ = std::fopen((dir_ / "stdout.txt").c_str(), "w");
        stream_ = std::make_unique<StreamLogSink>(console_);
        file_ = std::make_unique<FileLogSink>(dir_ / "game.log", dir_ / "game.previous.log");
        Log::AddSink(stream_.get());
        Log::AddSink(file_.get());
    }
    ~LogSinks() {
        Log::RemoveSink(file_.get());
        Log::RemoveSink(stream_.get());
        file_.reset();
        stream_.reset();
        std::fclose(console_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    LogSinks(const LogSinks&) = delete;
    LogSinks& operator=(const LogSinks&) = delete;

  private:
    std::filesystem::path dir_;
    std::FILE* console_ = nullptr;
    std::unique_ptr<StreamLogSink> stream_;
    std::unique_ptr<FileLogSink> file_;
};

}  // namespace bench
