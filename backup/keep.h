// The keep step of a run, after a recorded backup: the stick's older backups beyond the kept number moved into the
// Recycle Bin, each only when it still holds exactly what its record says.
#pragma once
#include "backup/catalog.h"
#include "backup/name.h"
#include "platform/system.h"
#include <cstdint>

namespace vk::backup {

struct Kept {
    bool no_identity = false;    // older ones were to go, but the stick has no identity: none went
    unsigned due = 0;            // older backups beyond the kept number
    unsigned changed = 0;        // of those, changed since their record (or holding a reparse point): kept
    unsigned recycled = 0;       // older backups that went to the Recycle Bin
    bool no_recycle_bin = false; // some were due, but where they lie there is no Recycle Bin: those stayed
    bool failed = false;         // some were due, and the shell did not move them all
};

// When `keep` is not 0: the stick's oldest backups beyond `keep` in `catalog` (those beside `destination` on
// `target`, the new one among them) go to the Recycle Bin through the shell's delete with undo, each only when it
// still holds what its record says; `owner` owns the shell's dialogs.
Kept keep(const platform::System& system, std::uintptr_t owner, const Destination& destination,
          const FoundDrive& target, const Catalog& catalog, unsigned keep);

} // namespace vk::backup
