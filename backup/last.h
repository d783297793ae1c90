// When this stick was last backed up completely, and where: from the records on the fixed drives present.
#pragma once
#include "core/drive.h"
#include "platform/system.h"
#include <optional>
#include <string>

namespace vk::backup {

struct LastBackup {
    std::string date; // yyyy-mm-dd, as the record has it
    Drive drive;
};

// The last complete backup of the stick the program runs from on the fixed drives: on each drive the stick's
// backup of the highest sequence that still holds what its record says (a junction or mount point never does),
// and of those the latest by the date and time recorded. Nothing when there is none, or the stick has no
// identity. Reads the records and walks those backups; never waits for a removable or network drive, and may
// run off the interface thread.
std::optional<LastBackup> last_backup(const platform::System& system);

} // namespace vk::backup
