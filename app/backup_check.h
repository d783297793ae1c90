// The checks around the shell's copy: whether the backup can be written at all, before anything is written,
// and whether everything arrived, after the copy: some shells report success for a copy they could not
// finish, and the user must never be told otherwise.
#pragma once
#include "app/backup_reason.h"
#include "app/backup_walk.h"
#include "platform/drives.h"
#include "platform/files.h"
#include <optional>
#include <string>
#include <vector>

namespace vk::app {

// The first refusal of the stick's content going to `backup_folder` on `target`: a path the shell cannot
// write, a file FAT cannot hold, more than the free space. `stick_root` names the entries ("e:\").
std::optional<Reason> check_before_copy(const std::vector<Node>& copied, const std::string& stick_root,
                                        const std::string& backup_folder, const std::string& target_drive,
                                        const platform::Volume& target);

struct Missing {
    std::string path; // below the stick's root
    // Changed: same kind and size, but another last-write time than the walk found: the file was written
    // while it was copied, and the copy may hold some of each.
    enum class What { Missing, OtherKind, OtherSize, Changed } what = What::Missing;
};

struct Arrival {
    std::vector<Missing> missing; // every entry that did not arrive as walked, in walk order
    bool stopped = false;         // ended early by `between`: nothing is known
    std::uint64_t newest = 0;     // the latest last-write time of a file found in the backup
};

// Compares the backup folder with the walk by names, kinds, file sizes and last-write times (within what
// the target's `file_system` keeps of a time); extra entries do not count.
Arrival check_arrival(platform::Files& files, const std::vector<Node>& copied, const std::string& backup_folder,
                      std::string_view file_system, const Between& between);

} // namespace vk::app
