#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// "info", "warning" or "error".
std::string_view LogLevelName(LogLevel level);

// Receives every debug line, in the order the game wrote them.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

// The debug log: every line goes to every registered sink. Main thread only.
namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);
// The sink must outlive its registration; remove it before it dies.
void AddSink(LogSink* sink);
void RemoveSink(LogSink* sink);
}  // namespace Log

// Writes "[info] TEXT" lines to a stdio stream, flushing each line.
class StreamLogSink : public LogSink {
public:
    explicit StreamLogSink(std::FILE* stream) : stream_(stream) {}
    void Write(LogLevel level, std::string_view text) override;

private:
    std::FILE* stream_;
};

// Appends "[info] TEXT" lines to a file; silently does nothing if the file cannot be opened.
class FileLogSink : public LogSink {
public:
    explicit FileLogSink(const std::string& path);
    ~FileLogSink() override;
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;
    void Write(LogLevel level, std::string_view text) override;
    bool IsOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Keeps every line written while it lives; registers itself on construction.
class LogCapture : public LogSink {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view text) override;
    const std::vector<LogLine>& Lines() const { return lines_; }
    // Number of lines whose text contains `fragment` (at `level`, when given).
    int Count(std::string_view fragment) const;
    int Count(LogLevel level, std::string_view fragment) const;
    bool Contains(std::string_view fragment) const { return Count(fragment) > 0; }
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
};

}  // namespace engine
