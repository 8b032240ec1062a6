#include "server/test_database.h"

#include <unistd.h>

#include <atomic>

#include "server/stores/pg_cluster.h"

namespace servertest {

namespace fs = std::filesystem;

TestDatabase::TestDatabase(StoreKind kind, const fs::path& dir) : kind_(kind), dir_(dir) {
    if (kind == StoreKind::Sqlite) {
        location_ = (dir / "backend.db").string();
        return;
    }
    const PgCluster* cluster = TestCluster(&failure_);
    if (!cluster) return;
    // Unique across the test processes that share the cluster, and across one's databases.
    static std::atomic<int> made{0};
    // Process 4242 makes test_4242_0, then test_4242_1.
    name_ = "test_" + std::to_string(getpid()) + "_" + std::to_string(made++);
    std::string output;
    if (cluster->Client("createdb", {name_}, &output) != 0) {
        failure_ = "createdb failed: " + output;
        return;
    }
    location_ = cluster->Url(name_);
    password_ = cluster->password;
}

TestDatabase::~TestDatabase() {
    if (kind_ != StoreKind::Postgres || location_.empty()) return;
    // --force ends sessions still open on the database, which would otherwise make the drop fail.
    if (const PgCluster* cluster = TestCluster(nullptr))
        cluster->Client("dropdb", {"--force", name_});
}

bool TestDatabase::Sql(const std::string& sql) const {
    const PgCluster* cluster = TestCluster(nullptr);
    return cluster &&
           cluster->Client("psql", {"-q", "-v", "ON_ERROR_STOP=1", "-d", name_, "-c", sql}) == 0;
}

std::string StoreName(const testing::TestParamInfo<StoreKind>& store) {
    return store.param == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}

void PrintTo(StoreKind kind, std::ostream* out) {
    *out << (kind == StoreKind::Sqlite ? "SQLite" : "PostgreSQL");
}

}  // namespace servertest
