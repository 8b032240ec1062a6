#include "platform/core/log.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<LogSink*>& Sinks() {
    static std::vector<LogSink*> sinks;
    return sinks;
}

void WriteLine(std::FILE* stream, LogLevel level, std::string_view text) {
    std::string_view name = LogLevelName(level);
    std::fprintf(stream, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(text.size()), text.data());
    std::fflush(stream);
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

namespace Log {

void Write(LogLevel level, std::string_view text) {
    // A sink may register or remove sinks while writing; walk a copy.
    std::vector<LogSink*> sinks = Sinks();
    for (LogSink* sink : sinks) sink->Write(level, text);
}
void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

void AddSink(LogSink* sink) { Sinks().push_back(sink); }
void RemoveSink(LogSink* sink) {
    auto& sinks = Sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

}  // namespace Log

void StreamLogSink::Write(LogLevel level, std::string_view text) { WriteLine(stream_, level, text); }

FileLogSink::FileLogSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}
FileLogSink::~FileLogSink() {
    if (file_) std::fclose(file_);
}
void FileLogSink::Write(LogLevel level, std::string_view text) {
    if (file_) WriteLine(file_, level, text);
}

LogCapture::LogCapture() { Log::AddSink(this); }
LogCapture::~LogCapture() { Log::RemoveSink(this); }
void LogCapture::Write(LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
}
int LogCapture::Count(std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}
int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    }));
}

}  // namespace engine
