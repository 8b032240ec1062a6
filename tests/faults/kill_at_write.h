#pragma once

namespace faults {

// From now on every SQLite database opened in this process counts its file writes, syncs
// and truncations, and the process sends itself SIGKILL just before the `n`-th (from 1): a
// crash that lands exactly between two steps of a write. Call before the store opens.
void KillAtWrite(long n);

}  // namespace faults
