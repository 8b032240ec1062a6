/*
 * Starts a private redis-server as a child process and speaks RESP to it over blocking loopback
 * sockets. The server's constructor forks, then probes with PING until it gets an answer or runs
 * out of tries. A command goes out as one request, and its reply is parsed from a buffer that is
 * refilled from the socket when it runs short. Bytes received beyond what has been parsed stay
 * buffered, with read_ marking where the next read begins.
 */
#include "bench/backend/redis_process.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace benchsupport {

namespace {

int ConnectLoopback(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    // Without this, Nagle's algorithm could hold back a small segment until earlier data is
    // acknowledged, and the delay would count as request latency.
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

}  // namespace

int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    // The zeroed sin_port asks the kernel to pick a port, and getsockname reads the choice back.
    // If either call fails, the result is 0.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

RedisProcess::RedisProcess(const std::string& dir) : port_(FreePort()) {
    const std::string port = std::to_string(port_);
    pid_ = fork();
    if (pid_ == 0) {
        // Its start-up banner and warnings would break into the bench's table.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execlp("redis-server", "redis-server", "--port", port.c_str(), "--bind", "127.0.0.1",
               "--dir", dir.c_str(), "--save", "", "--appendonly", "yes", "--appendfsync", "always",
               "--daemonize", "no", "--loglevel", "warning", static_cast<char*>(nullptr));
        // Reached only when execlp fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent, which exit would run and flush a second time.
        _exit(127);
    }
    if (pid_ < 0) return;
    // Up to 200 tries with 25 ms pauses, so about 5 s of waiting. Each try opens a new connection,
    // since one that was refused stays unconnected.
    for (int attempt = 0; attempt < 200 && !ready_; ++attempt) {
        RespClient probe(port_);
        std::vector<std::string> reply;
        ready_ = probe.Connected() && probe.Command({"PING"}, reply) &&
                 reply == std::vector<std::string>{"PONG"};
        if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

RedisProcess::~RedisProcess() {
    // After a failed fork pid_ is -1, and kill(-1) would signal every process this user may
    // signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Reaps the child and returns only once it has exited, so the caller can then delete its
    // directory.
    waitpid(pid_, nullptr, 0);
}

RespClient::RespClient(int port) : socket_(ConnectLoopback(port)) {}

RespClient::~RespClient() {
    if (socket_ >= 0) close(socket_);
}

bool RespClient::Command(const std::vector<std::string>& arguments,
                         std::vector<std::string>& reply) {
    // {"PING"} becomes "*1\r\n$4\r\nPING\r\n". Lengths count bytes, so an argument may itself
    // contain line breaks.
    request_ = "*" + std::to_string(arguments.size()) + "\r\n";
    for (const std::string& argument : arguments) {
        request_ += "$" + std::to_string(argument.size()) + "\r\n";
        request_ += argument;
        request_ += "\r\n";
    }
    for (size_t sent = 0; sent < request_.size();) {
        const ssize_t wrote = send(socket_, request_.data() + sent, request_.size() - sent, 0);
        if (wrote <= 0) return false;
        sent += static_cast<size_t>(wrote);
    }
    // Cleared here because ReadReply appends and calls itself for array elements.
    reply.clear();
    return ReadReply(reply);
}

// Drops the consumed prefix before receiving, which shifts offsets into buffer_; callers must work
// from read_ again afterwards.
bool RespClient::Fill() {
    if (read_ > 0) {
        buffer_.erase(0, read_);
        read_ = 0;
    }
    char chunk[16384];
    const ssize_t got = recv(socket_, chunk, sizeof chunk, 0);
    if (got <= 0) return false;
    buffer_.append(chunk, static_cast<size_t>(got));
    return true;
}

bool RespClient::ReadLine(std::string& line) {
    for (;;) {
        const size_t end = buffer_.find("\r\n", read_);
        if (end != std::string::npos) {
            line.assign(buffer_, read_, end - read_);
            read_ = end + 2;
            return true;
        }
        if (!Fill()) return false;
    }
}

bool RespClient::ReadBytes(size_t count, std::string& bytes) {
    // The extra 2 is the "\r\n" after the payload, consumed but not handed over.
    while (buffer_.size() - read_ < count + 2)
        if (!Fill()) return false;
    bytes.assign(buffer_, read_, count);
    read_ += count + 2;
    return true;
}

bool RespClient::ReadReply(std::vector<std::string>& reply) {
    std::string line;
    if (!ReadLine(line) || line.empty()) return false;
    const std::string rest = line.substr(1);
    switch (line[0]) {
        case '+':
        case ':':
            reply.push_back(rest);
            return true;
        case '-':
            reply.push_back(rest);
            return false;
        case '$': {
            const long size = std::stol(rest);
            // A null bulk string, "$-1", succeeds without adding an entry.
            if (size < 0) return true;
            std::string bytes;
            if (!ReadBytes(static_cast<size_t>(size), bytes)) return false;
            reply.push_back(std::move(bytes));
            return true;
        }
        case '*': {
            // Elements land in the same vector: 100 members with scores give 200 entries.
            const long count = std::stol(rest);
            for (long i = 0; i < count; ++i)
                if (!ReadReply(reply)) return false;
            return true;
        }
        default:
            return false;
    }
}

}  // namespace benchsupport
