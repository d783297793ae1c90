// Getting a backup back: its content copied through the shell into a folder the user chose, every restored file
// made writable, then read back and held against the backup's manifest. The backup itself is only read.
#pragma once
#include "backup/catalog.h"
#include "backup/inspect.h"
#include "backup/name.h"
#include "backup/reason.h"
#include "backup/walk.h"
#include "platform/system.h"
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vk::backup {

// Where the content goes: an empty folder (the system's own folders of a drive's root aside) takes it itself, any
// other gets a new folder named as the backup, " (2)" and on when that name is taken. Nothing is merged into what
// is there. A refusal when the place lies inside a drive's +Vemokeep or inside the backup, its drive is not ready,
// or the folder cannot be listed.
struct RestorePlace {
    std::string folder;               // fully qualified, without a trailing separator except a root's ("e:\")
    bool new_folder = false;          // made by the restore, beside what the chosen folder holds
    std::optional<FoundDrive> target; // the drive the folder lies on, as found; none for a folder on no drive
    std::optional<Reason> refusal;
};
RestorePlace restore_place(const platform::System& system, const std::string& parent, const KnownBackup& backup,
                           const std::string& chosen);

struct Restored {
    std::optional<Reason> refusal;  // set: nothing was written
    std::string folder;             // where the content went
    bool copied = false;            // the shell reported success
    std::uint64_t files = 0;        // files the backup holds
    std::uint64_t not_writable = 0; // restored files that could not be made writable
    bool no_manifest = false;       // restored without a sound manifest: unchecked
    bool stopped = false;           // the check was cancelled: restored, unchecked
    Inspection checked;             // what the check found, named as the later check names it
};

// The whole restore on the calling thread, the window's: the checks before it (those of a backup: path lengths,
// FAT's 4 GiB, free space), the shell's copy with its progress window owned by `owner`, the restored files made
// writable, and the check on the workers, `answer` hearing how far (0 to 100) about every tick and stopping it
// with false.
// `backup` lies in `parent` ("d:\\+Vemokeep").
Restored restore(const platform::System& system, const std::string& parent, const KnownBackup& backup,
                 const std::string& chosen, std::uintptr_t owner, const std::function<bool(unsigned percent)>& answer);

} // namespace vk::backup
