#pragma once

#include <span>
#include <string>

#include "server/stores/store.h"

namespace backend {

// One step of a store's schema: the SQL that brings it from the version before to `version`.
// A new version appends a step; a database gets the steps it has not had yet.
struct SchemaMigration {
    int version;
    const char* sql;
};

// Brings a schema at version `found` (0: none yet) up to the last step's by running, through
// `exec`, each step it has not had, in order. Throws StoreError for a newer schema, which this
// server does not know.
template <class Exec>
void Migrate(std::span<const SchemaMigration> steps, int found, Exec&& exec) {
    const int known = steps.back().version;
    if (found > known)
        throw StoreError("it has schema version " + std::to_string(found) +
                         "; this server knows version " + std::to_string(known));
    for (const SchemaMigration& step : steps)
        if (step.version > found) exec(step.sql);
}

}  // namespace backend
