// Step 7 of a run, after a recorded backup: the stick's older backups beyond the kept number moved into the
// Recycle Bin, each only when it still holds exactly what its record says.
#pragma once
#include "backup/name.h"
#include "backup/walk.h"
#include "core/backup_keeping.h"
#include "platform/system.h"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::backup {

struct Kept {
    bool no_identity = false;    // older ones were to go, but the stick has no identity: none went
    unsigned due = 0;            // older backups beyond the kept number
    unsigned changed = 0;        // of those, changed since their record (or holding a reparse point): kept
    unsigned recycled = 0;       // older backups that went to the Recycle Bin
    bool no_recycle_bin = false; // some were due, but where they lie there is no Recycle Bin: those stayed
    bool failed = false;         // some were due, and the shell did not move them all
};

// What the backup folder holds, walked again now, when that is exactly what its record says: nothing added,
// removed or rewritten, no reparse point inside (on a FAT target, `file_system`, with every time moved by an
// hour as daylight saving moves them). Nothing when it changed or cannot be read.
std::optional<std::vector<Node>> as_recorded(platform::Files& files, const std::string& folder,
                                             const backup_record::Record& record, std::string_view file_system);

// When `keep` is not 0: this stick's oldest recorded backups beyond `keep` among `candidates` (the folders
// beside `destination`, on a target of `target_file_system`, with their records, its own among them) go to the
// Recycle Bin through the shell's delete with undo; `owner` owns the shell's dialogs.
Kept keep(const platform::System& system, std::uintptr_t owner, const Destination& destination,
          std::string_view target_file_system, const backup_keeping::Stick& stick,
          const std::vector<backup_keeping::Candidate>& candidates, unsigned keep);

} // namespace vk::backup
