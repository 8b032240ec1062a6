#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace servertest {

// A throwaway PostgreSQL cluster on 127.0.0.1: its own directory under the temp dir, a free
// port, a random password for its one user. Run as an unprivileged user when the tests run as
// root, since PostgreSQL refuses to run as root.
struct PgCluster {
    std::filesystem::path dir;
    int port = 0;
    std::string user;
    std::string password;

    // A URL of database `name` that the server's --db takes.
    std::string Url(const std::string& name) const;
    // Runs one of PostgreSQL's programs against the cluster (createdb, dropdb, psql...) with
    // `arguments` after its connection options; its exit status, and what it wrote in `output`.
    int Client(const std::string& program, const std::vector<std::string>& arguments,
               std::string* output = nullptr) const;

    // The state file that lets other processes use a cluster: its place, port and password.
    void Save(const std::filesystem::path& file) const;
    static std::optional<PgCluster> Load(const std::filesystem::path& file);
};

// Makes and starts a cluster; none, with the reason in `error`, when that fails.
std::optional<PgCluster> StartCluster(std::string* error);
// Stops the cluster at once and removes its directory.
void StopCluster(const PgCluster& cluster);

// The cluster of this test run: the one the test fixture started (the environment's
// ORBIT_TEST_PG_CLUSTER names its state file), else one of this process's own, started on
// first use and removed when the process ends. Null, with the reason in `error`, when none.
const PgCluster* TestCluster(std::string* error);

}  // namespace servertest
