#pragma once

#include <cstdio>
#include <memory>

#include "bench_dir.h"
#include "platform/core/log.h"

namespace bench {

using engine::FileLogSink;
namespace Log = engine::Log;
using engine::StreamLogSink;

// A log file and a stand-in for standard output (a file, as when a run's output is kept)
// in a fresh bench directory.
class LogSinks {
  public:
    LogSinks() {
        const auto& dir = dir_.Path();
        console_ = std::fopen((dir / "stdout.txt").c_str(), "w");
        stream_ = std::make_unique<StreamLogSink>(console_);
        file_ = std::make_unique<FileLogSink>(dir / "game.log", dir / "game.previous.log");
        Log::AddSink(stream_.get());
        Log::AddSink(file_.get());
    }
    ~LogSinks() {
        Log::RemoveSink(file_.get());
        Log::RemoveSink(stream_.get());
        file_.reset();
        stream_.reset();
        if (console_) std::fclose(console_);
    }
    LogSinks(const LogSinks&) = delete;
    LogSinks& operator=(const LogSinks&) = delete;

  private:
    BenchDir dir_{"orbit-log-bench"};
    std::FILE* console_ = nullptr;
    std::unique_ptr<StreamLogSink> stream_;
    std::unique_ptr<FileLogSink> file_;
};

}  // namespace bench
