// This stick and its backups on a drive: which are its own, newest first, and whether one still holds what its
// record says. Every step and window that asks which backups are the stick's asks here.
#pragma once
#include "backup/walk.h"
#include "core/backup_catalog.h"
#include "core/drive.h"
#include "platform/drives.h"
#include "platform/system.h"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::backup {

using backup_catalog::KnownBackup;
using backup_catalog::StickKey;

// The identity the stick has now, read and never made: empty when it has none for this volume serial.
std::string known_identity(const platform::System& system, const platform::Volume& stick);

// The stick the program runs from as its backups name it, read once: its identity as it is now (never made) and
// its volume serial. No identity when the program's drive is unknown or the stick has none.
StickKey this_stick(const platform::System& system);

// The stick's backups in one +Vemokeep folder.
struct Catalog {
    std::string parent; // "d:\+Vemokeep"
    StickKey stick;
    std::vector<KnownBackup> backups; // newest first (backup_catalog::newer)

    std::string path(const KnownBackup& backup) const; // "d:\+Vemokeep\<folder>"
    std::uint64_t next_sequence() const;
    // A backup whose record was just written there, in its place.
    void add(KnownBackup backup);
    // What the backup's folder holds, walked now, when that is exactly what its record says (a junction or mount
    // point never is; on a FAT target, `file_system`, every time may have moved by the hour daylight saving moves
    // them). Nothing when it changed or cannot be read. Each call walks it: asked only of the backups that matter.
    std::optional<std::vector<Node>> as_recorded(platform::Files& files, const KnownBackup& backup,
                                                 std::string_view file_system) const;
};

// The stick's backups in `parent`: the folder listed and the records named exactly after its folders read, once.
// Nothing when it cannot be listed.
std::optional<Catalog> read_catalog(platform::Files& files, const std::string& parent, const StickKey& stick);

// The stick's backups in the +Vemokeep of `drive`, for a window: none when the stick has no identity (nothing is
// read then) or the drive holds none that can be read.
Catalog stick_backups(const platform::System& system, const Drive& drive, const StickKey& stick);

} // namespace vk::backup
