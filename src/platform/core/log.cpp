#include "platform/core/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

constexpr size_t kBufferBytes = 64 * 1024;

// The registered sinks. A sink removed while a line is being written is only cleared, so the
// walk keeps its place; the list is compacted when no walk is under way.
struct SinkList {
    std::vector<LogSink*> sinks;
    int walking = 0;
    bool cleared = false;
};

SinkList& Sinks() {
    static SinkList list;
    return list;
}

void Compact(SinkList& list) {
    std::erase(list.sinks, nullptr);
    list.cleared = false;
}

template <class Visit>
void ForEachSink(Visit visit) {
    SinkList& list = Sinks();
    ++list.walking;
    // Counted up front, so a sink added by a visit waits for the next walk. Indexing rather than
    // iterators keeps the walk valid when that addition reallocates the list.
    size_t count = list.sinks.size();
    for (size_t i = 0; i < count && i < list.sinks.size(); ++i)
        if (LogSink* sink = list.sinks[i]) visit(*sink);
    // Walks can nest, so the outermost one does the compacting; an inner one would shift entries
    // under the walk around it.
    if (--list.walking == 0 && list.cleared) Compact(list);
}

// The buffered sinks alive now, for the fatal-signal handler, which may read only this.
std::array<std::atomic<BufferedLogSink*>, 16> buffered;

// Takes the first empty slot. With all 16 taken the sink stays unlisted: flushes still reach it,
// the fatal-signal handler does not.
void Enlist(BufferedLogSink* sink) {
    for (auto& slot : buffered) {
        BufferedLogSink* empty = nullptr;
        if (slot.compare_exchange_strong(empty, sink)) return;
    }
}

void Discharge(BufferedLogSink* sink) {
    for (auto& slot : buffered) {
        BufferedLogSink* expected = sink;
        if (slot.compare_exchange_strong(expected, nullptr)) return;
    }
}

// A browser runs no signal handler: a crash there is a trap that ends the program's JavaScript.
#ifndef __EMSCRIPTEN__
constexpr std::array kFatalSignals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
std::array<struct sigaction, kFatalSignals.size()> previousActions;
alignas(16) char signalStack[64 * 1024];

extern "C" void OnFatalSignal(int signal, siginfo_t* info, void* context) {
    int savedErrno = errno;
    for (auto& slot : buffered)
        if (BufferedLogSink* sink = slot.load()) sink->WriteOut();
    errno = savedErrno;
    for (size_t i = 0; i < kFatalSignals.size(); ++i) {
        if (kFatalSignals[i] != signal) continue;
        const struct sigaction& previous = previousActions[i];
        sigaction(signal, &previous, nullptr);
        bool handled = previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN;
        if (handled && (previous.sa_flags & SA_SIGINFO)) {
            previous.sa_sigaction(signal, info, context);
        } else if (handled) {
            previous.sa_handler(signal);
        } else if (info->si_code <= 0) {
            // Sent rather than caused: send it again, now to the default action. A fault
            // happens again by itself when the faulting instruction runs once more.
            raise(signal);
        }
        return;
    }
}
#endif

void FlushAtExit() {
    Log::Flush();
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

namespace Log {

void Write(LogLevel level, std::string_view text) {
    ForEachSink([&](LogSink& sink) { sink.Write(level, text); });
    if (level != LogLevel::Info) Flush();
}
void Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Flush() {
    ForEachSink([](LogSink& sink) { sink.Flush(); });
}

void FlushDue(std::chrono::steady_clock::time_point now) {
    ForEachSink([now](LogSink& sink) { sink.FlushIfDue(now); });
}

void FlushDue() {
    FlushDue(std::chrono::steady_clock::now());
}

void AddSink(LogSink* sink) {
    // The list first, so it outlives the flush at exit.
    SinkList& list = Sinks();
    // A run that ends by exit() still writes out what it logged.
    static const bool flushAtExit = std::atexit(FlushAtExit) == 0;
    (void)flushAtExit;
    list.sinks.push_back(sink);
}

void RemoveSink(LogSink* sink) {
    SinkList& list = Sinks();
    std::replace(list.sinks.begin(), list.sinks.end(), sink, static_cast<LogSink*>(nullptr));
    list.cleared = true;
    if (list.walking == 0) Compact(list);
}

void FlushOnFatalSignals() {
#ifndef __EMSCRIPTEN__
    static bool installed = false;
    if (installed) return;
    installed = true;
    // A stack overflow leaves no stack for the handler; lend it one unless someone has.
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t lent{};
        lent.ss_sp = signalStack;
        lent.ss_size = sizeof signalStack;
        sigaltstack(&lent, nullptr);
    }
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kFatalSignals.size(); ++i)
        sigaction(kFatalSignals[i], &action, &previousActions[i]);
#endif
}

}  // namespace Log

BufferedLogSink::BufferedLogSink(int descriptor)
    : buffer_(new char[kBufferBytes]), descriptor_(descriptor) {
    Enlist(this);
}

// Writes nothing out: by now the derived part is gone, and its BeforeWriting with it. That is why
// the stream and file sinks flush in their own destructors.
BufferedLogSink::~BufferedLogSink() {
    Discharge(this);
}

void BufferedLogSink::Write(LogLevel level, std::string_view text) {
    if (Descriptor() < 0) return;
    std::string_view name = LogLevelName(level);
    const std::string_view parts[] = {"[", name, "] ", text, "\n"};
    // The 4 covers "[", "] " and the newline: "hi" at info level takes 4 + 2 + 4 = 10 bytes.
    size_t line = name.size() + text.size() + 4;
    // A line goes out whole unless it is longer than the whole buffer.
    if (line <= kBufferBytes && end_.load(std::memory_order_relaxed) + line > kBufferBytes)
        WritePending();
    for (std::string_view part : parts) Append(part);
}

// Fills the buffer, writes it out and goes on with the rest, so a line of any length passes
// through. With an empty buffer, an info line of 70000 bytes of text puts 7 bytes of prefix and
// 65529 of text in the first round; the other 4471 follow after the write.
void BufferedLogSink::Append(std::string_view bytes) {
    while (!bytes.empty()) {
        size_t end = end_.load(std::memory_order_relaxed);
        if (end == kBufferBytes) {
            WritePending();
            end = 0;
        }
        size_t part = std::min(bytes.size(), kBufferBytes - end);
        std::memcpy(buffer_.get() + end, bytes.data(), part);
        // Published after the copy: a signal handler sees only bytes already in place.
        end_.store(end + part, std::memory_order_release);
        bytes.remove_prefix(part);
    }
}

void BufferedLogSink::Flush() {
    WritePending();
}

void BufferedLogSink::FlushIfDue(std::chrono::steady_clock::time_point now) {
    if (end_.load(std::memory_order_relaxed) == 0) return;
    if (!keptSince_) {
        keptSince_ = now;
    } else if (now - *keptSince_ >= Log::kFlushInterval) {
        Flush();
    }
}

void BufferedLogSink::WritePending() {
    size_t start = start_.load(std::memory_order_relaxed);
    size_t end = end_.load(std::memory_order_relaxed);
    if (end > start) BeforeWriting(end - start);
    WriteOut();
    end_.store(0, std::memory_order_relaxed);
    start_.store(0, std::memory_order_relaxed);
    keptSince_.reset();
}

// Progress is stored after each partial write: with 100 bytes kept and 60 accepted, start_ becomes
// 60 and the next attempt, here or in the signal handler, asks for the remaining 40.
void BufferedLogSink::WriteOut() {
    size_t start = start_.load(std::memory_order_acquire);
    size_t end = end_.load(std::memory_order_acquire);
    int descriptor = Descriptor();
    while (descriptor >= 0 && start < end) {
        ssize_t written = ::write(descriptor, buffer_.get() + start, end - start);
        if (written < 0 && errno == EINTR) continue;
        // A descriptor that refuses (a closed pipe, a full disk) loses the lines.
        if (written <= 0) break;
        start += static_cast<size_t>(written);
        start_.store(start, std::memory_order_release);
    }
}

StreamLogSink::StreamLogSink(std::FILE* stream)
    : BufferedLogSink(::fileno(stream)), stream_(stream) {}

StreamLogSink::~StreamLogSink() {
    Flush();
}

void StreamLogSink::Flush() {
    std::fflush(stream_);
    BufferedLogSink::Flush();
}

// The base starts without a descriptor because Roll, which needs both paths, opens the first file.
FileLogSink::FileLogSink(std::filesystem::path path, std::filesystem::path previous,
                         uint64_t capBytes)
    : BufferedLogSink(-1), path_(std::move(path)), previous_(std::move(previous)), cap_(capBytes) {
    Roll();
}

FileLogSink::~FileLogSink() {
    Flush();
    // Read after the flush, which may have rolled to a new descriptor. The member is set to -1
    // before the close, so a signal in between does not write to a closed number.
    int descriptor = Descriptor();
    SetDescriptor(-1);
    if (descriptor >= 0) ::close(descriptor);
}

void FileLogSink::BeforeWriting(uint64_t bytes) {
    // An empty file is never rolled, so a batch larger than the cap still goes out whole. With a
    // cap of 100 and 80 bytes written, 30 more start a fresh file and size_ becomes 30.
    if (size_ > 0 && size_ + bytes > cap_) Roll();
    size_ += bytes;
}

void FileLogSink::Roll() {
    int descriptor = Descriptor();
    SetDescriptor(-1);
    if (descriptor >= 0) ::close(descriptor);
    std::error_code ignored;
    // Fails harmlessly when there is no earlier file, as on a first run. If the file could not be
    // moved, O_TRUNC below empties it instead.
    std::filesystem::rename(path_, previous_, ignored);
    // A failed open stores -1, and Write then drops lines until a later roll succeeds.
    SetDescriptor(::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644));
    size_ = 0;
}

LogCapture::LogCapture() {
    Log::AddSink(this);
}
LogCapture::~LogCapture() {
    Log::RemoveSink(this);
}
void LogCapture::Write(LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
}
// A line counts once however often it contains the fragment; an empty fragment matches every line.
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
