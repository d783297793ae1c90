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

// The newest complete backup of the stick the program runs from, on any fixed drive: nothing when there is
// none, or the stick has no identity. Reads records only; never waits for a removable or network drive, and
// may run off the interface thread.
std::optional<LastBackup> last_backup(const platform::System& system);

} // namespace vk::backup
