// Why a backup run did not succeed: which step refused or what the verifying after the copy found.
#pragma once
#include "core/drive.h"
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vk::backup {

enum class Why {
    None,         // success
    NoDrive,      // the drive list has nothing selected
    NoStick,      // the program's own drive is unknown (a network path)
    NoName,       // every folder name probed failed
    NotReady,     // the target drive has no readable volume
    Unreadable,   // a folder on the stick cannot be listed
    Unlistable,   // a root name the shell's ANSI entry point cannot be given
    CaseTwins,    // two names in one folder of the stick differ only in case: the copy would make them one
    Nothing,      // the stick holds nothing to copy
    PathTooLong,  // an entry's path in the backup passes the shell's limit
    TooBigForFat, // a file of 4 GiB or more onto FAT
    NoSpace,      // the content does not fit the free space
    FileInTheWay, // a file has the name of the folder the backups go in
    NoFolder,     // the backup folder cannot be made
    CopyFailed,   // the shell reported failure, or was cancelled, yet everything arrived
    Incomplete,   // entries did not arrive
    Changed,      // every entry arrived, but a file's last-write time is not the one walked: it changed meanwhile
    NotChecked,   // the check after the copy could not read the backup or was ended early
    InsideBackups, // a restore into a drive's +Vemokeep or into the backup itself
};

struct Reason {
    Why why = Why::None;
    std::string path{}; // the entry or folder concerned, fully qualified
    std::optional<Drive> drive{};
    std::size_t count = 0;
    std::uint64_t needed = 0; // bytes, for NoSpace
    std::uint64_t free = 0;
};

} // namespace vk::backup
