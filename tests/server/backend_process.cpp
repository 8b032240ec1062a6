#include "server/backend_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

namespace servertest {

namespace fs = std::filesystem;

namespace {

constexpr int kStartTimeoutMs = 10000;

// The pointers lead into `arguments`, which must outlive the result unchanged; execv needs the
// closing null.
std::vector<char*> Argv(std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return argv;
}

// Starts the program with its standard output on a pipe (returned) and its standard error
// into `errorFile`, or merged into the pipe when that is empty; `descriptorLimit`, when not
// 0, is its soft limit of open files.
pid_t Spawn(std::vector<std::string> arguments, const fs::path& errorFile, int* output,
            unsigned descriptorLimit = 0) {
    arguments.insert(arguments.begin(), ORBIT_BACKEND_PROGRAM);
    std::vector<char*> argv = Argv(arguments);
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        const int error = errorFile.empty()
                              ? pipeEnds[1]
                              : open(errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        dup2(error, STDERR_FILENO);
        rlimit files{};
        if (descriptorLimit > 0 && getrlimit(RLIMIT_NOFILE, &files) == 0) {
            files.rlim_cur = std::min<rlim_t>(descriptorLimit, files.rlim_max);
            setrlimit(RLIMIT_NOFILE, &files);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    *output = pipeEnds[0];
    return pid;
}

// Reads one line from `fd`, giving up after the timeout or at the end of the stream.
std::string ReadLine(int fd, int timeoutMs) {
    std::string line;
    pollfd wait{fd, POLLIN, 0};
    // The timeout bounds each wait for a byte, not the whole line.
    while (poll(&wait, 1, timeoutMs) > 0) {
        char c = 0;
        if (read(fd, &c, 1) != 1 || c == '\n') break;
        line += c;
    }
    return line;
}

int WaitForExit(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string Answer::Code() const {
    if (!body.is_object() || !body.contains("error")) return {};
    return body["error"].value("code", "");
}

BackendProcess::BackendProcess(const TestDatabase& db, std::vector<std::string> options,
                               unsigned descriptorLimit) {
    static std::atomic<int> started{0};
    logFile_ = db.Dir() / ("backend-" + std::to_string(started++) + ".log");
    // No web game unless a test gives one: a web build beside the server must not change what
    // the tests see.
    std::vector<std::string> arguments = {"--db",        db.Location(), "--listen",
                                          "127.0.0.1:0", "--web-game",  ""};
    arguments.insert(arguments.end(), options.begin(), options.end());
    int output = -1;
    pid_ = Spawn(arguments, logFile_, &output, descriptorLimit);
    if (pid_ < 0) return;
    const std::string line = ReadLine(output, kStartTimeoutMs);
    close(output);
    const std::string prefix = "listening on 127.0.0.1:";
    if (line.starts_with(prefix)) port_ = std::atoi(line.c_str() + prefix.size());
}

BackendProcess::~BackendProcess() {
    Stop(SIGKILL);
}

int BackendProcess::Stop(int signal) {
    if (pid_ <= 0) return -1;
    kill(pid_, signal);
    const int status = WaitForExit(pid_);
    pid_ = -1;
    return status;
}

int BackendProcess::Terminate() {
    return Stop(SIGTERM);
}

int BackendProcess::TerminateWithin(std::chrono::milliseconds bound) {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    const auto until = std::chrono::steady_clock::now() + bound;
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(pid_, &status, WNOHANG);
        if (ended == pid_) break;
        if (ended < 0) return -1;
        if (std::chrono::steady_clock::now() >= until) {
            Kill();
            return -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BackendProcess::Kill() {
    Stop(SIGKILL);
}

std::string BackendProcess::Log() const {
    std::ifstream file(logFile_);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

Answer BackendProcess::PostRaw(const std::string& path, const std::string& body,
                               const std::string& authorization) const {
    return PostRawTo(port_, path, body, authorization);
}

Answer PostRawTo(int port, const std::string& path, const std::string& body,
                 const std::string& authorization) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    httplib::Headers headers;
    if (!authorization.empty()) headers.emplace("Authorization", authorization);
    const httplib::Result result = client.Post(path, headers, body, "application/json");
    Answer answer;
    if (!result) return answer;
    answer.status = result->status;
    answer.body = Json::parse(result->body, nullptr, false);
    answer.retryAfter = result->get_header_value("Retry-After");
    return answer;
}

Fetched BackendProcess::Get(const std::string& path) const {
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    const httplib::Result result = client.Get(path);
    Fetched fetched;
    if (!result) return fetched;
    fetched.status = result->status;
    fetched.contentType = result->get_header_value("Content-Type");
    fetched.contentSecurityPolicy = result->get_header_value("Content-Security-Policy");
    fetched.body = result->body;
    return fetched;
}

Answer BackendProcess::Post(const std::string& path, const Json& body,
                            const std::string& ticket) const {
    return PostTo(port_, path, body, ticket);
}

Answer PostTo(int port, const std::string& path, const Json& body, const std::string& ticket) {
    return PostRawTo(port, path, body.dump(), ticket.empty() ? "" : "Bearer " + ticket);
}

ProgramRun RunBackend(const std::vector<std::string>& arguments) {
    ProgramRun run;
    int output = -1;
    const pid_t pid = Spawn(arguments, {}, &output);
    if (pid < 0) return run;
    pollfd wait{output, POLLIN, 0};
    char buffer[4096];
    ssize_t got = 0;
    // Drains the pipe before waiting for the exit: a child blocked on a full pipe would never end.
    while (poll(&wait, 1, kStartTimeoutMs) > 0 && (got = read(output, buffer, sizeof buffer)) > 0)
        run.output.append(buffer, static_cast<size_t>(got));
    close(output);
    run.status = WaitForExit(pid);
    return run;
}

Player LogIn(const BackendProcess& server, const std::string& customId,
             const std::string& titleId) {
    return LogInAt(server.Port(), customId, titleId);
}

Player LogInAt(int port, const std::string& customId, const std::string& titleId) {
    const Answer answer =
        PostTo(port, "/v1/login/custom-id",
               {{"titleId", titleId}, {"customId", customId}, {"createAccount", true}});
    Player player;
    EXPECT_EQ(answer.status, 200) << answer.body.dump();
    if (answer.status != 200) return player;
    player.playerId = answer.body["playerId"];
    player.ticket = answer.body["sessionTicket"];
    player.newlyCreated = answer.body["newlyCreated"];
    return player;
}

}  // namespace servertest
