// After a complete backup: its record beside it, and the stick's older backups beyond the kept number
// moved into the Recycle Bin, each only when it still holds exactly what its record says.
#pragma once
#include "app/backup_walk.h"
#include "platform/drives.h"
#include "platform/system.h"
#include <cstdint>
#include <string>

namespace vk::app {

// The stick's identity from its file below the program's folder; made anew, and written there, when there is
// none or it was made for another volume serial (the files were copied onto another stick). Empty when
// none can be kept (a write-protected stick, no random bytes): then no backup is known as this stick's.
std::string stick_identity(const platform::System& system, const platform::Volume& stick);

struct Kept {
    bool recorded = false;       // the record was written and reads back
    bool no_identity = false;    // older ones were to go, but the stick has no identity: none went
    unsigned due = 0;            // older backups beyond the kept number
    unsigned changed = 0;        // of those, changed since their record (or holding a reparse point): kept
    unsigned recycled = 0;       // older backups that went to the Recycle Bin
    bool no_recycle_bin = false; // some were due, but where they lie there is no Recycle Bin: those stayed
    bool failed = false;         // some were due, and the shell did not move them all
};

// What the record of a backup holds beyond the stick and the time.
struct Content {
    Tally tally;              // what the backup copied, from the walk that the check compared it with
    std::uint64_t newest = 0; // the latest last-write time of a file in the backup as the check found it
};

// Writes the record of the complete backup `name` in the target's `parent` ("d:\+Vemokeep") of the stick
// `stick` with `identity`, last; then, when `keep` is not 0 and the record reads back, moves this stick's
// oldest recorded backups beyond `keep` there to the Recycle Bin through the shell's delete with undo.
Kept record_and_keep(const platform::System& system, std::uintptr_t owner, const std::string& parent,
                     const std::string& name, const platform::Volume& stick, const std::string& identity,
                     const Content& content, unsigned keep);

} // namespace vk::app
