// The test fixture's cluster: "up STATE" starts one and leaves it running, described in the
// file STATE; "down STATE" stops it and removes it with the file. ctest runs one before the
// server tests and the other after them, also when they fail.
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "server/stores/pg_cluster.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: server_test_cluster up|down STATE\n");
        return 2;
    }
    const std::string_view command = argv[1];
    const std::filesystem::path state = argv[2];
    if (command == "up") {
        // A cluster left by a run that was killed goes first.
        if (const auto old = servertest::PgCluster::Load(state)) servertest::StopCluster(*old);
        std::string error;
        const auto cluster = servertest::StartCluster(&error);
        if (!cluster) {
            std::fprintf(stderr, "server_test_cluster: %s\n", error.c_str());
            return 1;
        }
        cluster->Save(state);
        return 0;
    }
    if (command == "down") {
        if (const auto cluster = servertest::PgCluster::Load(state))
            servertest::StopCluster(*cluster);
        std::error_code ignored;
        std::filesystem::remove(state, ignored);
        return 0;
    }
    std::fprintf(stderr, "server_test_cluster: up or down, not %s\n", argv[1]);
    return 2;
}
