/*
 * Picks the store's implementation by the form of the location alone, without first looking
 * whether anything exists there.
 */
#include "server/stores/open_store.h"

#include "server/stores/database_url.h"
#include "server/stores/postgres_store.h"
#include "server/stores/sqlite_store.h"

namespace backend {

std::unique_ptr<Store> OpenStore(const std::string& location) {
    if (IsPostgresUrl(location)) return std::make_unique<PostgresStore>(location);
    return std::make_unique<SqliteStore>(location);
}

}  // namespace backend
