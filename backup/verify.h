// The verify step of a run: whether everything arrived, after the copy. Some shells report success for a copy they
// could not finish, and the user must never be told otherwise.
#pragma once
#include "backup/missing_list.h"
#include "backup/name.h"
#include "backup/reason.h"
#include "backup/walk.h"
#include "core/language.h"
#include "platform/files.h"
#include <cstdint>
#include <vector>

namespace vk::backup {

struct Arrival {
    std::vector<Missing> missing; // every entry that did not arrive as walked, in walk order
    bool stopped = false;         // ended early by `between`: nothing is known
    std::uint64_t newest = 0;     // the latest last-write time of a file found in the backup
};

// Compares the backup folder at `destination` with the walk by names, kinds, file sizes and last-write times
// (within what the file system of `target` keeps of a time); extra entries do not count.
Arrival verify_arrival(platform::Files& files, const std::vector<Node>& copied, const Destination& destination,
                       const FoundDrive& target, const Between& between);

struct Verdict {
    Reason reason;
    std::uint64_t newest = 0; // the latest last-write time of a file in the backup, for its record
};

// Every entry of the walk of `stick` arrived as the same kind, size and last-write time, and the shell reported
// success; otherwise the reason, and a list of what did not arrive in the backup folder, in `language`.
Verdict verify_backup(platform::Files& files, const Walk& walk, const FoundDrive& stick, const Destination& destination,
                      const FoundDrive& target, bool copy_succeeded, Language language, const Between& between);

} // namespace vk::backup
