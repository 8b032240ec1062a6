#include "server/stores/pg_cluster.h"

#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <mutex>

#include "server/secrets.h"

namespace servertest {

namespace fs = std::filesystem;

namespace {

// Debian's PostgreSQL 15.
const fs::path kBin = "/usr/lib/postgresql/15/bin";
// The unprivileged user the cluster runs as when the tests run as root.
constexpr uid_t kNobody = 65534;
constexpr int kStartAttempts = 5;

bool AsRoot() {
    return geteuid() == 0;
}

// Runs `arguments` to its end with `environment` added, as nobody when `unprivileged` and the
// tests run as root; the exit status (-1 when it could not run), its output in `output`.
int Run(std::vector<std::string> arguments, const std::vector<std::string>& environment,
        bool unprivileged, std::string* output) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // Made before the fork: the child of a process with threads may only exec.
    std::vector<std::string> settings(environment);
    for (char** setting = environ; *setting; ++setting) settings.emplace_back(*setting);
    std::vector<char*> envp;
    for (std::string& setting : settings) envp.push_back(setting.data());
    envp.push_back(nullptr);
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        if (unprivileged && AsRoot() &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    if (output) *output = text;
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int FreePort() {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (bind(sock, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        getsockname(sock, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    close(sock);
    return port;
}

// A cluster this process started, removed when the process ends.
struct OwnCluster {
    std::optional<PgCluster> cluster;
    std::string error;
    ~OwnCluster() {
        if (cluster) StopCluster(*cluster);
    }
};

}  // namespace

std::string PgCluster::Url(const std::string& name) const {
    return "postgresql://" + user + ":" + password + "@127.0.0.1:" + std::to_string(port) + "/" +
           name;
}

int PgCluster::Client(const std::string& program, const std::vector<std::string>& arguments,
                      std::string* output) const {
    std::vector<std::string> command = {(kBin / program).string(), "-h", "127.0.0.1", "-p",
                                        std::to_string(port),      "-U", user};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return Run(command, {"PGPASSWORD=" + password, "PGCONNECT_TIMEOUT=10"}, false, output);
}

void PgCluster::Save(const fs::path& file) const {
    std::ofstream(file) << dir.string() << '\n' << port << '\n' << user << '\n' << password << '\n';
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
}

std::optional<PgCluster> PgCluster::Load(const fs::path& file) {
    std::ifstream in(file);
    PgCluster cluster;
    std::string dir, port;
    if (!std::getline(in, dir) || !std::getline(in, port) || !std::getline(in, cluster.user) ||
        !std::getline(in, cluster.password))
        return std::nullopt;
    cluster.dir = dir;
    cluster.port = std::atoi(port.c_str());
    return cluster;
}

std::optional<PgCluster> StartCluster(std::string* error) {
    std::string pattern = (fs::temp_directory_path() / "orbit-pg-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        *error = "no temp directory for the cluster";
        return std::nullopt;
    }
    PgCluster cluster{pattern, 0, "orbit", backend::NewSessionTicket()};
    if (AsRoot() && chown(pattern.c_str(), kNobody, kNobody) != 0) {
        *error = "cannot hand " + pattern + " to nobody";
        StopCluster(cluster);
        return std::nullopt;
    }
    // initdb reads the password from a file that only the cluster's user can read.
    const fs::path passwordFile = cluster.dir / "password";
    std::ofstream(passwordFile) << cluster.password;
    fs::permissions(passwordFile, fs::perms::owner_read | fs::perms::owner_write);
    std::string output;
    if ((AsRoot() && chown(passwordFile.c_str(), kNobody, kNobody) != 0) ||
        Run({(kBin / "initdb").string(), "-D", (cluster.dir / "data").string(), "-U", cluster.user,
             "--auth=scram-sha-256", "--pwfile=" + passwordFile.string(), "-E", "UTF8",
             "--locale=C", "--no-sync"},
            {}, true, &output) != 0) {
        *error = "initdb failed: " + output;
        StopCluster(cluster);
        return std::nullopt;
    }
    fs::remove(passwordFile);
    // Another test program may take a port between the look and the start: then another one.
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        cluster.port = FreePort();
        // Throwaway data: no sync to disk; no socket but the loopback one.
        const std::string settings =
            "-c listen_addresses=127.0.0.1 -c port=" + std::to_string(cluster.port) +
            " -c unix_socket_directories= -c fsync=off"
            " -c synchronous_commit=off -c full_page_writes=off"
            " -c max_connections=400";
        if (Run({(kBin / "pg_ctl").string(), "-D", (cluster.dir / "data").string(), "-w", "-t",
                 "60", "-l", (cluster.dir / "server.log").string(), "-o", settings, "start"},
                {}, true, &output) == 0)
            return cluster;
    }
    *error = "pg_ctl start failed: " + output;
    StopCluster(cluster);
    return std::nullopt;
}

void StopCluster(const PgCluster& cluster) {
    if (fs::exists(cluster.dir / "data" / "postmaster.pid"))
        Run({(kBin / "pg_ctl").string(), "-D", (cluster.dir / "data").string(), "-m", "immediate",
             "-w", "stop"},
            {}, true, nullptr);
    std::error_code ignored;
    fs::remove_all(cluster.dir, ignored);
}

const PgCluster* TestCluster(std::string* error) {
    static std::once_flag once;
    static std::optional<PgCluster> shared;
    static OwnCluster own;
    std::call_once(once, [] {
        if (const char* state = std::getenv("ORBIT_TEST_PG_CLUSTER")) {
            shared = PgCluster::Load(state);
            if (!shared) own.error = std::string("no cluster state in ") + state;
            return;
        }
        own.cluster = StartCluster(&own.error);
    });
    const PgCluster* cluster = shared ? &*shared : own.cluster ? &*own.cluster : nullptr;
    if (!cluster && error) *error = own.error;
    return cluster;
}

}  // namespace servertest
