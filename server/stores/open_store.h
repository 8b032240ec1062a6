#pragma once

#include <memory>
#include <string>

#include "server/stores/store.h"

namespace backend {

// The store at `location`: a PostgreSQL database for a postgres:// or postgresql:// URL, else
// a SQLite file. Throws StoreError as the store's constructor does.
std::unique_ptr<Store> OpenStore(const std::string& location);

}  // namespace backend
