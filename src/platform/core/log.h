#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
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
    // One line; called on the main thread. Must not write log lines itself.
    virtual void Write(LogLevel level, std::string_view text) = 0;
    // Hands on whatever the sink still keeps of the lines written so far.
    virtual void Flush() {}
    // At the end of each frame, with the wall clock's time: hands on what it keeps once that is
    // due (see Log::kFlushInterval). By default at once.
    virtual void FlushIfDue(std::chrono::steady_clock::time_point now) {
        (void)now;
        Flush();
    }
};

// The debug log: every line goes to every registered sink. Main thread only. Writing a line
// allocates nothing in the log itself; a warning or an error flushes every sink at once.
namespace Log {
// How long an info line may wait in a buffered sink past the end of the frame that wrote it.
inline constexpr std::chrono::milliseconds kFlushInterval{100};
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);
// Flushes every sink at once: before code writes to a sink's stream directly, and wherever
// someone waits on the lines (a control script's command done, input awaited).
void Flush();
// Flushes the sinks whose lines are due at `now` (see LogSink::FlushIfDue); the engine calls it
// at the end of each frame, with the wall clock's time.
void FlushDue(std::chrono::steady_clock::time_point now);
void FlushDue();
// The sink must outlive its registration; remove it before it dies. A sink added while a line
// is being written gets lines from the next one on.
void AddSink(LogSink* sink);
void RemoveSink(LogSink* sink);
// From now on a crash (segmentation fault, bus error, illegal instruction, arithmetic fault,
// abort) first writes out what every buffered sink keeps, then goes on to the handler that
// was there before. Later calls do nothing; so does every call on the web, which has no
// signals.
void FlushOnFatalSignals();
}  // namespace Log

// Lines "[info] TEXT" kept in a fixed buffer and written to a file descriptor with write(2),
// whole lines at a time: at each flush, when the buffer is full, at the first frame end
// Log::kFlushInterval or more after a frame end found lines kept, when the sink goes, and on a
// fatal signal (see Log::FlushOnFatalSignals). Writing a line never allocates.
class BufferedLogSink : public LogSink {
  public:
    ~BufferedLogSink() override;
    BufferedLogSink(const BufferedLogSink&) = delete;
    BufferedLogSink& operator=(const BufferedLogSink&) = delete;

    void Write(LogLevel level, std::string_view text) override;
    void Flush() override;
    void FlushIfDue(std::chrono::steady_clock::time_point now) override;
    // write(2) of what is kept and not yet written, without the upkeep a flush does (such as
    // a file's roll); safe inside a signal handler.
    void WriteOut();

  protected:
    // Lines are dropped while there is no descriptor (-1).
    explicit BufferedLogSink(int descriptor);
    void SetDescriptor(int descriptor) { descriptor_.store(descriptor); }
    int Descriptor() const { return descriptor_.load(); }
    // Called before `bytes` more go out to the descriptor; may change the descriptor.
    virtual void BeforeWriting(uint64_t bytes) { (void)bytes; }

  private:
    void Append(std::string_view bytes);
    // Writes out what is kept and empties the buffer.
    void WritePending();

    std::unique_ptr<char[]> buffer_;
    // Bytes kept, and the first of them not yet written: a signal arriving in the middle of a
    // flush writes only the rest.
    std::atomic<size_t> end_{0};
    std::atomic<size_t> start_{0};
    std::atomic<int> descriptor_;
    // The first frame end that found lines kept since the last write; none while none are.
    std::optional<std::chrono::steady_clock::time_point> keptSince_;
};

// "[info] TEXT" lines to a stdio stream's descriptor. At each flush the stream's own pending
// output goes first; code that writes to the stream directly calls Log::Flush() before it, so
// the two come out in the order written.
class StreamLogSink final : public BufferedLogSink {
  public:
    explicit StreamLogSink(std::FILE* stream);
    ~StreamLogSink() override;
    void Flush() override;

  private:
    std::FILE* stream_;
};

// "[info] TEXT" lines to a log file of bounded size. It starts a fresh file at `path`; the file
// found there becomes `previous` (replacing the one before). When a flush would take the file
// past `capBytes`, the file becomes `previous` the same way and a fresh one starts, so the two
// together hold at most about twice the cap. Writes nothing if the file cannot be opened.
class FileLogSink final : public BufferedLogSink {
  public:
    static constexpr uint64_t kDefaultCap = uint64_t{8} << 20;

    FileLogSink(std::filesystem::path path, std::filesystem::path previous,
                uint64_t capBytes = kDefaultCap);
    ~FileLogSink() override;
    bool IsOpen() const { return Descriptor() >= 0; }

  private:
    void BeforeWriting(uint64_t bytes) override;
    // The current file becomes the previous one; a fresh one starts.
    void Roll();

    std::filesystem::path path_;
    std::filesystem::path previous_;
    uint64_t cap_;
    uint64_t size_ = 0;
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
