/*
 * Picks the Store implementation from the form of the location, so callers hold only the Store
 * interface.
 */
#include "server/open_store.h"

#include "server/database_url.h"
#include "server/postgres_store.h"
#include "server/sqlite_store.h"

namespace backend {

std::unique_ptr<Store> OpenStore(const std::string& location) {
    if (IsPostgresUrl(location)) return std::make_unique<PostgresStore>(location);
    return std::make_unique<SqliteStore>(location);
}

}  // namespace backend
